/*
 * Edits the name, raster size and scoring URL of a hall layout for Hallen. neu and aendern store
 * the keys, run the dialog modally and report m_ergebnis. speichern fills it by inserting when
 * m_hab_id is 0 and by changing otherwise.
 */
#include "centraldata/ui/AufbauDialog.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

namespace ralivo {

AufbauDialog::AufbauDialog(Db& db, Prompt& prompt, QWidget* parent)
    : Dialog(prompt, parent), m_hallen(db, prompt) {
    setWindowTitle(QStringLiteral("Sporthalle  Aufbau Neu/Ändern"));
    m_bez = new QLineEdit;
    m_bez->setObjectName(QStringLiteral("hab_bez"));
    m_bez->setMaxLength(Hallen::kLaenge);
    m_y = new QSpinBox;
    m_y->setObjectName(QStringLiteral("ha_y"));
    m_x = new QSpinBox;
    m_x->setObjectName(QStringLiteral("ha_x"));
    // Both raster sizes start at 1; aendern raises the minimum to what the layout's placed tables
    // need.
    for (QSpinBox* s : {m_y, m_x})
        s->setRange(1, Hallen::kRasterMax);
    m_url = new QLineEdit;
    m_url->setObjectName(QStringLiteral("ha_url"));
    m_url->setMaxLength(Hallen::kLaenge);
    m_url->setMinimumWidth(320);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Bezeichnung:"), m_bez);
    form->addRow(QStringLiteral("Raster &Y"), m_y);
    form->addRow(QStringLiteral("Raster &X"), m_x);
    form->addRow(QStringLiteral("&URL Ergebniseingabe ONLINE (http://...ip.../qzscore):"), m_url);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(okAbbrechen());
    pflichtfeld(m_bez);
    tabReihenfolge({m_bez, m_y, m_x, m_url});
}

// m_hab_id 0 tells speichern to insert under ha_id; the fields keep whatever they last showed.
std::optional<int> AufbauDialog::neu(int ha_id) {
    m_ha_id = ha_id;
    m_hab_id = 0;
    m_ergebnis.reset();
    exec();
    return m_ergebnis;
}

bool AufbauDialog::aendern(const AufbauZeile& a) {
    m_ha_id = a.ha_id;
    m_hab_id = a.hab_id;
    m_ergebnis.reset();
    // The minimum is set before the value, so a stored size below it is shown raised to the
    // minimum.
    const Hallen::Mindestraster min = m_hallen.mindestraster(a.hab_id);
    m_y->setMinimum(min.y);
    m_x->setMinimum(min.x);
    m_bez->setText(a.hab_bez);
    m_y->setValue(a.ha_y);
    m_x->setValue(a.ha_x);
    m_url->setText(a.ha_url);
    exec();
    return m_ergebnis.has_value();
}

bool AufbauDialog::speichern() {
    const AufbauDaten w{m_bez->text(), m_x->value(), m_y->value(), m_url->text()};
    // A failed change leaves m_ergebnis empty, so speichern returns false.
    if (m_hab_id == 0)
        m_ergebnis = m_hallen.aufbauNeu(m_ha_id, w);
    else if (m_hallen.aufbauAendern(m_hab_id, w))
        m_ergebnis = m_hab_id;
    return m_ergebnis.has_value();
}

} // namespace ralivo
