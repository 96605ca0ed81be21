/*
 * A modal dialog that creates or edits one player's tournament registration. neu and aendern fetch
 * an AnmeldungFormular from Anmeldungen. oeffnen fills the club list, shows the form and runs
 * exec. On OK the Dialog base calls speichern, which writes back through Anmeldungen. The form m_f
 * is the only state: zeigen copies it into the widgets and uebernehmen copies the widgets back.
 * Every action handler calls uebernehmen first, so typed edits survive the zeigen that follows.
 * m_zeigt marks the times when fields are filled by the code, so the club combo's change signal is
 * not treated as a user choice.
 */
#include "tournament/ui/AnmeldungDialog.h"

#include "centraldata/ui/SpielerDialog.h"
#include "centraldata/ui/VereinDialog.h"
#include "tournament/ui/SucheDialog.h"
#include "widgets/Befehl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace ralivo {

namespace {
// The item data role that holds kn_id on each competition entry. uebernehmen reads it back with
// the same role.
constexpr int kKnRolle = Qt::UserRole;

// A bold value label with an object name, used for the name and first-name fields.
QLabel* wert(const char* name) {
    auto* l = new QLabel;
    l->setObjectName(QString::fromLatin1(name));
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}
} // namespace

AnmeldungDialog::AnmeldungDialog(Db& db, Prompt& prompt, QWidget* parent) : Dialog(prompt, parent), m_db(db) {
    setWindowTitle(QStringLiteral("Anmeldung Neu/Ändern"));
    auto* layout = new QVBoxLayout(this);
    auto* oben = new QHBoxLayout;

    auto* links = new QVBoxLayout;
    auto* spieler = new QGroupBox(QStringLiteral("Spielerdaten"));
    auto* sg = new QGridLayout(spieler);
    m_name = wert("name");
    m_vorname = wert("vorname");
    // This label keeps its fixed caption. zeigen puts the actual birth date only into its tool
    // tip.
    m_gebdatum = new QLabel(QStringLiteral("Geburtsdatum"));
    m_gebdatum->setObjectName(QStringLiteral("gebdatum"));
    m_verein = new QComboBox;
    m_verein->setObjectName(QStringLiteral("verein"));
    m_verein->setMinimumContentsLength(24);
    m_verein->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    sg->addWidget(new QLabel(QStringLiteral("Name:")), 0, 0);
    sg->addWidget(m_name, 0, 1);
    sg->addWidget(new QLabel(QStringLiteral("Vorname:")), 1, 0);
    sg->addWidget(m_vorname, 1, 1);
    sg->addWidget(m_gebdatum, 2, 1);
    sg->addWidget(new QLabel(QStringLiteral("Verein:")), 3, 0);
    sg->addWidget(m_verein, 3, 1);
    sg->setColumnStretch(1, 1);
    links->addWidget(spieler);

    auto* daten = new QGridLayout;
    m_stnr = new QLineEdit;
    m_stnr->setObjectName(QStringLiteral("stnr"));
    m_stnr->setMaxLength(5);
    m_qttr = new QLineEdit;
    m_qttr->setObjectName(QStringLiteral("qttr"));
    m_qttr->setMaxLength(10);
    m_anwesend = new QCheckBox(QStringLiteral("ANWESEND"));
    m_anwesend->setObjectName(QStringLiteral("anwesend"));
    m_nachmeld = new QCheckBox(QStringLiteral("Nachmeldegebühr"));
    m_nachmeld->setObjectName(QStringLiteral("nachmeld"));
    daten->addWidget(new QLabel(QStringLiteral("Startnr.:")), 0, 0);
    daten->addWidget(m_stnr, 0, 1);
    daten->addWidget(m_anwesend, 0, 2);
    daten->addWidget(new QLabel(QStringLiteral("Q-TTR:")), 1, 0);
    daten->addWidget(m_qttr, 1, 1);
    daten->addWidget(m_nachmeld, 1, 2);
    links->addLayout(daten);

    auto* kriterien = new QGroupBox(QStringLiteral("Gebiet Kriterium:"));
    auto* kg = new QGridLayout(kriterien);
    // All six criterion rows are built once. zeigen hides the rows beyond the number of criteria
    // in the form.
    for (int i = 0; i < kKriterien; ++i) {
        m_kriteriumLabel[i] = new QLabel;
        m_kriterium[i] = new QLineEdit;
        m_kriterium[i]->setObjectName(QStringLiteral("kriterium%1").arg(i + 1));
        m_kriterium[i]->setMaxLength(20);
        kg->addWidget(m_kriteriumLabel[i], i, 0);
        kg->addWidget(m_kriterium[i], i, 1);
    }
    links->addWidget(kriterien);
    links->addStretch();
    oben->addLayout(links);

    auto* konk = new QGroupBox(QStringLiteral("Konkurrenzen"));
    auto* kl = new QVBoxLayout(konk);
    m_konkurrenzen = new QListWidget;
    m_konkurrenzen->setObjectName(QStringLiteral("konkurrenzen"));
    m_konkurrenzen->setMinimumWidth(300);
    kl->addWidget(m_konkurrenzen);
    oben->addWidget(konk, 1);
    layout->addLayout(oben, 1);

    m_vorgabe = new QGroupBox(QStringLiteral("Vorgabeturnier: Spielklassen"));
    m_vorgabe->setObjectName(QStringLiteral("vorgabe"));
    auto* vg = new QGridLayout(m_vorgabe);
    // Four handicap-class columns, each with its label in row 0 and its combo in row 1.
    for (int i = 0; i < kVorgabeKlassen; ++i) {
        m_vorgabeLabel[i] = new QLabel;
        m_vorgabeWahl[i] = new QComboBox;
        m_vorgabeWahl[i]->setObjectName(QStringLiteral("vorgabe%1").arg(i + 1));
        vg->addWidget(m_vorgabeLabel[i], 0, i);
        vg->addWidget(m_vorgabeWahl[i], 1, i);
    }
    layout->addWidget(m_vorgabe);

    auto* knoepfe = new QHBoxLayout;
    // Creates a side button whose click runs the given member function through alsBefehl with
    // m_prompt.
    const auto knopf = [&](const QString& text, const char* name, void (AnmeldungDialog::*befehl)()) {
        auto* b = new QPushButton(text);
        b->setObjectName(QString::fromLatin1(name));
        nebenKnopf(b);
        connect(b, &QPushButton::clicked, this, alsBefehl(m_prompt, [this, befehl] { (this->*befehl)(); }));
        knoepfe->addWidget(b);
    };
    knopf(QStringLiteral("&Spieler ändern"), "spielerAendern", &AnmeldungDialog::spielerAendern);
    knopf(QStringLiteral("&Anderer Spieler"), "andererSpieler", &AnmeldungDialog::andererSpieler);
    knopf(QStringLiteral("&Verein Änderung"), "vereinAendern", &AnmeldungDialog::vereinAendern);
    knoepfe->addStretch();
    QDialogButtonBox* box = okAbbrechen();
    // The box from okAbbrechen is expected to contain a button named "abbrechen", which is
    // relabelled here.
    box->findChild<QPushButton*>(QStringLiteral("abbrechen"))->setText(QStringLiteral("&Abbruch"));
    knoepfe->addWidget(box);
    layout->addLayout(knoepfe);

    // A club change goes through vereinGewaehlt, which ignores the change while m_zeigt is set or
    // while no club is selected.
    connect(m_verein, &QComboBox::currentIndexChanged, this,
            alsBefehl(m_prompt, [this] { vereinGewaehlt(); }));
    tabReihenfolge({m_verein, m_stnr, m_qttr, m_anwesend, m_nachmeld, m_kriterium[0], m_kriterium[1],
                    m_kriterium[2], m_kriterium[3], m_kriterium[4], m_kriterium[5], m_konkurrenzen});
}

