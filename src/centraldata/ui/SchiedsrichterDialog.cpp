/*
 * Edits a referee in a modal dialog for the `t_id` given to `neu` or read with the referee. The
 * form holds his address, whether he serves all tables or chosen ones, all competitions or chosen
 * ones, and his active status. `zeigen` first loads the table and competition choices for
 * `m_t_id`, then fills the form from a `SchiedsrichterDaten`. Each Bearbeiten button opens a
 * `ZweiListenDialog` split between unselected choices and the current list. `werte` turns the form
 * back into a `SchiedsrichterDaten` that `speichern` hands to `m_sr`. Toggling a radio button
 * enables a list and its button only while "Bestimmte" is checked.
 */
#include "centraldata/ui/SchiedsrichterDialog.h"

#include "centraldata/ui/AnschriftenDialog.h"
#include "widgets/Befehl.h"
#include "widgets/ZweiListenDialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <set>

namespace ralivo {

namespace {

QRadioButton* radio(const QString& text, const QString& name) {
    auto* r = new QRadioButton(text);
    r->setObjectName(name);
    return r;
}

// A radio group of two choices, index 0 and 1 as stored.
QGroupBox* auswahl(const QString& titel, QRadioButton* a, QRadioButton* b, QWidget* parent) {
    auto* g = new QGroupBox(titel);
    auto* h = new QHBoxLayout(g);
    h->addWidget(a);
    h->addWidget(b);
    h->addStretch();
    auto* gruppe = new QButtonGroup(parent);
    gruppe->addButton(a, 0);
    gruppe->addButton(b, 1);
    return g;
}

// Each item keeps its key in `Qt::UserRole`, which `eintraege` reads back in list order.
void fuellen(QListWidget* l, const std::vector<ZweiListenDialog::Eintrag>& e) {
    l->clear();
    for (const auto& x : e) {
        auto* item = new QListWidgetItem(x.text, l);
        item->setData(Qt::UserRole, x.schluessel);
    }
}

std::vector<ZweiListenDialog::Eintrag> eintraege(const QListWidget* l) {
    std::vector<ZweiListenDialog::Eintrag> r;
    for (int i = 0; i < l->count(); ++i)
        r.push_back({l->item(i)->data(Qt::UserRole).toInt(), l->item(i)->text()});
    return r;
}

// Returns the keys in the list's display order, which is also the order `werte` saves.
std::vector<int> schluessel(const QListWidget* l) {
    std::vector<int> r;
    for (const auto& e : eintraege(l))
        r.push_back(e.schluessel);
    return r;
}

// The entries of the choice whose keys are given, in the choice's order.
std::vector<ZweiListenDialog::Eintrag> aus(const std::vector<SchiedsrichterAuswahl>& auswahl,
                                           const std::vector<int>& ids, bool enthalten) {
    // A set gives quick lookup of the keys. `enthalten` true keeps the choices whose key is in
    // `ids`, and false keeps the others. Example: choices with ids 3, 5, 7 and `ids` {7, 3} give 3
    // then 7 for true, and 5 for false. A key in `ids` that is missing from the choices is dropped
    // either way.
    const std::set<int> s(ids.begin(), ids.end());
    std::vector<ZweiListenDialog::Eintrag> r;
    for (const SchiedsrichterAuswahl& a : auswahl)
        if (s.count(a.id) == (enthalten ? 1u : 0u))
            r.push_back({a.id, a.text});
    return r;
}

QPushButton* bearbeiten(const QString& name) {
    auto* k = new QPushButton(QStringLiteral("&Bearbeiten"));
    k->setObjectName(name);
    // `nebenKnopf` is called through the class because this free function has no dialog object.
    Dialog::nebenKnopf(k);
    return k;
}

} // namespace

SchiedsrichterDialog::SchiedsrichterDialog(Db& db, Prompt& prompt, QWidget* parent)
    : Dialog(prompt, parent), m_db(db), m_sr(db, prompt) {
    setWindowTitle(QStringLiteral("Neu/Ändern Schiedsrichter"));
    m_anschrift = new QComboBox;
    m_anschrift->setObjectName(QStringLiteral("n_id"));
    m_anschrift->setMinimumContentsLength(40);
    m_anschrift->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    auto* anschriften = new QPushButton(QStringLiteral("A&nschriften"));
    anschriften->setObjectName(QStringLiteral("anschriften"));
    nebenKnopf(anschriften);
    // As in the other dialogs, the second callable reloads the addresses and keeps the current
    // choice.
    connect(anschriften, &QPushButton::clicked, this,
            alsBefehl(
                m_prompt, [this] { anschriftenOeffnen(); }, [this] { anschriftenLaden(anschrift()); }));

    m_tischeAlle = radio(QStringLiteral("Alle"), QStringLiteral("srtiAlle"));
    m_tischeBestimmte = radio(QStringLiteral("Bestimmte"), QStringLiteral("srtiBestimmte"));
    m_tische = new QListWidget;
    m_tische->setObjectName(QStringLiteral("tische"));
    m_tischeBearbeiten = bearbeiten(QStringLiteral("tischeBearbeiten"));
    m_konkurrenzenAlle = radio(QStringLiteral("Alle"), QStringLiteral("srknAlle"));
    m_konkurrenzenBestimmte = radio(QStringLiteral("Bestimmte"), QStringLiteral("srknBestimmte"));
    m_konkurrenzen = new QListWidget;
    m_konkurrenzen->setObjectName(QStringLiteral("konkurrenzen"));
    m_konkurrenzenBearbeiten = bearbeiten(QStringLiteral("konkurrenzenBearbeiten"));
    m_deaktiv = radio(QStringLiteral("deaktiv"), QStringLiteral("deaktiv"));
    m_aktiv = radio(QStringLiteral("aktiv"), QStringLiteral("aktiv"));

    connect(m_tischeBearbeiten, &QPushButton::clicked, this,
            alsBefehl(m_prompt, [this] { tischeBearbeiten(); }));
    connect(m_konkurrenzenBearbeiten, &QPushButton::clicked, this,
            alsBefehl(m_prompt, [this] { konkurrenzenBearbeiten(); }));
    // Each of the four radio buttons re-evaluates the enabled state whenever its checked state
    // changes.
    for (QRadioButton* r : {m_tischeAlle, m_tischeBestimmte, m_konkurrenzenAlle, m_konkurrenzenBestimmte})
        connect(r, &QRadioButton::toggled, this, [this] { knoepfeSetzen(); });

    // A group: its radio group, then the list with its button.
    auto verteilung = [this](const QString& titel, QGroupBox* benutzung, const QString& listenTitel,
                             QListWidget* liste, QPushButton* knopf) {
        auto* g = new QGroupBox(titel);
        auto* v = new QVBoxLayout(g);
        v->addWidget(benutzung);
        auto* l = new QLabel(listenTitel);
        l->setBuddy(liste);
        v->addWidget(l);
        auto* h = new QHBoxLayout;
        h->addWidget(liste, 1);
        auto* k = new QVBoxLayout;
        k->addWidget(knopf);
        k->addStretch();
        h->addLayout(k);
        v->addLayout(h);
        return g;
    };
    auto* form = new QFormLayout;
    auto* zeile = new QHBoxLayout;
    zeile->addWidget(m_anschrift, 1);
    zeile->addWidget(anschriften);
    auto* beschriftung = new QLabel(QStringLiteral("&Schiedsrichter:"));
    beschriftung->setBuddy(m_anschrift);
    form->addRow(beschriftung, zeile);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    auto* gruppen = new QHBoxLayout;
    gruppen->addWidget(
        verteilung(QStringLiteral("Tische Verteilung auf Schiedsrichter"),
                   auswahl(QStringLiteral("Benutzung Tische"), m_tischeAlle, m_tischeBestimmte, this),
                   QStringLiteral("Tische"), m_tische, m_tischeBearbeiten));
    gruppen->addWidget(verteilung(
        QStringLiteral("Konkurrenzen Verteilung auf Schiedsrichter"),
        auswahl(QStringLiteral("Benutzung Konkurrenzen"), m_konkurrenzenAlle, m_konkurrenzenBestimmte, this),
        QStringLiteral("Spielkonkurrenzen"), m_konkurrenzen, m_konkurrenzenBearbeiten));
    layout->addLayout(gruppen, 1);
    // Status uses the same two-choice group; `werte` reads `m_aktiv` as 1 and everything else as
    // 0.
    layout->addWidget(auswahl(QStringLiteral("Status"), m_deaktiv, m_aktiv, this));
    layout->addWidget(okAbbrechen());
    // A referee needs an address; the blank entry with key 0 counts as missing.
    pflichtfeld(m_anschrift, [this] { return anschrift() == 0; });
    tabReihenfolge({m_anschrift, anschriften, m_tischeAlle, m_tischeBestimmte, m_tische, m_tischeBearbeiten,
                    m_konkurrenzenAlle, m_konkurrenzenBestimmte, m_konkurrenzen, m_konkurrenzenBearbeiten,
                    m_deaktiv, m_aktiv});
    resize(820, 480);
}

int SchiedsrichterDialog::anschrift() const {
    // An empty combo box gives 0, like the blank entry.
    return m_anschrift->currentIndex() >= 0 ? m_anschrift->currentData().toInt() : 0;
}

// As in the hall dialog: a blank first entry, and a fallback to it when `n_id` is not listed.
void SchiedsrichterDialog::anschriftenLaden(int n_id) {
    m_anschrift->clear();
    m_anschrift->addItem(QString(), 0);
    for (const SchiedsrichterAuswahl& a : m_sr.anschriftAuswahl())
        m_anschrift->addItem(a.text, a.id);
    const int i = m_anschrift->findData(n_id);
    m_anschrift->setCurrentIndex(i >= 0 ? i : 0);
}

void SchiedsrichterDialog::anschriftenOeffnen() {
    AnschriftenDialog liste(m_db, m_prompt, this);
    liste.positioniere(anschrift());
    liste.exec();
    anschriftenLaden(anschrift());
}

void SchiedsrichterDialog::knoepfeSetzen() {
    const bool tische = m_tischeBestimmte->isChecked();
    const bool konkurrenzen = m_konkurrenzenBestimmte->isChecked();
    m_tische->setEnabled(tische);
    m_tischeBearbeiten->setEnabled(tische);
    m_konkurrenzen->setEnabled(konkurrenzen);
    m_konkurrenzenBearbeiten->setEnabled(konkurrenzen);
}

void SchiedsrichterDialog::zeigen(const SchiedsrichterDaten& w) {
    // The choices are read before the lists are filled because `aus` filters the stored keys
    // against them. A stored key with no matching choice is not shown.
    m_tischAuswahl = m_sr.tischAuswahl(m_t_id);
    m_konkurrenzAuswahl = m_sr.konkurrenzAuswahl(m_t_id);
    anschriftenLaden(w.n_id);
    (w.srti == 1 ? m_tischeBestimmte : m_tischeAlle)->setChecked(true);
    (w.srkn == 1 ? m_konkurrenzenBestimmte : m_konkurrenzenAlle)->setChecked(true);
    (w.status == 1 ? m_aktiv : m_deaktiv)->setChecked(true);
    fuellen(m_tische, aus(m_tischAuswahl, w.tische, true));
    fuellen(m_konkurrenzen, aus(m_konkurrenzAuswahl, w.konkurrenzen, true));
    // `toggled` is emitted only when a button's state changes, so this explicit call sets the
    // enabled state even when the right radio was already checked.
    knoepfeSetzen();
}

std::optional<int> SchiedsrichterDialog::neu(int t_id) {
    m_t_id = t_id;
    m_sr_id = 0;
    m_ergebnis.reset();
    // A new referee starts from the default-initialized `SchiedsrichterDaten`.
    zeigen(SchiedsrichterDaten{});
    exec();
    return m_ergebnis;
}

bool SchiedsrichterDialog::aendern(int sr_id) {
    const std::optional<SchiedsrichterZeile> z = m_sr.lesen(sr_id);
    const std::optional<SchiedsrichterDaten> w = m_sr.dialogWerte(sr_id);
    // Both the row and the dialog values must be readable; otherwise the dialog is not shown and
    // false is returned.
    if (!z || !w)
        return false;
    // `t_id` comes from the stored row, so the choices loaded in `zeigen` match this referee's
    // `t_id`.
    m_t_id = z->t_id;
    m_sr_id = sr_id;
    m_ergebnis.reset();
    zeigen(*w);
    exec();
    return m_ergebnis.has_value();
}

void SchiedsrichterDialog::tischeBearbeiten() {
    ZweiListenDialog d(m_prompt, QStringLiteral("Optionen  - Tische "), QStringLiteral("Tische Sporthallen"),
                       QStringLiteral("Ausgewählte Tische"), this, QStringLiteral("SchiedsrichterTische"));
    // The left side gets the choices not already in the list, in choice order; the right side gets
    // the current entries in their own order. Only on accept is the list replaced by the dialog's
    // target side; a cancel keeps it.
    d.setzen(aus(m_tischAuswahl, schluessel(m_tische), false), eintraege(m_tische));
    if (d.exec() == QDialog::Accepted)
        fuellen(m_tische, d.ziel());
}

void SchiedsrichterDialog::konkurrenzenBearbeiten() {
    ZweiListenDialog d(m_prompt, QStringLiteral("Optionen Schiedsrichter Konkurrenzen"),
                       QStringLiteral("Konkurrenzen"), QStringLiteral("Ausgewählte Konkurrenzen"), this,
                       QStringLiteral("SchiedsrichterKonkurrenzen"));
    // Same pattern for competitions: the unselected choices on the left, the current list on the
    // right.
    d.setzen(aus(m_konkurrenzAuswahl, schluessel(m_konkurrenzen), false), eintraege(m_konkurrenzen));
    if (d.exec() == QDialog::Accepted)
        fuellen(m_konkurrenzen, d.ziel());
}

SchiedsrichterDaten SchiedsrichterDialog::werte() const {
    // Each radio pair maps to 1 when its second button is checked and 0 otherwise. The key lists
    // are saved even while "Alle" is checked and the list is disabled.
    return {anschrift(),
            m_tischeBestimmte->isChecked() ? 1 : 0,
            m_konkurrenzenBestimmte->isChecked() ? 1 : 0,
            m_aktiv->isChecked() ? 1 : 0,
            schluessel(m_tische),
            schluessel(m_konkurrenzen)};
}

bool SchiedsrichterDialog::speichern() {
    // `m_sr_id` 0 creates a referee under `m_t_id`. A change stores the key only when `aendern`
    // succeeds, so a failure leaves `m_ergebnis` empty and `speichern` returns false.
    if (m_sr_id == 0)
        m_ergebnis = m_sr.neu(m_t_id, werte());
    else if (m_sr.aendern(m_sr_id, werte()))
        m_ergebnis = m_sr_id;
    return m_ergebnis.has_value();
}

} // namespace ralivo
