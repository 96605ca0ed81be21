#pragma once

#include "draw/DrawFixture.h"

#include "core/Clock.h"
#include "operation/Jobausfuehrung.h"
#include "operation/Spieldaten.h"

#include <QDateTime>
#include <vector>

namespace ralivo::test {

class FesteJobUhr : public Clock {
  public:
    QDateTime jetzt = QDateTime(QDate(2026, 5, 1), QTime(10, 30, 0));
    QDateTime now() const override { return jetzt; }
};

// Records what would go to the printer and the scoring server.
class ZettelProbe : public Schiedsrichterzettel {
  public:
    bool drucken(const Zettelauftrag& a) override {
        auftraege.push_back(a);
        return true;
    }
    std::vector<Zettelauftrag> auftraege;
};
class OnlineProbe : public OnlineMeldung {
  public:
    bool spielStart(const TSpiel& s) override {
        starts.push_back(s.erg_id);
        return gelingt;
    }
    bool spielZurueck(const TSpiel& s) override {
        zurueck.push_back(s.erg_id);
        return gelingt;
    }
    std::vector<int> starts, zurueck;
    bool gelingt = true;
};

// Tournament 1 with a round robin of four singles players (1…4) and one of four doubles
// pairs, both released and in operation without umpires; tables 1…3 in "Halle A".
// Workstations 1 and 2 active, 3 inactive.
class JobTest : public DrawTest {
  protected:
    void SetUp() override;

    int feld(int kn_id, int sy_id, const std::vector<int>& eintraege);
    int erg(int syf_id, int sp1, int sp2);
    int al(int syf_id);
    // A job row as outside tools write it; its id.
    int job(int user, int aktion, int erg_id, const QString& angelegt = "2026-05-01 10:30:00");
    JobDaten daten(int job_id);
    Jobausfuehrung ausfuehrung(int user = 1);
    // Match status, table, umpire; occupancy rows; pending jobs.
    QStringList stand();

    FesteJobUhr uhr;
    Spielliste liste;
    ZettelProbe zettel;
    OnlineProbe online;
    int m_rg = 0, m_dp = 0;
};

} // namespace ralivo::test
