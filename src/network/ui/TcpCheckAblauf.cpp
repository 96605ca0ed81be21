/*
 * Drives one reachability check from the user's side. starten shows the waiting window and runs
 * ClientCheck, whose fertig signal leads to geprueft. geprueft either ends at once or opens the
 * tick list, whose result deactivates the ticked workstations; beenden hides the waiting window
 * and emits fertig once per run.
 */
#include "network/ui/TcpCheckAblauf.h"

#include "network/ui/TFormTCPCheck.h"
#include "network/ui/TFormWarten.h"
#include "widgets/Befehl.h"

#include <QApplication>

namespace ralivo {

TcpCheckAblauf::TcpCheckAblauf(Db& db, Prompt& prompt, Erreichbarkeit& erreichbarkeit, QWidget* fenster)
    : QObject(fenster), m_db(db), m_prompt(prompt), m_fenster(fenster), m_check(db, erreichbarkeit),
      m_warten(new TFormWarten(fenster)) {
    connect(&m_check, &ClientCheck::fertig, this,
            alsBefehl(
                m_prompt, [this](const QList<Unerreichbar>& u) { geprueft(u); }, [this] { beenden(); }));
}

TcpCheckAblauf::~TcpCheckAblauf() {
    delete m_dialog;
    delete m_warten;
}

void TcpCheckAblauf::starten(int ownUserId) {
    if (m_laeuft)
        return;
    m_laeuft = true;
    m_warten->show();
    m_warten->raise();
    // If running the check fails, the run ends at once, so m_laeuft is cleared and fertig still
    // comes.
    if (!befehl(m_prompt, [&] { m_check.TCP_ClientCheck(ownUserId); }))
        beenden();
}

void TcpCheckAblauf::geprueft(const QList<Unerreichbar>& unerreichbar) {
    m_warten->hide();
    if (unerreichbar.isEmpty()) {
        beenden();
        return;
    }
    // Above a modal window that started the check (the "Test" of the server dialog).
    QWidget* oben = QApplication::activeModalWidget();
    // WA_DeleteOnClose deletes the dialog once it closes. m_dialog is a QPointer that turns null
    // then, which the finished handler and the destructor both allow for.
    m_dialog = new TFormTCPCheck(unerreichbar, oben ? oben : m_fenster);
    m_dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_dialog, &QDialog::finished, this,
            alsBefehl(
                m_prompt,
                [this](int ergebnis) {
                    const QList<Unerreichbar> ticks = ergebnis == QDialog::Accepted && m_dialog
                                                          ? m_dialog->ausgewaehlt()
                                                          : QList<Unerreichbar>{};
                    for (const Unerreichbar& u : ticks)
                        Deaktivierung::deaktivieren(m_db, m_prompt, u.user_id, u.ip);
                    beenden();
                },
                [this] { beenden(); }));
    m_dialog->open();
    emit dialogOffen(m_dialog);
}

void TcpCheckAblauf::beenden() {
    m_warten->hide();
    // The window is hidden even when no run is active, while fertig is emitted only on the first
    // call of a run.
    if (!m_laeuft)
        return;
    m_laeuft = false;
    emit fertig();
}

} // namespace ralivo
