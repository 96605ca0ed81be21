#pragma once

#include <QString>
#include <vector>

namespace ralivo {

class Db;

struct PositionsZeile {
    int stf_id = 0, posnr = 0, amkd_id = 0, sperre = 0, auswahl = 0;
    // "Name, Vorname" (pairs "… - …"), a bye as "-------Freilos------- ", empty when free.
    QString name, verein, gebiet, qttr;
    bool freilos = false;
};

// The start positions of one field with who stands there.
class Positionsliste {
  public:
    explicit Positionsliste(Db& db) : m_db(db) {}

    static const QString& freilosText();
    // "gesperrt" or "außer Konkurrenz"; empty while playing.
    static QString sperreText(int sperre);
    std::vector<PositionsZeile> liste(int syf_id);

  private:
    Db& m_db;
};

} // namespace ralivo
