/*
 * Edits one player's personal data and sex. neu and aendern set the mode m_tag (1 new, 0 change),
 * the player key and the club, fill the fields and run the dialog modally. speichern sends werte()
 * to Spieler::neu or Spieler::aendern, keeps the returned key in m_ergebnis and writes the data
 * back into the fields.
 */
#include "centraldata/ui/SpielerDialog.h"

#include "widgets/Feldpruefung.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ralivo {

SpielerDialog::SpielerDialog(Db& db, Prompt& prompt, QWidget* parent)
    : Dialog(prompt, parent), m_spieler(db, prompt) {
    setWindowTitle(QStringLiteral("Spieler Neu/Ändern"));
    auto* form = new QFormLayout;
    // Each call adds one form row, so the row order is the call order. setMaxLength caps the
    // input, for example 10 characters for the birth date.
    auto feld = [form](const char* beschriftung, const char* name, int laenge) {
        auto* f = new QLineEdit;
        f->setObjectName(QLatin1String(name));
        f->setMaxLength(laenge);
        form->addRow(QString::fromUtf8(beschriftung), f);
        return f;
    };
    m_name = feld("Name:", "name", 30);
    m_vorname = feld("Vorname:", "vorname", 30);
    m_gebdatum = feld("Geburtsdatum:", "gebdatum", 10);
    m_spielnr = feld("Spielberechtigungsnr.:", "spielnr", 20);
    m_clIntnr = feld("Int. Liz. CLICK-TT:", "cl_intnr", 20);
    m_qttr = feld("Q-TTR:", "qttr", 10);
    zahlFeld(m_qttr);
    m_turlz = feld("Turlizenzen:", "turlz", 80);

    auto* gruppe = new QGroupBox(QStringLiteral("Geschlecht"));
    auto* gl = new QHBoxLayout(gruppe);
    m_maennlich = new QRadioButton(QStringLiteral("männlich"));
    m_weiblich = new QRadioButton(QStringLiteral("weiblich"));
    gl->addWidget(m_maennlich);
    gl->addWidget(m_weiblich);
    // Button ids 0 and 1 follow the ges_id coding used by aendern and werte: 1 female, otherwise
    // male.
    m_geschlecht = new QButtonGroup(this);
    m_geschlecht->addButton(m_maennlich, 0);
    m_geschlecht->addButton(m_weiblich, 1);

    QDialogButtonBox* knoepfe = okAbbrechen();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(gruppe);
    layout->addWidget(knoepfe);
    // Only name, first name and birth date are required.
    for (QLineEdit* f : {m_name, m_vorname, m_gebdatum})
        pflichtfeld(f);
    tabReihenfolge(
        {m_name, m_vorname, m_gebdatum, m_spielnr, m_clIntnr, m_qttr, m_turlz, m_maennlich, m_weiblich});
}

void SpielerDialog::zeigen(const SpielerDaten& d) {
    m_name->setText(d.name);
    m_vorname->setText(d.vorname);
    m_gebdatum->setText(d.gebdatum);
    m_spielnr->setText(d.spielnr);
    m_clIntnr->setText(d.cl_intnr);
    m_qttr->setText(d.qttr);
    m_turlz->setText(d.turlz);
}

std::optional<int> SpielerDialog::neu(int v_id) {
    // m_tag 1 makes speichern call Spieler::neu. zeigen({}) empties every text field.
    m_tag = 1;
    m_sl_id = 0;
    m_v_id = v_id;
    m_ergebnis.reset();
    zeigen({});
    // No sex chosen yet: an exclusive group only lets go of its button when not exclusive.
    m_geschlecht->setExclusive(false);
    m_maennlich->setChecked(false);
    m_weiblich->setChecked(false);
    m_geschlecht->setExclusive(true);
    exec();
    return m_ergebnis;
}

std::optional<int> SpielerDialog::aendern(int sl_id, int v_id) {
    // An unreadable player returns nullopt without showing the dialog.
    const std::optional<SpielerDaten> d = m_spieler.lesen(sl_id);
    if (!d)
        return std::nullopt;
    m_tag = 0;
    m_sl_id = sl_id;
    m_v_id = v_id;
    m_ergebnis.reset();
    zeigen(*d);
    (d->ges_id == 1 ? m_weiblich : m_maennlich)->setChecked(true);
    exec();
    return m_ergebnis;
}

// The aggregate follows the member order of SpielerDaten. Sex is 1 only when female is checked, so
// a new player with no choice counts as 0.
SpielerDaten SpielerDialog::werte() const {
    return {m_name->text(),    m_vorname->text(), m_gebdatum->text(), m_spielnr->text(),
            m_clIntnr->text(), m_qttr->text(),    m_turlz->text(),    m_weiblich->isChecked() ? 1 : 0};
}

bool SpielerDialog::speichern() {
    SpielerDaten d = werte();
    // m_tag picks the service call; a change passes both the player key and the club.
    m_ergebnis = m_tag == 1 ? m_spieler.neu(m_v_id, d) : m_spieler.aendern(m_sl_id, m_v_id, d);
    // The service brought the date, the player number and (when saved) the names into
    // their stored form.
    zeigen(d);
    return m_ergebnis.has_value();
}

} // namespace ralivo
