#pragma once

#include "widgets/Dialog.h"

#include <functional>

class QCheckBox;
class QPushButton;
class QSpinBox;

namespace ralivo {

class Db;
class TcpServer;

// "TCP Server Konfiguration": the start port every workstation shares and whether the own
// server runs. "Test" runs the reachability check.
class TFormTCPServer : public Dialog {
    Q_OBJECT
  public:
    TFormTCPServer(Db& db, Prompt& prompt, TcpServer& server, int user_id, const QString& ip,
                   std::function<void()> test, QWidget* parent = nullptr);

    QSpinBox* port() const { return m_port; }
    QCheckBox* aktiviert() const { return m_aktiviert; }
    QPushButton* testKnopf() const { return m_test; }

  protected:
    bool speichern() override;

  private:
    Db& m_db;
    TcpServer& m_server;
    int m_userId;
    QString m_ip;
    QSpinBox* m_port;
    QCheckBox* m_aktiviert;
    QPushButton* m_test;
};

} // namespace ralivo
