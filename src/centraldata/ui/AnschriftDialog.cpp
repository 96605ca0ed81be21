/*
 * Edits one address in fourteen line edits whose window order, labels and AnschriftDaten members
 * are tied together by parallel tables indexed by Feld. neu and aendern set the mode in m_tag,
 * fill the fields, run the dialog modally and return m_ergebnis. speichern fills m_ergebnis
 * through Anschriften when the user confirms.
 */
#include "centraldata/ui/AnschriftDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace ralivo {

namespace {
// Window order of the fields against the members of AnschriftDaten.
QString AnschriftDaten::*const kSpalte[AnschriftDialog::Anzahl] = {
    &AnschriftDaten::name,  &AnschriftDaten::vorname, &AnschriftDaten::strasse, &AnschriftDaten::plz,
    &AnschriftDaten::ort,   &AnschriftDaten::telpr,   &AnschriftDaten::teldi,   &AnschriftDaten::fax,
    &AnschriftDaten::faxdi, &AnschriftDaten::handy,   &AnschriftDaten::email,   &AnschriftDaten::blz,
    &AnschriftDaten::konto, &AnschriftDaten::bank,
};
// Labels in Feld order; this table and kSpalte must both keep exactly Anzahl entries in that
// order, or labels, fields and members go out of step.
const char* const kBeschriftung[AnschriftDialog::Anzahl] = {
    "Name:",      "Vorname:",   "Straße:", "PLZ:",    "Ort:",     "Tel. (pr.):", "Tel. (di.):",
    "Fax (pr.):", "Fax (di.):", "Handy:",  "E-Mail:", "BIC/BLZ:", "IBAN/Kto:",   "Bank:",
};
} // namespace

AnschriftDialog::AnschriftDialog(Db& db, Prompt& prompt, QWidget* parent)
    : Dialog(prompt, parent), m_anschriften(db, prompt) {
    setWindowTitle(QStringLiteral("Anschrift Neu/Ändern"));
    auto* form = new QFormLayout;
    for (int i = 0; i < Anzahl; ++i) {
        m_felder[i] = new QLineEdit;
        form->addRow(QString::fromUtf8(kBeschriftung[i]), m_felder[i]);
    }
    // Only the bank fields are limited in length; the other fields accept any length.
    m_felder[Blz]->setMaxLength(15);
    m_felder[Konto]->setMaxLength(40);
    m_felder[Bank]->setMaxLength(50);

    QDialogButtonBox* knoepfe = okAbbrechen();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(knoepfe);
    // Name, street, postcode and town are marked mandatory; first name and all contact fields may
    // stay empty.
    for (Feld f : {Name, Strasse, Plz, Ort})
        pflichtfeld(m_felder[f]);
    tabReihenfolge({m_felder[Name], m_felder[Vorname], m_felder[Strasse], m_felder[Plz], m_felder[Ort],
                    m_felder[TelPr], m_felder[TelDi], m_felder[FaxPr], m_felder[FaxDi], m_felder[Handy],
                    m_felder[EMail], m_felder[Blz], m_felder[Konto], m_felder[Bank]});
}

void AnschriftDialog::zeigen(const AnschriftDaten& d) {
    for (int i = 0; i < Anzahl; ++i)
        m_felder[i]->setText(d.*kSpalte[i]);
}

AnschriftDaten AnschriftDialog::werte() const {
    AnschriftDaten d;
    for (int i = 0; i < Anzahl; ++i)
        d.*kSpalte[i] = m_felder[i]->text();
    return d;
}

// m_ergebnis is reset before exec, so a Cancel returns nullopt; the empty AnschriftDaten clears
// any text left from an earlier use.
std::optional<int> AnschriftDialog::neu() {
    m_tag = 1;
    m_n_id = 0;
    m_ergebnis.reset();
    zeigen({});
    exec();
    return m_ergebnis;
}

// When the address cannot be read the dialog is not shown at all and nullopt comes back.
std::optional<int> AnschriftDialog::aendern(int n_id) {
    const std::optional<AnschriftDaten> d = m_anschriften.lesen(n_id);
    if (!d)
        return std::nullopt;
    m_tag = 0;
    m_n_id = n_id;
    m_ergebnis.reset();
    zeigen(*d);
    exec();
    return m_ergebnis;
}

bool AnschriftDialog::speichern() {
    // m_tag selects insert or change; on change the returned key can belong to a copy, so callers
    // must use it and not the n_id they passed.
    m_ergebnis = m_tag == 1 ? m_anschriften.neu(werte()) : m_anschriften.aendern(m_n_id, werte());
    return m_ergebnis.has_value();
}

} // namespace ralivo
