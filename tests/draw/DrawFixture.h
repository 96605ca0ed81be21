#pragma once

#include "support/TestSupport.h"

#include <QString>
#include <vector>

namespace ralivo::test {

// Playing systems under ids the standard ones never use: round robin of 2, 4, 6 and 8
// (901…904), knockout of 2 … 64 (911…916, bye tables 911…916), a second knockout of 8
// (917) and a knockout of 8 without bye table (918).
inline constexpr int kRg4 = 902, kRg6 = 903, kKo4 = 912, kKo8 = 913, kKo16 = 914, kKo32 = 915, kKo8b = 917,
                     kKo8OhneFreilose = 918;
void systemeEinfuegen(Db& db);
// sp_id of match k in round r of system sy_id of kind typ.
inline int spielNr(int typ, int sy_id, int r, int k) {
    return typ * 100000000 + sy_id * 100000 + r * 1000 + k;
}
// Standard seed order of a knockout of size S: the seed at each position.
std::vector<int> setzliste(int s);

// Tournament 1 with class 1; competition 1 "Herren A" (singles, 20 entries amk_id 1…20 of
// registrations 1…20; registrations 4, 8, 12, 16, 20 absent) and competition 2 "Herren
// Doppel" (doubles, pairs 1…6 of registrations (1,2), (3,4) …). Tournament 2 with
// competition 3 "Jungen". Tables 1…3 in a layout of tournament 1, table 4 in another one.
void drawFixture(Db& db);

class DrawTest : public BackendTest {
  protected:
    void SetUp() override;

    // Rows as "a|b|c", for compact expectations.
    QStringList rows(const QString& sql, const Binds& binds = {});
    int syf(int al_id, int grnr = 1);
    // Positions of a field as amkd_id values.
    std::vector<int> belegung(int syf_id);
    void setzen(int syf_id, int posnr, int amkd_id);
    void ergebnis(int syf_id, int sp_id, int status = 4);
    // Match rows of a field: "sp_id:sp1-sp2/status/gsp/vsp", by sp_id.
    QStringList spiele(int syf_id);
};

} // namespace ralivo::test
