/*
 * Checks that every list the program sorts by a name follows the German name rule, that the
 * engine's ORDER BY agrees with the in-memory nameLess, and that compareNames decides chosen
 * pairs. listen() describes each list as two callbacks: one stores a name under a given id, the
 * other reads the list back in the order the program delivers it. The first test runs every entry
 * in turn, clearing the shared tables and recreating region 1 before each one. It inserts the
 * shuffled names and expects exactly kDeutsch back.
 */
#include "centraldata/Anschriften.h"
#include "centraldata/CentralFixture.h"
#include "centraldata/Gebiete.h"
#include "centraldata/Spieler.h"
#include "centraldata/Vereine.h"
#include "core/NameOrder.h"
#include "db/Dialect.h"
#include "support/TestSupport.h"
#include "tournament/Klassen.h"
#include "tournament/Turniere.h"
#include "tournament/Turnierhallen.h"

#include <QRandomGenerator>
#include <algorithm>
#include <functional>

using namespace ralivo;
using namespace ralivo::test;

namespace {

// Written from the rule, pair by pair: ä = a, ö = o, ü = u, ß = ss, case ignored
// ("abt" between "Abel" and "Acker"); other accented letters go with their base letter
// ("Çelik" as "Celik"); texts that are equal under the rule put the plain letters first
// ("Muller" before "Müller", "Strauss" before "Strauß").
const QStringList kDeutsch = {"Abel",   "abt",    "Acker",      "Ärger",   "Becker", "Böhm",    "Bohne",
                              "Çelik",  "Koch",   "Köhler",     "Krämer",  "Krause", "Mueller", "Muller",
                              "Müller", "Straus", "Strausberg", "Strauss", "Strauß", "Zeller"};

// The same names in an order that is neither sorted nor reversed, always the same.
QStringList gemischt() {
    // Starts from the sorted list, so the result holds the same twenty names and differs only in
    // order.
    QStringList out = kDeutsch;
    // A fixed seed gives the same order on every run, so a failing order can be reproduced.
    std::shuffle(out.begin(), out.end(), QRandomGenerator(20240607));
    return out;
}

// Keeps the text before the first " - ", e.g. "Zentrum - Halle A" gives "Zentrum"; a text without
// the separator comes back whole.
QString vorStrich(const QString& text) {
    return text.section(QStringLiteral(" - "), 0, 0);
}

class NameOrderTest : public BackendTest {};
RALIVO_BACKENDS(NameOrderTest);

// A list of the program ordered by a name: how to store a name as row i, how to read the list.
struct NamensListe {
    // Label passed to SCOPED_TRACE, so a failure names the list that broke.
    const char* liste;
    // Receives the id chosen by the test (100 + position) and the name to store under it.
    std::function<void(Db&, int, const QString&)> einfuegen;
    std::function<QStringList(Db&, Prompt&)> lesen;
};

// Built once on first call and shared by every later call.
const std::vector<NamensListe>& listen() {
    static const std::vector<NamensListe> l = {
        {"players of a club",
         [](Db& db, int i, const QString& n) { zentral::spieler(db, i, 1, n, QStringLiteral("Eva"), {}); },
         [](Db& db, Prompt& p) {
             QStringList out;
             // All rows go into club 1 with the same first name, so only the surname can decide
             // the order.
             for (const SpielerZeile& z : Spieler(db, p).liste(1))
                 out << z.name;
             return out;
         }},
        {"first names of players with one name",
         [](Db& db, int i, const QString& n) { zentral::spieler(db, i, 1, QStringLiteral("Weber"), n, {}); },
         [](Db& db, Prompt& p) {
             QStringList out;
             // The surname is fixed to Weber here, so the first name alone decides the order.
             for (const SpielerZeile& z : Spieler(db, p).liste(1))
                 out << z.vorname;
             return out;
         }},
        {"clubs of a region",
         [](Db& db, int i, const QString& n) { zentral::verein(db, i, QString::number(i), n, 1); },
         [](Db& db, Prompt& p) {
             QStringList out;
             // Each club gets its own id as its number, so the numbers cannot decide the order.
             for (const VereinZeile& z : Vereine(db, p).SQLcode({1}))
                 out << z.verein;
             return out;
         }},
        {"organiser lookup",
         [](Db& db, int i, const QString& n) { zentral::verein(db, i, QString::number(i), n, 1); },
         [](Db& db, Prompt& p) {
             QStringList out;
             // The entry text carries more after the club name; vorStrich reduces it to the name.
             for (const VereinEintrag& v : Turniere(db, p).vereine())
                 out << vorStrich(v.vav);
             return out;
         }},
        {"regions",
         [](Db& db, int i, const QString& n) { zentral::gebiet(db, i + 1, n, QStringLiteral("X"), 0); },
         [](Db& db, Prompt& p) {
             QStringList out;
             // Regions are stored as i + 1 (101 to 120); the filter drops the fixed region 1 the
             // test recreates.
             for (const GebietDaten& g : Gebiete(db, p).alle())
                 if (g.g_id > 1)
                     out << g.gebiet;
             return out;
         }},
        {"addresses",
         [](Db& db, int i, const QString& n) { zentral::anschrift(db, i, n, QStringLiteral("Eva"), "Bonn"); },
         [](Db& db, Prompt& p) {
             QStringList out;
             for (const AnschriftZeile& a : Anschriften(db, p).liste())
                 out << a.daten.name;
             return out;
         }},
        {"handicap tournaments",
         [](Db& db, int i, const QString& n) {
             // Handicap tournaments are written directly with type 0.
             db.exec("INSERT INTO vg_turnier (vg_id, vg_bez, vg_typ) VALUES (:i, :n, 0)",
                     {{":i", i}, {":n", n}});
         },
         [](Db& db, Prompt& p) {
             QStringList out;
             for (const VorgabeturnierEintrag& v : Klassen(db, p).vorgabeturniere())
                 out << v.vg_bez;
             return out;
         }},
        {"hall layouts",
         [](Db& db, int i, const QString& n) {
             // Each hall gets one layout with the same id; the layout text starts with the hall's
             // name, which vorStrich keeps.
             db.exec("INSERT INTO zd_halle (ha_id, n_id, ha_lokal1, ha_lokal2) VALUES (:i, 0, :n, '')",
                     {{":i", i}, {":n", n}});
             db.exec("INSERT INTO zd_hallenaufbau (hab_id, ha_id, hab_bez) VALUES (:i, :i, 'A')",
                     {{":i", i}});
         },
         [](Db& db, Prompt& p) {
             QStringList out;
             for (const HallenaufbauEintrag& h : Turnierhallen(db, p).aufbauten())
                 out << vorStrich(h.text);
             return out;
         }},
    };
    return l;
}

} // namespace