std::optional<int> AnmeldungDialog::neu(int t_id, int sl_id, int v_id) {
    // Reset so that a cancelled or failed save returns nullopt rather than an id left over from an
    // earlier neu on the same dialog.
    m_neuId.reset();
    std::optional<AnmeldungFormular> f;
    // f stays empty unless formularNeu yields a form, and then oeffnen returns false without
    // showing anything.
    befehl(m_prompt, [&] { f = Anmeldungen(m_db, m_prompt).formularNeu(t_id, sl_id, v_id); });
    if (!oeffnen(std::move(f)))
        return std::nullopt;
    // Holds a value only when speichern stored a new registration.
    return m_neuId;
}

bool AnmeldungDialog::aendern(int am_id) {
    std::optional<AnmeldungFormular> f;
    befehl(m_prompt, [&] { f = Anmeldungen(m_db, m_prompt).FormShow(am_id); });
    return oeffnen(std::move(f));
}

bool AnmeldungDialog::oeffnen(std::optional<AnmeldungFormular> f) {
    if (!f)
        return false;
    // The form is stored before the fill, because zeigen reads everything from m_f.
    m_f = std::move(*f);
    bool geladen = false;
    // The QSignalBlocker keeps the clear and the refill from emitting currentIndexChanged. geladen
    // becomes true only if the lambda runs to its end, including zeigen.
    befehl(m_prompt, [&] {
        m_zeigt = true;
        const QSignalBlocker still(m_verein);
        m_verein->clear();
        for (const SuchVerein& v : Anmeldungen(m_db, m_prompt).vereinSuche(QString(), 1000000))
            m_verein->addItem(v.verein, v.v_id);
        m_zeigt = false;
        zeigen();
        geladen = true;
    });
    if (!geladen)
        return false;
    // The window grows for the handicap classes.
    adjustSize();
    return exec() == QDialog::Accepted;
}

