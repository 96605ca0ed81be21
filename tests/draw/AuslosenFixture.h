#pragma once

#include "DrawFixture.h"

#include <QString>
#include <utility>
#include <vector>

namespace ralivo::test {

// Draws of competition 3 ("Jungen", tournament 2), whose entries each test makes itself.
class AuslosenTest : public DrawTest {
  protected:
    // A present singles entry (amk_id = am_id = sl_id, counting from 101) of a club with
    // criterion values by level; the name sorts by creation.
    int eintrag(int v_id, const QString& qttr = {},
                const std::vector<std::pair<int, QString>>& kriterien = {});
    // A round-robin draw with groups of these sizes (systems of the size rounded up to even).
    int rgDraw(const std::vector<int>& groessen, int kn_id = 3);
    // A knockout draw for alanz participants on the given system.
    int koDraw(int alanz, int sy_id, int kn_id = 3);
    // amkd_id per position of a group.
    std::vector<int> gruppe(int al_id, int grnr) { return belegung(syf(al_id, grnr)); }
    // Group number in which amkd_id stands, 0 for none.
    int gruppeVon(int al_id, int amkd_id);
    QStringList dump();

  private:
    int m_naechster = 101;
};

} // namespace ralivo::test
