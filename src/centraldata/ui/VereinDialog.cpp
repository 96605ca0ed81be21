/*
 * Creates or changes a club: number, short and full name, region, contact address and invoice
 * address. neu and aendern set the mode in m_tag and the key, then fill the form through zeigen,
 * which reloads the three lookup lists. They then run modally. speichern stores werte() either as
 * a new club or as a change of m_v_id and keeps the key the store returns. The Anschriften button
 * opens the address list and reloads the lookups afterwards, so addresses added there can be
 * picked at once.
 */
#include "centraldata/ui/VereinDialog.h"

#include "centraldata/ui/AnschriftenDialog.h"
#include "widgets/Befehl.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ralivo {

namespace {
// currentIndex is -1 when the list is empty or nothing is selected; that case yields 0, the same
// as the blank first entry.
int gewaehlt(const QComboBox* auswahl) {
    return auswahl->currentIndex() >= 0 ? auswahl->currentData().toInt() : 0;
}
} // namespace

VereinDialog::VereinDialog(Db& db, Prompt& prompt, QWidget* parent)
    : Dialog(prompt, parent), m_db(db), m_vereine(db, prompt), m_gebiete(db, prompt),
      m_anschriftenDienst(db, prompt) {
    setWindowTitle(QStringLiteral("Verein Neu/Ändern"));
    auto* form = new QFormLayout;
    m_vnr = new QLineEdit;
    m_verein = new QLineEdit;
    m_vereinLg = new QLineEdit;
    m_vereinLg->setMaxLength(80);
    m_gebiet = new QComboBox;
    m_anschrift = new QComboBox;
    m_rechnung = new QComboBox;
    // Each lookup is sized for 40 characters whatever its entries, so long addresses don't resize
    // the dialog.
    for (QComboBox* c : {m_gebiet, m_anschrift, m_rechnung}) {
        c->setMinimumContentsLength(40);
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    }
    form->addRow(QStringLiteral("Vereinsnr.:"), m_vnr);
    form->addRow(QStringLiteral("Verein:"), m_verein);
    form->addRow(QStringLiteral("Verein (kompletter Name):"), m_vereinLg);
    form->addRow(QStringLiteral("Gebiet:"), m_gebiet);
    form->addRow(QStringLiteral("Anschrift:"), m_anschrift);
    form->addRow(QStringLiteral("Rechnungsanschrift:"), m_rechnung);

    m_anschriften = new QPushButton(QStringLiteral("A&nschriften"));
    m_anschriften->setObjectName(QStringLiteral("anschriften"));
    nebenKnopf(m_anschriften);
    connect(m_anschriften, &QPushButton::clicked, this,
            alsBefehl(
                m_prompt, [this] { anschriftenOeffnen(); }, [this] { lookupsLaden(); }));

    QDialogButtonBox* knoepfe = okAbbrechen();
    // The address button sits in the OK/Cancel box with the action role.
    knoepfe->addButton(m_anschriften, QDialogButtonBox::ActionRole);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(knoepfe);
    // Object names match the VereinDaten fields the widgets edit.
    const std::pair<QWidget*, const char*> namen[] = {
        {m_vnr, "vnr"},     {m_verein, "verein"},  {m_vereinLg, "verein_lg"},
        {m_gebiet, "g_id"}, {m_anschrift, "n_id"}, {m_rechnung, "rg_id"}};
    for (auto [feld, name] : namen)
        feld->setObjectName(QLatin1String(name));
    for (QWidget* f : std::initializer_list<QWidget*>{m_vnr, m_verein, m_vereinLg, m_gebiet})
        pflichtfeld(f);
    tabReihenfolge({m_vnr, m_verein, m_vereinLg, m_gebiet, m_anschrift, m_rechnung, m_anschriften});
}

// findData gives -1 for an id not in the list; that case falls back to index 0, the blank entry.
// For example, id 0 or a deleted address both end on the blank entry.
void VereinDialog::waehle(QComboBox* auswahl, int id) {
    const int i = auswahl->findData(id);
    auswahl->setCurrentIndex(i >= 0 ? i : 0);
}

void VereinDialog::lookupsLaden() {
    // The current picks are saved before the lists are cleared and restored afterwards, so a
    // reload after the address dialog keeps each choice that still exists.
    const int g = gewaehlt(m_gebiet), n = gewaehlt(m_anschrift), rg = gewaehlt(m_rechnung);
    m_gebiet->clear();
    m_gebiet->addItem(QString(), 0);
    for (const GebietDaten& d : m_gebiete.alle())
        m_gebiet->addItem(d.gebiet, d.g_id);
    // One query supplies both address lists. Each list gets the same entries after its own blank
    // entry carrying 0.
    const std::vector<AnschriftAuswahl> anschriften = m_anschriftenDienst.auswahl();
    for (QComboBox* c : {m_anschrift, m_rechnung}) {
        c->clear();
        c->addItem(QString(), 0);
        for (const AnschriftAuswahl& a : anschriften)
            c->addItem(a.text, a.n_id);
    }
    waehle(m_gebiet, g);
    waehle(m_anschrift, n);
    waehle(m_rechnung, rg);
}

void VereinDialog::zeigen(const VereinDaten& d) {
    m_vnr->setText(d.vnr);
    m_verein->setText(d.verein);
    m_vereinLg->setText(d.verein_lg);
    // lookupsLaden first restores the old picks; the three calls below then replace them with the
    // record's ids.
    lookupsLaden();
    waehle(m_gebiet, d.g_id);
    waehle(m_anschrift, d.n_id);
    waehle(m_rechnung, d.rg_id);
}

std::optional<int> VereinDialog::neu(int g_id) {
    // m_tag 1 marks a new club; speichern relies on it to choose neu over aendern.
    m_tag = 1;
    m_v_id = 0;
    // Reset so that Cancel yields nullopt.
    m_ergebnis.reset();
    VereinDaten leer;
    leer.g_id = g_id;
    zeigen(leer);
    exec();
    return m_ergebnis;
}

std::optional<int> VereinDialog::aendern(int v_id) {
    // An unknown v_id returns nullopt without showing the dialog and without touching the mode or
    // key.
    const std::optional<VereinDaten> d = m_vereine.lesen(v_id);
    if (!d)
        return std::nullopt;
    m_tag = 0;
    m_v_id = v_id;
    m_ergebnis.reset();
    zeigen(*d);
    exec();
    return m_ergebnis;
}

VereinDaten VereinDialog::werte() const {
    return {m_vnr->text(),      m_verein->text(),      m_vereinLg->text(),
            gewaehlt(m_gebiet), gewaehlt(m_anschrift), gewaehlt(m_rechnung)};
}

void VereinDialog::anschriftenOeffnen() {
    AnschriftenDialog liste(m_db, m_prompt, this);
    // The address list opens positioned on the currently chosen contact address (0 when none).
    liste.positioniere(gewaehlt(m_anschrift));
    liste.exec();
    lookupsLaden();
}

bool VereinDialog::speichern() {
    // In change mode the key returned by aendern may differ from m_v_id, as the header's
    // copy-on-change note says. That key is what aendern hands back.
    m_ergebnis = m_tag == 1 ? m_vereine.neu(werte()) : m_vereine.aendern(m_v_id, werte());
    return m_ergebnis.has_value();
}

} // namespace ralivo
