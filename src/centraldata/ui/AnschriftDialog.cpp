#include "centraldata/ui/AnschriftDialog.h"

#include "widgets/Befehl.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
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
const char* const kBeschriftung[AnschriftDialog::Anzahl] = {
    "Name:",      "Vorname:",   "Straße:", "PLZ:",    "Ort:",     "Tel. (pr.):", "Tel. (di.):",
    "Fax (pr.):", "Fax (di.):", "Handy:",  "E-Mail:", "BIC/BLZ:", "IBAN/Kto:",   "Bank:",
};
} // namespace

AnschriftDialog::AnschriftDialog(Db& db, Prompt& prompt, QWidget* parent)
    : QDialog(parent), m_prompt(prompt), m_anschriften(db, prompt) {
    setWindowTitle(QStringLiteral("Anschrift Neu/Ändern"));
    auto* form = new QFormLayout;
    for (int i = 0; i < Anzahl; ++i) {
        m_felder[i] = new QLineEdit;
        form->addRow(QString::fromUtf8(kBeschriftung[i]), m_felder[i]);
    }
    m_felder[Blz]->setMaxLength(15);
    m_felder[Konto]->setMaxLength(40);
    m_felder[Bank]->setMaxLength(50);

    auto* knoepfe = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    knoepfe->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    knoepfe->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    connect(knoepfe, &QDialogButtonBox::accepted, this, alsBefehl(m_prompt, [this] { ok(); }));
    connect(knoepfe, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(knoepfe);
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

std::optional<int> AnschriftDialog::neu() {
    m_tag = 1;
    m_n_id = 0;
    m_ergebnis.reset();
    zeigen({});
    exec();
    return m_ergebnis;
}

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

void AnschriftDialog::ok() {
    m_ergebnis = m_tag == 1 ? m_anschriften.neu(werte()) : m_anschriften.aendern(m_n_id, werte());
    if (m_ergebnis)
        accept();
}

} // namespace ralivo
