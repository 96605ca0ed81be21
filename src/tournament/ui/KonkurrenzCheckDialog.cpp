/*
 * Runs the competition check of TeilnehmerListen over the whole database on demand and shows its
 * result in a read-only log. The constructor builds a bold heading, the log, a button that starts
 * the check and a close button that accepts the dialog. The start button reaches durchfuehren only
 * through alsBefehl with the dialog's prompt. Each run replaces the whole log; nothing from an
 * earlier run is kept.
 */
#include "tournament/ui/KonkurrenzCheckDialog.h"

#include "tournament/TeilnehmerListen.h"
#include "widgets/Befehl.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ralivo {

KonkurrenzCheckDialog::KonkurrenzCheckDialog(Db& db, Prompt& prompt, QWidget* parent)
    : Dialog(prompt, parent), m_db(db) {
    setWindowTitle(QStringLiteral("Teilnehmer - Konkurrenz Check"));
    auto* layout = new QVBoxLayout(this);
    auto* kopf = new QLabel(QStringLiteral("Protokoll Teilnehmer Konkurrenzcheck [IST] (SOLL)"));
    QFont f = kopf->font();
    f.setBold(true);
    kopf->setFont(f);
    layout->addWidget(kopf);
    m_protokoll = new QPlainTextEdit;
    m_protokoll->setObjectName(QStringLiteral("protokoll"));
    m_protokoll->setReadOnly(true);
    // Without wrapping each log line stays on one visual row and long lines scroll sideways.
    m_protokoll->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(m_protokoll, 1);
    auto* knoepfe = new QHBoxLayout;
    auto* los = new QPushButton(QStringLiteral("&Teilnehmer Konkurrenzcheck durchführen"));
    los->setObjectName(QStringLiteral("durchfuehren"));
    auto* schliessen = new QPushButton(QStringLiteral("&Schließen"));
    schliessen->setObjectName(QStringLiteral("schliessen"));
    knoepfe->addWidget(los);
    knoepfe->addStretch();
    knoepfe->addWidget(schliessen);
    layout->addLayout(knoepfe);
    connect(los, &QPushButton::clicked, this, alsBefehl(m_prompt, [this] { durchfuehren(); }));
    connect(schliessen, &QPushButton::clicked, this, &QDialog::accept);
    resize(760, 520);
}

void KonkurrenzCheckDialog::durchfuehren() {
    // Clearing first means that if konkurrenzCheck fails, the old run's lines are already gone
    // rather than left looking current.
    m_protokoll->clear();
    QStringList zeilen;
    // Each result contributes its own text line, followed by its meldungen, in the order the check
    // returns them.
    for (const CheckZeile& z : TeilnehmerListen::konkurrenzCheck(m_db)) {
        zeilen << z.text;
        zeilen << z.meldungen;
    }
    m_protokoll->setPlainText(zeilen.join(QLatin1Char('\n')));
}

} // namespace ralivo
