#include "network/ui/TFormTCPServer.h"

#include "db/Db.h"
#include "network/TcpKonfiguration.h"
#include "widgets/Befehl.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace ralivo {

// Edits the shared start port and the own server flag. The constructor loads both from the own
// qz_user row, and saving passes them to TcpKonfiguration::uebernehmen, which writes the rows and
// starts or stops the server.
TFormTCPServer::TFormTCPServer(Db& db, Prompt& prompt, TcpServer& server, int user_id, const QString& ip,
                               std::function<void()> test, QWidget* parent)
    : Dialog(prompt, parent, QStringLiteral("TFormTCPServer")), m_db(db), m_server(server), m_userId(user_id),
      m_ip(ip) {
    setWindowTitle(QStringLiteral("TCP Server Konfiguration"));
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(QStringLiteral(
        "Start Portnr. (Die Portnr. dess TCP Server bildet sich Portnr. + ID des Anwender) Default: 51120"));
    text->setWordWrap(true);
    layout->addWidget(text);
    m_port = new QSpinBox;
    m_port->setObjectName(QStringLiteral("port"));
    m_port->setRange(TcpKonfiguration::kPortVon, TcpKonfiguration::kPortBis);
    // Changed with the arrows only.
    m_port->findChild<QLineEdit*>()->setReadOnly(true);
    layout->addWidget(m_port);
    m_aktiviert = new QCheckBox(QStringLiteral("TCP Server aktiviert"));
    m_aktiviert->setObjectName(QStringLiteral("aktiviert"));
    layout->addWidget(m_aktiviert);
    m_test = new QPushButton(QStringLiteral("Test"));
    m_test->setObjectName(QStringLiteral("test"));
    nebenKnopf(m_test);
    // test may be empty; the click then does nothing.
    connect(m_test, &QPushButton::clicked, this, alsBefehl(m_prompt, [test] {
                if (test)
                    test();
            }));
    layout->addWidget(m_test);
    layout->addWidget(okAbbrechen());

    Query q = m_db.prepare(QStringLiteral("SELECT tcp_port, tcp_server FROM qz_user WHERE user_id = :u"));
    q.bind(QStringLiteral(":u"), user_id).exec();
    const bool da = q.next();
    // A missing row or a tcp_port of 0 or less shows 51120; a stored 51200, for example, is shown
    // as it is.
    m_port->setValue(da && q.toInt(0) > 0 ? q.toInt(0) : TcpKonfiguration::kPortVon);
    // Only a stored 1 ticks the box, and a missing row leaves it unticked.
    m_aktiviert->setChecked(da && q.toInt(1) == 1);
}

bool TFormTCPServer::speichern() {
    // uebernehmen returns false only for a port outside 51120–60000, which the spin box range
    // already rules out.
    return TcpKonfiguration::uebernehmen(m_db, m_prompt, m_server, m_userId, m_ip, m_port->value(),
                                         m_aktiviert->isChecked());
}

} // namespace ralivo