void AnmeldungDialog::zeigen() {
    m_zeigt = true;
    // The scope guard clears m_zeigt on every exit path.
    const auto fertig = qScopeGuard([this] { m_zeigt = false; });
    const AnmeldungEingabe& e = m_f.eingabe;
    m_name->setText(m_f.name);
    m_vorname->setText(m_f.vorname);
    m_gebdatum->setToolTip(m_f.gebdatum);
    {
        const QSignalBlocker still(m_verein);
        // A club that the search list does not contain is appended under the form's club name so
        // it can still be shown. With no match and a v_id of zero or less, the index stays -1 and
        // the combo shows no selection.
        int i = m_verein->findData(e.v_id);
        if (i < 0 && e.v_id > 0) {
            m_verein->addItem(m_f.verein, e.v_id);
            i = m_verein->count() - 1;
        }
        m_verein->setCurrentIndex(i);
    }
    m_stnr->setText(e.stnr);
    m_qttr->setText(e.qttr);
    m_anwesend->setChecked(e.anwesend);
    m_nachmeld->setChecked(e.nachmeldung);

    m_konkurrenzen->clear();
    // A competition is checked when its kn_id appears in eingabe.konkurrenzen. An entry without
    // aenderbar lacks ItemIsEnabled, so the user cannot toggle it, but uebernehmen still reads its
    // check state.
    for (const KonkurrenzWahl& k : m_f.konkurrenzen) {
        auto* item = new QListWidgetItem(k.text, m_konkurrenzen);
        item->setData(kKnRolle, k.kn_id);
        const bool an =
            std::find(e.konkurrenzen.begin(), e.konkurrenzen.end(), k.kn_id) != e.konkurrenzen.end();
        item->setCheckState(an ? Qt::Checked : Qt::Unchecked);
        Qt::ItemFlags flags = Qt::ItemIsUserCheckable | Qt::ItemIsSelectable;
        if (k.aenderbar)
            flags |= Qt::ItemIsEnabled;
        item->setFlags(flags);
    }

    // A form with three criteria shows rows 0 to 2 and hides rows 3 to 5. An entered value keyed
    // by stufe wins over the criterion's default k.wert.
    for (int i = 0; i < kKriterien; ++i) {
        const bool da = i < static_cast<int>(m_f.kriterien.size());
        m_kriteriumLabel[i]->setVisible(da);
        m_kriterium[i]->setVisible(da);
        if (!da)
            continue;
        const KriteriumFeld& k = m_f.kriterien[static_cast<size_t>(i)];
        m_kriteriumLabel[i]->setText(k.kr_bez);
        const auto w = e.kriterien.find(k.stufe);
        m_kriterium[i]->setText(w != e.kriterien.end() ? w->second : k.wert);
    }

    // The handicap group appears only when the form has handicap classes.
    m_vorgabe->setVisible(!m_f.vorgabeKlassen.empty());
    for (int i = 0; i < kVorgabeKlassen; ++i) {
        const bool da = i < static_cast<int>(m_f.vorgabeKlassen.size());
        m_vorgabeLabel[i]->setVisible(da);
        m_vorgabeWahl[i]->setVisible(da);
        m_vorgabeWahl[i]->clear();
        if (!da)
            continue;
        const VorgabeKlassenWahl& v = m_f.vorgabeKlassen[static_cast<size_t>(i)];
        m_vorgabeLabel[i]->setText(v.kl_bez);
        // The first entry is blank with data 0, so "no class" can be chosen. When the wanted id is
        // not in the list, findData gives -1 and std::max falls back to this blank entry.
        m_vorgabeWahl[i]->addItem(QString(), 0);
        for (const auto& [vg_klid, klasse] : v.stufen)
            m_vorgabeWahl[i]->addItem(klasse, vg_klid);
        const auto w = e.vorgabe.find(v.kl_id);
        m_vorgabeWahl[i]->setCurrentIndex(
            std::max(0, m_vorgabeWahl[i]->findData(w != e.vorgabe.end() ? w->second : v.vg_klid)));
    }
}

