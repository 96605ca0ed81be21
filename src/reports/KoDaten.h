#pragma once

#include "reports/KoGeometrie.h"

namespace ralivo {

class Db;

// What a bracket of a knockout draw or of a bare knockout system is drawn from. A missing object
// or one of the wrong kind throws BerichtFehler with its message.
class KoDaten {
  public:
    explicit KoDaten(Db& db) : m_db(db) {}

    struct Voreinstellung {
        KoEinstellungen einstellungen;
        KoOptionen optionen;
        QString titel; // competition text, or the bare system's name
    };

    // The draw's kohoehe, kobr and kosicht (a stored value outside its list takes the preview
    // preset) and turopt bits 0–4.
    Voreinstellung auslosung(int al_id);
    // The preview presets of a bare system.
    Voreinstellung system(int sy_id);

    // The draw's knockout field with its participants and results.
    KoEingabe feld(int al_id, const KoEinstellungen& e, const KoOptionen& o, const QString& datum);
    // A bare system: no names, only position numbers.
    KoEingabe ohneFeld(int sy_id, const KoEinstellungen& e, const QString& datum);

    // The participants standing on the positions of a field (typ 1 singles, else pairs); byes
    // and empty positions are left out.
    static std::map<int, KoTeilnehmer> positionen(Db& db, int syf_id, int typ);

    // turopt bits 0–4 as bracket options.
    static KoOptionen optionen(int turopt);

  private:
    struct Kopf {
        int sy_id = 0;
        int syf_id = 0;
        int typ = 1;
        QString turnier;
        QString konkurrenz;
        int kohoehe = 0, kobr = 0, kosicht = 0, turopt = 0;
    };
    Kopf kopf(int al_id);
    KoSystem koSystem(int sy_id);

    Db& m_db;
};

} // namespace ralivo
