/*
 * Runs a modal dialog that creates a draw or changes one. neu or aendern set m_al_id and clear
 * m_ergebnis before exec. On OK, speichern writes through Auslosungen and leaves its result in
 * m_ergebnis, which the caller then returns. While creating, a change of competition or presence
 * recomputes the largest allowed participant count. While changing, anzahlBereich supplies the
 * range and competition, system and presence are locked.
 */
#include "draw/ui/AuslosungKonfigDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

namespace ralivo {

AuslosungKonfigDialog::AuslosungKonfigDialog(Db& db, Prompt& prompt, int t_id, QWidget* parent)
    : Dialog(prompt, parent), m_auslosungen(db, prompt) {
    setWindowTitle(QStringLiteral("Auslosung Konfiguration"));
    m_konkurrenz = new QComboBox;
    m_konkurrenz->setObjectName(QStringLiteral("kn_id"));
    for (const auto& [kn_id, kn_bez] : m_auslosungen.konkurrenzen(t_id))
        m_konkurrenz->addItem(kn_bez, kn_id);
    // Nothing is preselected; pflichtfeld marks this combo and the system combo as required.
    m_konkurrenz->setCurrentIndex(-1);
    m_system = new QComboBox;
    m_system->setObjectName(QStringLiteral("sy_typ"));
    m_system->addItems(
        {QStringLiteral("1 Rangliste"), QStringLiteral("2 KO-System"), QStringLiteral("3 Schweizer-System")});
    // Item index i stands for sy_typ i+1, as speichern and aendern convert it.
    m_system->setCurrentIndex(-1);
    m_bez = new QLineEdit;
    m_bez->setObjectName(QStringLiteral("al_bez"));
    m_bez->setMaxLength(50);
    m_maximum = new QLabel(Auslosungen::maximumLabel(0));
    m_maximum->setObjectName(QStringLiteral("maximum"));
    m_anzahl = new QSpinBox;
    m_anzahl->setObjectName(QStringLiteral("alanz"));
    // Stays at 0..0 until a competition is chosen.
    m_anzahl->setRange(0, 0);
    m_anwesend = new QCheckBox(QStringLiteral("Anwesend Status berücksichtigen"));
    m_anwesend->setObjectName(QStringLiteral("al_anw"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Konkurrenz:"), m_konkurrenz);
    form->addRow(QStringLiteral("&Spielsystem:"), m_system);
    form->addRow(QStringLiteral("&Bezeichnung:"), m_bez);
    form->addRow(QStringLiteral("Anzahl Teilnehmer für Auslosung:"), m_anzahl);
    form->addRow(QString(), m_maximum);
    form->addRow(QString(), m_anwesend);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(okAbbrechen());
    pflichtfeld(m_konkurrenz);
    pflichtfeld(m_system);
    tabReihenfolge({m_konkurrenz, m_system, m_bez, m_anzahl, m_anwesend});
    // Connected after the -1 selections above, so building the dialog does not run maximumNeu.
    connect(m_konkurrenz, &QComboBox::currentIndexChanged, this, [this] { maximumNeu(); });
    connect(m_anwesend, &QCheckBox::toggled, this, [this] { maximumNeu(); });
}

void AuslosungKonfigDialog::maximumNeu() {
    // In change mode the range from anzahlBereich must stay; without this, aendern setting the
    // combo and check box would replace it.
    if (m_al_id != 0)
        return;
    // With no competition the maximum is 0; otherwise the count is reset to the new maximum each
    // time.
    const int n = m_konkurrenz->currentIndex() < 0
                      ? 0
                      : m_auslosungen.maximum(m_konkurrenz->currentData().toInt(), m_anwesend->isChecked());
    m_maximum->setText(Auslosungen::maximumLabel(n));
    m_anzahl->setRange(0, n);
    m_anzahl->setValue(n);
}

std::optional<int> AuslosungKonfigDialog::neu() {
    // Both are cleared because a dialog object may be used for more than one run.
    m_al_id = 0;
    m_ergebnis.reset();
    exec();
    return m_ergebnis;
}

bool AuslosungKonfigDialog::aendern(int al_id) {
    const std::optional<AuslosungZeile> z = m_auslosungen.lesen(al_id);
    // An unreadable draw returns false without showing the dialog.
    if (!z)
        return false;
    m_al_id = al_id;
    m_ergebnis.reset();
    // A competition missing from the combo gives findData -1 and an empty selection.
    m_konkurrenz->setCurrentIndex(m_konkurrenz->findData(z->kn_id));
    // sy_typ 2 selects index 1, "2 KO-System".
    m_system->setCurrentIndex(z->sy_typ - 1);
    m_anwesend->setChecked(z->al_anw == 1);
    m_bez->setText(m_auslosungen.bezeichnung(al_id));
    const Auslosungen::Bereich b = m_auslosungen.anzahlBereich(al_id);
    m_maximum->setText(Auslosungen::maximumLabel(b.max));
    m_anzahl->setRange(b.min, b.max);
    // The range is set first, so the stored count is clamped to b.min..b.max.
    m_anzahl->setValue(z->alanz);
    for (QWidget* f : std::initializer_list<QWidget*>{m_konkurrenz, m_system, m_anwesend})
        f->setEnabled(false);
    exec();
    return m_ergebnis.has_value();
}

bool AuslosungKonfigDialog::speichern() {
    // Change mode writes only the count and the name; m_ergebnis is set only when that succeeds.
    if (m_al_id != 0) {
        if (m_auslosungen.aendern(m_al_id, m_anzahl->value(), m_bez->text()))
            m_ergebnis = m_al_id;
        return m_ergebnis.has_value();
    }
    AuslosungDaten d;
    // With no selection, kn_id becomes 0 and, on the next line, sy_typ becomes 0.
    d.kn_id = m_konkurrenz->currentIndex() < 0 ? 0 : m_konkurrenz->currentData().toInt();
    d.sy_typ = m_system->currentIndex() + 1;
    d.al_bez = m_bez->text();
    d.alanz = m_anzahl->value();
    d.anwesend = m_anwesend->isChecked();
    // A nullopt from Auslosungen::neu leaves m_ergebnis empty, so speichern returns false.
    m_ergebnis = m_auslosungen.neu(d);
    return m_ergebnis.has_value();
}

} // namespace ralivo