// Only the editable widgets are read here. sl_id and v_id in eingabe are changed directly by the
// action handlers. The competition list is rebuilt from the checked items in list order.
void AnmeldungDialog::uebernehmen() {
    AnmeldungEingabe& e = m_f.eingabe;
    e.stnr = m_stnr->text();
    e.qttr = m_qttr->text();
    e.anwesend = m_anwesend->isChecked();
    e.nachmeldung = m_nachmeld->isChecked();
    e.konkurrenzen.clear();
    for (int i = 0; i < m_konkurrenzen->count(); ++i)
        if (m_konkurrenzen->item(i)->checkState() == Qt::Checked)
            e.konkurrenzen.push_back(m_konkurrenzen->item(i)->data(kKnRolle).toInt());
    e.kriterien.clear();
    // The loop is bounded by both the form's count and the number of widget rows, as in zeigen, so
    // extra criteria beyond six are never read.
    for (size_t i = 0; i < m_f.kriterien.size() && i < kKriterien; ++i)
        e.kriterien[m_f.kriterien[i].stufe] = m_kriterium[i]->text();
    e.vorgabe.clear();
    for (size_t i = 0; i < m_f.vorgabeKlassen.size() && i < kVorgabeKlassen; ++i)
        e.vorgabe[m_f.vorgabeKlassen[i].kl_id] = m_vorgabeWahl[i]->currentData().toInt();
}

// Returning false keeps the dialog open. An am_id above 0 means change mode; otherwise a new
// registration is created and its id kept for neu.
bool AnmeldungDialog::speichern() {
    uebernehmen();
    Anmeldungen dienst(m_db, m_prompt);
    if (m_f.am_id > 0)
        return dienst.aendern(m_f.am_id, m_f.eingabe);
    m_neuId = dienst.neu(m_f.t_id, m_f.eingabe);
    return m_neuId.has_value();
}

void AnmeldungDialog::vereinGewaehlt() {
    // An index of -1 occurs while the combo is cleared. Changes made by zeigen are also skipped
    // here.
    if (m_zeigt || m_verein->currentIndex() < 0)
        return;
    uebernehmen();
    // vereinWaehlen updates m_f for the chosen club, and zeigen then redisplays the whole form.
    Anmeldungen(m_db, m_prompt).vereinWaehlen(m_f, m_verein->currentData().toInt());
    zeigen();
}

void AnmeldungDialog::spielerAendern() {
    uebernehmen();
    SpielerDialog d(m_db, m_prompt, this);
    // The player is edited together with the registration's club. The returned sl_id can differ
    // from the one passed in.
    const std::optional<int> sl_id = d.aendern(m_f.eingabe.sl_id, m_f.eingabe.v_id);
    if (!sl_id)
        return;
    // The player may have been copied for this tournament: the registration follows the copy.
    const SpielerDaten w = d.werte();
    m_f.eingabe.sl_id = *sl_id;
    m_f.name = w.name;
    m_f.vorname = w.vorname;
    m_f.gebdatum = w.gebdatum;
    zeigen();
}

void AnmeldungDialog::andererSpieler() {
    uebernehmen();
    SucheDialog suche(m_db, m_prompt, m_f.t_id, this);
    // The search starts in Weiter mode with no text and the current club. Any ending other than
    // Uebernehmen leaves the form unchanged.
    const SucheDialog::Wahl w = suche.suchen(SucheDialog::Modus::Weiter, QString(), m_f.eingabe.v_id);
    if (w.ende != SucheDialog::Ende::Uebernehmen)
        return;
    // The form is redisplayed only when Anmeldungen accepted the other player into m_f.
    if (Anmeldungen(m_db, m_prompt).andererSpieler(m_f, w.sl_id))
        zeigen();
}

void AnmeldungDialog::vereinAendern() {
    uebernehmen();
    const int alt = m_f.eingabe.v_id;
    // Without a chosen club there is nothing to edit.
    if (alt <= 0)
        return;
    const std::optional<int> neu = VereinDialog(m_db, m_prompt, this).aendern(alt);
    if (!neu)
        return;
    Anmeldungen dienst(m_db, m_prompt);
    // The club is replaced only for an already saved registration and only when the dialog
    // returned a different club id.
    if (*neu != alt && m_f.am_id > 0)
        dienst.vereinErsetzen(m_f.t_id, alt, *neu);
    // The name may have changed: the lookup is read again.
    const QSignalBlocker still(m_verein);
    m_verein->clear();
    for (const SuchVerein& v : dienst.vereinSuche(QString(), 1000000))
        m_verein->addItem(v.verein, v.v_id);
    m_f.eingabe.v_id = *neu;
    // The name comes from the reloaded list. If the new id is not in the list, findData gives -1
    // and itemText returns an empty string.
    m_f.verein = m_verein->itemText(m_verein->findData(*neu));
    zeigen();
}

} // namespace ralivo
