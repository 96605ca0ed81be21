/*
 * Edits the online result-entry login of one table and whether that entry is on. bearbeiten reads
 * user and password from the table's single ti_srz_user value through Tische::zugangLesen, fills
 * the fields, ticks the box and runs modally. speichern passes ts_id, flag and both fields to
 * Tische::online and keeps the outcome, which bearbeiten returns.
 */
#include "centraldata/ui/TischOnlineDialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace ralivo {

TischOnlineDialog::TischOnlineDialog(Db& db, Prompt& prompt, QWidget* parent)
    : Dialog(prompt, parent), m_tische(db, prompt) {
    setWindowTitle(QStringLiteral("Tisch - Ergebniseingabe Online"));
    m_user = new QLineEdit;
    m_user->setObjectName(QStringLiteral("user"));
    m_passwd = new QLineEdit;
    m_passwd->setObjectName(QStringLiteral("passwd"));
    m_passwd->setEchoMode(QLineEdit::Password);
    // Both fields are capped at Tische::kZugangLaenge characters.
    for (QLineEdit* e : {m_user, m_passwd})
        e->setMaxLength(Tische::kZugangLaenge);
    m_aktiv = new QCheckBox(QStringLiteral("Ergebniseingabe (Schiedsrichterzettel) Online &aktivieren"));
    m_aktiv->setObjectName(QStringLiteral("ti_srz"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Benutzer:"), m_user);
    form->addRow(QStringLiteral("&Passwort:"), m_passwd);
    form->addRow(m_aktiv);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(okAbbrechen());
    tabReihenfolge({m_user, m_passwd, m_aktiv});
}

bool TischOnlineDialog::bearbeiten(const TischDaten& t) {
    m_ts_id = t.ts_id;
    // Reset so that Cancel returns false even after an earlier successful run.
    m_gespeichert = false;
    const Tischzugang z = Tische::zugangLesen(t.ti_srz_user);
    m_user->setText(z.user);
    m_passwd->setText(z.passwd);
    // Only a ti_srz of exactly 1 ticks the box; any other value shows it as off.
    m_aktiv->setChecked(t.ti_srz == 1);
    exec();
    return m_gespeichert;
}

bool TischOnlineDialog::speichern() {
    // The flag and both credentials are written in one call; the result stays in m_gespeichert for
    // bearbeiten to return after exec.
    m_gespeichert =
        m_tische.online(m_ts_id, m_aktiv->isChecked(), Tischzugang{m_user->text(), m_passwd->text()});
    return m_gespeichert;
}

} // namespace ralivo
