/*
 * A dialog for the payment status of booking rech_id. It prefills the booking date and the paid
 * sum from ambuchung. On OK it hands the entered values to Belege::statusSetzen.
 */
#include "tournament/ui/BuchungStatusDialog.h"

#include "core/Dates.h"
#include "core/Geld.h"
#include "db/Db.h"
#include "tournament/Belege.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace ralivo {

BuchungStatusDialog::BuchungStatusDialog(Db& db, Prompt& prompt, qint64 rech_id, QWidget* parent,
                                         const Clock& clock)
    : Dialog(prompt, parent), m_db(db), m_rech_id(rech_id) {
    setWindowTitle(QStringLiteral("Buchung ") + QString::number(rech_id) + QStringLiteral(" Status"));
    Query q = m_db.prepare(QStringLiteral("SELECT buchdatum, istsum FROM ambuchung WHERE rech_id = :r"));
    q.bind(QStringLiteral(":r"), rech_id).exec();
    int buchdatum = 0;
    QString ist;
    // Without a matching row, buchdatum stays 0 and the sum field starts empty.
    if (q.next()) {
        buchdatum = q.toInt(0);
        // A stored sum that Geld can read is shown in Geld's text form; otherwise the raw column
        // text is shown.
        const std::optional<Geld> g = Geld::gespeichert(q.toString(1));
        ist = g ? g->text() : q.toString(1);
    }
    // The clock is injected. When no booking date is stored, the field starts with today's date as
    // dd.MM.yyyy.
    const QDate heute = clock.now().date();
    m_tag = new QLineEdit(buchdatum > 0 ? Utils::datumAusKey(buchdatum)
                                        : heute.toString(QStringLiteral("dd.MM.yyyy")));
    m_tag->setObjectName(QStringLiteral("buchungstag"));
    m_summe = new QLineEdit(ist);
    m_summe->setObjectName(QStringLiteral("bezahlt"));
    m_summe->setMaxLength(8);
    m_nurGebucht = new QCheckBox(QStringLiteral("Status nur gebucht setzen"));
    m_nurGebucht->setObjectName(QStringLiteral("nurGebucht"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Buchungstag"), m_tag);
    form->addRow(QStringLiteral("Startgeld bezahlt (Summe):"), m_summe);
    form->addRow(m_nurGebucht);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(okAbbrechen());
    tabReihenfolge({m_tag, m_summe, m_nurGebucht});
}

bool BuchungStatusDialog::speichern() {
    QString tag = m_tag->text();
    // The date is validated and normalised only when the full payment status is being set. With
    // "nur gebucht" checked, the text goes to datumKey unchecked.
    if (!m_nurGebucht->isChecked() &&
        !Utils::datumNormalisieren(tag, QStringLiteral("Buchungstag"), m_prompt))
        return false;
    return Belege(m_db, m_prompt)
        .statusSetzen(m_rech_id, m_nurGebucht->isChecked(), m_summe->text(), Utils::datumKey(tag));
}

} // namespace ralivo