TEST_P(NameOrderTest, EveryListOrderedByANameSortsTheGermanWay) {
    const QStringList namen = gemischt();
    for (const NamensListe& l : listen()) {
        SCOPED_TRACE(l.liste);
        // Clears every table any entry writes to, so rows from the previous list cannot mix into
        // the next one.
        for (const char* tabelle :
             {"spieler", "verein", "gebiet", "name", "vg_turnier", "zd_halle", "zd_hallenaufbau"})
            db().exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(tabelle));
        // Recreated after the clearing because clubs are placed in region 1.
        zentral::gebiet(db(), 1, "Westdeutschland", "WD", 0);
        for (int i = 0; i < namen.size(); ++i)
            l.einfuegen(db(), 100 + i, namen[i]);
        // Joining both lists shows the whole wrong order in one failure message.
        EXPECT_EQ(l.lesen(db(), prompt).join(" | "), kDeutsch.join(" | "));
    }
    // No list may have raised a message while it was filled or read.
    EXPECT_TRUE(prompt.empty());
}

// Random texts of letters the rule treats specially, case, blanks, hyphens and digits:
// the engine's ORDER BY and the program's own comparison (used where a list is sorted in
// memory) agree row for row, so SQLite and PostgreSQL agree with each other too.
TEST_P(NameOrderTest, EngineOrderEqualsTheProgramsOwnComparison) {
    // Letters the rule folds (umlauts, ß, accents), both cases, blank, hyphen, apostrophe and a
    // digit.
    static const QString zeichen = QStringLiteral("aAäÄbBoOöÖuUüÜsßSeéEcçC -'1");
    QRandomGenerator zufall(7);
    QStringList texte;
    for (int i = 0; i < 400; ++i) {
        QString t;
        // bounded(6) yields 0 to 5, so lengths run from 1 to 6.
        const int laenge = 1 + int(zufall.bounded(6));
        for (int k = 0; k < laenge; ++k)
            t += zeichen[int(zufall.bounded(zeichen.size()))];
        texte << t;
        // Ids rise with insertion order, which the tie-break below relies on.
        db().exec("INSERT INTO vg_turnier (vg_id, vg_bez, vg_typ) VALUES (:i, :n, 0)",
                  {{":i", i + 1}, {":n", t}});
    }
    QStringList sql;
    // vg_id breaks ties between texts the rule calls equal; stable_sort keeps equal texts in
    // insertion order, which is the same vg_id order.
    Query q = db().prepare("SELECT vg_bez FROM vg_turnier ORDER BY " + db().dialect().orderByName("vg_bez") +
                           ", vg_id");
    q.exec();
    while (q.next())
        sql << q.toString(0);
    // After sorting, both sides must match row for row.
    std::stable_sort(texte.begin(), texte.end(), nameLess);
    EXPECT_EQ(sql.join(" | "), texte.join(" | "));
}

TEST(NameOrder, PairsDecidedByTheRule) {
    struct Fall {
        const char* a;
        const char* b;
        int erwartet;
    };
    // erwartet is -1, 0 or 1, e.g. "strauss" against "STRAUSZ" is -1 because case is ignored and s
    // comes before z.
    const Fall faelle[] = {
        {"Ärger", "Becker", -1},    {"Abel", "Ärger", -1},    {"Köhler", "Koch", 1},
        {"Mueller", "Müller", -1},  {"Muller", "Müller", -1}, {"Strauß", "Strausberg", 1},
        {"strauss", "STRAUSZ", -1}, {"Müller", "Müller", 0},  {"", "a", -1},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::string(f.a) + " / " + f.b);
        EXPECT_EQ(compareNames(QString::fromUtf8(f.a), QString::fromUtf8(f.b)), f.erwartet);
        // Swapping the arguments must negate the result exactly, so compareNames returns only -1,
        // 0 or 1 here.
        EXPECT_EQ(compareNames(QString::fromUtf8(f.b), QString::fromUtf8(f.a)), -f.erwartet);
    }
}
