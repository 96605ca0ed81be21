#pragma once

#include "core/AppPaths.h"
#include "operation/Jobausfuehrung.h"

#include <QString>

namespace ralivo {

class Db;
class Prompt;
struct Dokument;

// Where the slips printed at the start of a match go: a printer, or a folder of PDF files.
class SrZettelZiel {
  public:
    virtual ~SrZettelZiel() = default;
    virtual bool ausgeben(const Dokument& dokument, int erg_id) = 0;
};

// DIR/SRZ_<erg_id>.pdf; an existing file is replaced.
class SrZettelOrdner : public SrZettelZiel {
  public:
    explicit SrZettelOrdner(QString ordner) : m_ordner(std::move(ordner)) {}
    bool ausgeben(const Dokument& dokument, int erg_id) override;

  private:
    QString m_ordner;
};

// The slip of a started match: choice "Spiel" with the draw's srzopt and srzdr, no window. Runs
// after the start has committed; when nothing can be printed it says so and the start stays.
class SrZettelDrucker : public Schiedsrichterzettel {
  public:
    SrZettelDrucker(Db& db, Prompt& prompt, SrZettelZiel& ziel) : m_db(db), m_prompt(prompt), m_ziel(ziel) {}
    bool drucken(const Zettelauftrag& auftrag) override;

  private:
    Db& m_db;
    Prompt& m_prompt;
    SrZettelZiel& m_ziel;
};

// The slip printer of this user: rlv_printer.ini in the per-user data folder, section
// "PRINTER", key "SRZ". The file exists only while a specific printer is chosen.
namespace SrDruckerDatei {
QString pfad(const AppPaths& pfade);
// The stored printer name; empty without the file.
QString lesen(const AppPaths& pfade);
bool schreiben(const AppPaths& pfade, const QString& drucker);
bool loeschen(const AppPaths& pfade);
// The position of the stored printer among the installed ones, -1 for none or one that is gone.
int index(const AppPaths& pfade, const QStringList& installiert);
} // namespace SrDruckerDatei

} // namespace ralivo
