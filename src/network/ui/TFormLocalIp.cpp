/*
 * Builds the dialog for typing the own address into four fields, filled from the INI file through
 * LokaleIp::lesen. Saving hands the field texts to LokaleIp::speichern, and the delete button
 * removes the file and empties the fields.
 */
#include "network/ui/TFormLocalIp.h"

#include "network/LokaleIp.h"
#include "widgets/Befehl.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace ralivo {

TFormLocalIp::TFormLocalIp(Prompt& prompt, const QString& file, QWidget* parent)
    : Dialog(prompt, parent, QStringLiteral("TFormLocalIp")), m_file(file) {
    setWindowTitle(QStringLiteral("Anwender Lokale IP"));
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(QStringLiteral(
        "Bitte geben Sie hier die Lokale IP-Adresse ein, unter der der Anwender den Ralivo nutzt. Eine "
        "Angabe ist "
        "nur notwendig, wenn nicht die richtige Lokale IP automatisch ermittelt werden kann."));
    text->setWordWrap(true);
    layout->addWidget(text);
    auto* zeile = new QHBoxLayout;
    const QStringList werte = LokaleIp::lesen(file);
    for (int i = 0; i < 4; ++i) {
        if (i > 0)
            zeile->addWidget(new QLabel(QStringLiteral(".")));
        m_felder[i] = new QLineEdit;
        m_felder[i]->setObjectName(QStringLiteral("ip%1").arg(QChar(u'A' + i)));
        // A field of spaces only passes the validator but counts as empty once LokaleIp::speichern
        // trims it.
        m_felder[i]->setMaxLength(3);
        m_felder[i]->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9 ]{0,3}")), m_felder[i]));
        m_felder[i]->setMaximumWidth(60);
        // lesen returns an empty list when the file is missing, which leaves all four fields
        // blank.
        if (i < werte.size())
            m_felder[i]->setText(werte[i]);
        zeile->addWidget(m_felder[i]);
    }
    zeile->addStretch();
    layout->addLayout(zeile);
    auto* hinweis =
        new QLabel(QStringLiteral("Die IP-Adresse wird erst nach einem Neustart der Anwendung aktiv."));
    hinweis->setWordWrap(true);
    layout->addWidget(hinweis);
    m_loeschen = new QPushButton(QStringLiteral("IP-Adresse löschen"));
    m_loeschen->setObjectName(QStringLiteral("loeschen"));
    nebenKnopf(m_loeschen);
    // Deleting only applies while the file exists. The state is checked again after each delete
    // rather than simply switched off, so a failed remove keeps the button usable.
    m_loeschen->setEnabled(QFileInfo::exists(file));
    connect(m_loeschen, &QPushButton::clicked, this, alsBefehl(m_prompt, [this] {
                LokaleIp::loeschen(m_file);
                for (QLineEdit* f : m_felder)
                    f->clear();
                m_loeschen->setEnabled(QFileInfo::exists(m_file));
            }));
    layout->addWidget(m_loeschen);
    layout->addWidget(okAbbrechen());
    tabReihenfolge({m_felder[0], m_felder[1], m_felder[2], m_felder[3]});
}

bool TFormLocalIp::speichern() {
    QStringList teile;
    for (QLineEdit* f : m_felder)
        teile << f->text();
    const int leer = LokaleIp::speichern(m_prompt, m_file, teile);
    // Any empty part makes speichern return false, and focus goes back to the first field, not
    // necessarily to the empty one.
    if (leer >= 0) {
        m_felder[0]->setFocus();
        return false;
    }
    return true;
}

} // namespace ralivo
