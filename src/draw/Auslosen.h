#pragma once

#include "draw/Platzierung.h"

#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <map>
#include <optional>

namespace ralivo {

class Db;
class Prompt;

// One automatic run: its seed, the placement groups for "&Auslosen &Rückgängig", and the
// rank of each participant in this run's seeding order.
struct AuslosungsLauf {
    quint32 seed = 0;
    Platzliste gruppen;
    std::map<int, int> gesetzt; // amkd_id -> rank
};

// "&Auslosen" and "&Auslosen Gruppe in KO": seeding, then automatic placement, each run in
// one transaction. Every random choice comes from one generator seeded once per run.
class Auslosen {
  public:
    Auslosen(Db& db, Prompt& prompt) : m_db(db), m_prompt(prompt) {}

    // Items of the dialog "Setzen nach Q-TTR": "Rangliste setzen" or "KO setzen"; the index
    // is the seeding choice.
    static QStringList setzenAuswahl(int sy_typ);
    // Items of "Setzen Gruppen 1." in "Gruppe - Platz 1 - KO setzen".
    static QStringList gruppenSiegerAuswahl();

    // Percent of the candidates placed; the caller shows it, nothing here waits for events.
    std::function<void(int)> fortschritt;

    // setzen: the item of "Rangliste setzen" (0…3) or "KO setzen" (0…5); raster 2 or 4
    // for knockout draws. Without a seed one is taken from the system; the run reports it.
    std::optional<AuslosungsLauf> auslosen(int al_id, int setzen, int raster,
                                           std::optional<quint32> seed = std::nullopt);
    // "Platz 1 nach Q-TTR" with nachWertung, else "Platz 1  nach Gruppe Nummerierung".
    std::optional<AuslosungsLauf> gruppeInKo(int al_id, bool nachWertung, int raster,
                                             std::optional<quint32> seed = std::nullopt);
    // Frees every position that was free before the run. False when refused.
    bool rueckgaengig(const Platzliste& gruppen);

    // The seed rule: the first free first-round partner of a bye-table position.
    static std::optional<int> setzPosition(const std::vector<int>& freilosTabelle,
                                           const std::vector<int>& belegung);
    std::vector<int> freilosTabelle(int sy_id);

  private:
    // The draw, when it may be drawn now; the refusal is shown otherwise.
    std::optional<DrawStand> zulaessig(Prompt& prompt, int al_id, bool nurKo);
    bool pruefeRaster(int raster);

    Db& m_db;
    Prompt& m_prompt;
};

} // namespace ralivo
