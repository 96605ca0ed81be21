/*
 * Builds a synthetic population in four tables. erzeugen checks the counts, opens one write scope
 * and reserves a first key for each table. A Lauf, seeded from the order, then runs its steps in a
 * fixed order: gebiete builds the tree and marks the leaves, vereine puts clubs only into leaves
 * and plans their addresses and player weights, anschriften writes those addresses, and spieler
 * spreads players over the clubs by weight. Each step writes through its own BulkInserter and
 * records its count in the result, which is returned after the commit.
 */
#include "centraldata/Generator.h"

#include "centraldata/GeneratorNamen.h"
#include "core/Prompt.h"
#include "core/Random.h"
#include "db/BulkInserter.h"
#include "db/Db.h"
#include "db/Dialect.h"
#include "db/TDM.h"
#include "db/WriteScope.h"

#include <QDate>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <array>
#include <limits>
#include <stdexcept>
#include <tuple>
#include <unordered_set>
#include <vector>

namespace ralivo {

namespace {

using namespace generator_namen;

// The name tables hold UTF-8 text with umlauts, so each entry goes through this conversion rather
// than a Latin-1 one.
QString u8(const char* s) {
    return QString::fromUtf8(s);
}

// Letters an e-mail address takes.
QString mailTeil(const QString& s) {
    // The text is lowercased first, so only the small letters need replacing: "Schäfer" gives
    // "schaefer" and "René" gives "rene". Other non-ASCII letters pass through unchanged.
    QString t = s.toLower();
    t.replace(QStringLiteral("ä"), QStringLiteral("ae"));
    t.replace(QStringLiteral("ö"), QStringLiteral("oe"));
    t.replace(QStringLiteral("ü"), QStringLiteral("ue"));
    t.replace(QStringLiteral("ß"), QStringLiteral("ss"));
    t.replace(QStringLiteral("é"), QStringLiteral("e"));
    t.remove(QLatin1Char(' '));
    return t;
}

// ---- The population ----

struct Gebiet {
    // One generated region: its key, its depth (0 for the top of the generated tree) and whether
    // it is a leaf. blatt is cleared once a child is added, and vereine places clubs only in
    // leaves.
    int g_id;
    int ebene;
    bool blatt = true;
};

// Appends " 2", " 3", … until the name is not in vergeben, then records the result. With "Kreis
// Köln" and "Kreis Köln 2" taken, the result is "Kreis Köln 3".
QString eindeutig(const QString& name, QSet<QString>& vergeben) {
    QString n = name;
    for (int i = 2; vergeben.contains(n); ++i)
        n = name + QLatin1Char(' ') + QString::number(i);
    vergeben.insert(n);
    return n;
}

// Prefix, a dash and the first three letters upper-cased: ("V", "Rheinland") gives "V-RHE". An
// empty wort gives only the prefix. The results need not be unique.
QString abkuerzung(const char* vorsatz, const QString& wort) {
    QString k = QString::fromLatin1(vorsatz);
    if (!wort.isEmpty())
        k += QLatin1Char('-') + wort.left(3).toUpper();
    return k;
}

// First key of each table for this run. erzeugen overwrites all four values, and each step numbers
// its rows consecutively from there.
struct Schluessel {
    int gebiet = 1, verein = 1, name = 1, spieler = 1;
};

// One address row, planned with its club and written by its own step.
struct AnschriftZeile {
    // Assigned when the address is planned, so the club row can refer to it before the address row
    // is written.
    int n_id;
    QString name, vorname, strasse, plz, ort, tel, handy, email, bank, blz, konto;
};

// One run of the generator: the random source, the keys and what earlier steps
// produced for later ones. Each step writes one table.
class Lauf {
  public:
    // m_a is held by reference and must outlive the run. The random source is seeded from the
    // order, so a seed repeats its draws as long as they happen in the same order.
    Lauf(Db& db, const GeneratorAuftrag& a, const Schluessel& k) : m_db(db), m_a(a), m_k(k), m_z(a.seed) {}

    // Regions: a tree with four children per node, breadth first, so that 60 regions
    // make four levels. Its top hangs below region 1 when that exists already.
    void gebiete() {
        if (m_a.gebiete == 0)
            return;
        // Names that are already stored go into the set, so eindeutig avoids them too.
        QSet<QString> namen;
        {
            Query q = m_db.prepare(QStringLiteral("SELECT gebiet FROM gebiet"));
            q.exec();
            while (q.next())
                namen.insert(q.toString(0));
        }
        // Checked before inserting, so the check sees only rows that existed before this run.
        const bool region1 = m_db.scalar(QStringLiteral("SELECT 1 FROM gebiet WHERE g_id = 1")).isValid();
        BulkInserter st(m_db, QStringLiteral("gebiet"), {"g_id", "gebiet", "abkz", "gu_id"});
        constexpr int kKinder = 4;
        for (int k = 0; k < m_a.gebiete; ++k) {
            // The parent index is (k-1)/4: k 1-4 hang below 0 and k 5-8 below 1. A parent always
            // has a smaller index, so m_gebiete already holds it. With 60 regions the levels are 0
            // (k 0), 1 (k 1-4), 2 (k 5-20) and 3 (k 21-59).
            const int eltern = k == 0 ? -1 : (k - 1) / kKinder;
            const int ebene = k == 0 ? 0 : m_gebiete[eltern].ebene + 1;
            if (eltern >= 0)
                m_gebiete[eltern].blatt = false;
            QString name, abkz;
            if (ebene == 0) {
                name = eindeutig(QStringLiteral("Tischtennis-Bund"), namen);
                abkz = QStringLiteral("TTB");
            } else if (ebene == 1) {
                const QString land = u8(m_z.pick(kLandschaften));
                name = eindeutig(QStringLiteral("Verband ") + land, namen);
                abkz = abkuerzung("V", land);
            } else {
                const QString ort = u8(m_z.pick(kOrte).name);
                name = eindeutig((ebene == 2 ? QStringLiteral("Bezirk ") : QStringLiteral("Kreis ")) + ort,
                                 namen);
                abkz = abkuerzung(ebene == 2 ? "BZ" : "KR", ort);
            }
            const int g_id = m_k.gebiet + k;
            // A child points at its parent's key. The top of the tree points at region 1 when that
            // existed before the run, and at 0 otherwise.
            const int gu_id = eltern >= 0 ? m_gebiete[eltern].g_id : (region1 ? 1 : 0);
            st.add(g_id, name, abkz, gu_id);
            m_gebiete.push_back({g_id, ebene});
        }
        st.finish();
        m_erg.gebiete = m_a.gebiete;
    }

    // Clubs in the lowest regions, each with a contact address; some with an invoice
    // address. The addresses are planned here and written by anschriften().
    void vereine() {
        // erzeugen refuses clubs without regions, and a tree of a single region has that region as
        // its leaf. So the list is not empty whenever the loop below runs.
        std::vector<int> blaetter;
        for (const Gebiet& g : m_gebiete)
            if (g.blatt)
                blaetter.push_back(g.g_id);
        BulkInserter st(m_db, QStringLiteral("verein"),
                        {"v_id", "vnr", "verein", "verein_lg", "g_id", "n_id", "rg_id"});
        QSet<QString> vereinsnamen; // per region: "g_id|name"
        for (int i = 0; i < m_a.vereine; ++i) {
            const int v_id = m_k.verein + i;
            const int g_id = blaetter[static_cast<size_t>(m_z.below(static_cast<int>(blaetter.size())))];
            const Ort& ort = m_z.pick(kOrte);
            const Vereinsart& art = m_z.pick(kVereinsarten);
            // The addition appears in both the short and the long name.
            const QString zusatz = m_z.percent(25) ? QLatin1Char(' ') + u8(m_z.pick(kZusaetze)) : QString();
            QString nummer;
            const QString basis = QString::fromLatin1(art.kurz) + zusatz + QLatin1Char(' ') + u8(ort.name);
            // The duplicate check of the club window allows one name per region.
            for (int n = 2; vereinsnamen.contains(QString::number(g_id) + QLatin1Char('|') + basis + nummer);
                 ++n)
                nummer = QLatin1Char(' ') + QString::number(n);
            // Only names from this run are compared. A second "TSV Köln" in the same region
            // becomes "TSV Köln 2", and the long name carries the same number.
            const QString verein = basis + nummer;
            vereinsnamen.insert(QString::number(g_id) + QLatin1Char('|') + verein);
            const QString lang =
                u8(art.lang) + zusatz + QLatin1Char(' ') + u8(ort.name) + nummer + QStringLiteral(" e.V.");
            const int kontakt = anschrift(ort, false);
            // Clubs without an invoice address store 0 as rg_id. Each anschrift call only plans a
            // row and returns its key.
            const int rechnung = m_z.percent(30) ? anschrift(ort, true) : 0;
            // The club number is 100000 plus the key, so v_id 42 gives "100042".
            st.add(v_id, QString::number(100000 + v_id), verein, lang, g_id, kontakt, rechnung);
            // m_vereine and m_gewichte grow in step, so index i in both refers to the same club;
            // spieler relies on this.
            m_vereine.push_back(v_id);
            m_gewichte.push_back(m_z.between(20, 120));
        }
        st.finish();
        m_erg.vereine = m_a.vereine;
    }

    // Must run after vereine, whose rows already refer to these keys. The direct telephone and
    // both fax columns are stored empty.
    void anschriften() {
        BulkInserter st(m_db, QStringLiteral("name"),
                        {"n_id", "name", "vorname", "strasse", "plz", "ort", "telpr", "teldi", "handy", "fax",
                         "faxdi", "email", "bank", "blz", "konto"});
        const QString leer = QStringLiteral("");
        for (const AnschriftZeile& n : m_anschriften)
            st.add(n.n_id, n.name, n.vorname, n.strasse, n.plz, n.ort, n.tel, leer, n.handy, leer, leer,
                   n.email, n.bank, n.blz, n.konto);
        st.finish();
        m_erg.anschriften = static_cast<int>(m_anschriften.size());
    }

    // Players: name, first name and birth date never repeat inside a club; clubs get
    // players in proportion to their weights.
    void spieler() {
        if (m_a.spieler == 0)
            return;
        // Running sums of the weights: weights 20, 50 and 30 give 20, 70 and 100, with s = 100.
        std::vector<long long> summe(m_gewichte.size());
        long long s = 0;
        for (size_t i = 0; i < m_gewichte.size(); ++i)
            summe[i] = s += m_gewichte[i];
        std::unordered_set<quint64> vergeben;
        vergeben.reserve(static_cast<size_t>(m_a.spieler) * 2);
        BulkInserter st(m_db, QStringLiteral("spieler"),
                        {"sl_id", "name", "vorname", "gebdatum", "spielnr", "cl_intnr", "qttr", "ges_id",
                         "v_id", "turlz"});
        const QDate tag0(1940, 1, 1);
        // About 28 000 days, which fits in the 17 low bits of the uniqueness key below.
        const int tage = static_cast<int>(tag0.daysTo(QDate(2016, 12, 31)));
        const QString leer = QStringLiteral("");
        const std::vector<QString> nachnamen = texte(kNachnamen), maenner = texte(kVornamenM),
                                   frauen = texte(kVornamenW);
        for (int i = 0; i < m_a.spieler; ++i) {
            const int sl_id = m_k.spieler + i;
            // The draw is scaled to [0, s), and upper_bound picks the first club whose running sum
            // exceeds r. With sums 20, 70, 100: r 19 picks club 0, r 20 picks club 1 and r 99
            // picks club 2.
            const long long r = (static_cast<long long>(m_z.below(1 << 30)) * s) >> 30;
            const size_t v =
                static_cast<size_t>(std::upper_bound(summe.begin(), summe.end(), r) - summe.begin());
            const int weiblich = m_z.percent(30) ? 1 : 0;
            const int nn = m_z.below(static_cast<int>(kNachnamen.size()));
            const int vn = m_z.below(weiblich ? static_cast<int>(kVornamenW.size())
                                              : static_cast<int>(kVornamenM.size()));
            int tag = 0;
            for (;;) {
                // Days 1-28 only: every such date is valid whatever the year.
                tag = m_z.below(tage);
                const QDate d = tag0.addDays(tag);
                if (d.day() > 28)
                    continue;
                // The day sits in bits 0-16, the first name in bits 17-27, the surname in 28-38,
                // the sex in bit 39 and the club from bit 40. The sex bit is needed because the
                // same vn means a different name in each table. A collision only redraws the day.
                const quint64 schluessel = (static_cast<quint64>(v) << 40) |
                                           (static_cast<quint64>(weiblich) << 39) |
                                           (static_cast<quint64>(nn) << 28) |
                                           (static_cast<quint64>(vn) << 17) | static_cast<quint64>(tag);
                if (vergeben.insert(schluessel).second)
                    break;
            }
            // Ratings from 600 to 2400, most around 1500.
            const int qttr = std::clamp(
                600 + (m_z.below(901) + m_z.below(901) + m_z.below(901) + m_z.below(901)) / 2, 600, 2400);
            // sl_id 7 gives player number "1000007" and "NU2000007". The sex flag is stored as
            // ges_id.
            st.add(sl_id, nachnamen[nn], weiblich ? frauen[vn] : maenner[vn],
                   tag0.addDays(tag).toString(QStringLiteral("dd.MM.yyyy")), QString::number(1000000 + sl_id),
                   QStringLiteral("NU") + QString::number(2000000 + sl_id), QString::number(qttr), weiblich,
                   m_vereine[v], leer);
        }
        st.finish();
        m_erg.spieler = m_a.spieler;
    }

    const GeneratorErgebnis& ergebnis() const { return m_erg; }

  private:
    template <typename A> static std::vector<QString> texte(const A& a) {
        std::vector<QString> out;
        for (const char* t : a)
            out.push_back(u8(t));
        return out;
    }

    // Plans an address without writing it. Keys are m_k.name plus the count planned so far, so
    // they run without gaps.
    int anschrift(const Ort& ort, bool bank) {
        AnschriftZeile n;
        const bool weiblich = m_z.percent(35);
        n.name = u8(m_z.pick(kNachnamen));
        n.vorname = u8(weiblich ? m_z.pick(kVornamenW) : m_z.pick(kVornamenM));
        n.strasse = u8(m_z.pick(kStrassen)) + QLatin1Char(' ') + QString::number(m_z.between(1, 120));
        // The postcode gets 0 to 7 added and is padded to five digits: Jena 7743 plus 3 gives
        // "07746".
        n.plz = QString::number(ort.plz + m_z.below(8)).rightJustified(5, QLatin1Char('0'));
        n.ort = u8(ort.name);
        n.tel = QString::fromLatin1(ort.vorwahl) + QLatin1Char('/') + m_z.digits(6);
        n.handy =
            QStringLiteral("01") + QString::number(m_z.between(51, 79)) + QLatin1Char('/') + m_z.digits(7);
        // For example, "Jürgen" and "Weiß" give "juergen.weiss".
        n.email = mailTeil(n.vorname) + QLatin1Char('.') + mailTeil(n.name) + QLatin1Char('@') +
                  u8(m_z.pick(kMaildienste));
        if (bank) {
            n.bank = QStringLiteral("Sparkasse ") + n.ort;
            n.blz = QStringLiteral("WELADED1") + m_z.digits(3);
            n.konto = QStringLiteral("DE") + m_z.digits(20);
        }
        n.n_id = m_k.name + static_cast<int>(m_anschriften.size());
        m_anschriften.push_back(std::move(n));
        return m_anschriften.back().n_id;
    }

    Db& m_db;
    const GeneratorAuftrag& m_a;
    Schluessel m_k;
    Random m_z;
    GeneratorErgebnis m_erg;
    std::vector<Gebiet> m_gebiete;
    std::vector<int> m_vereine;
    std::vector<int> m_gewichte; // players per club vary
    std::vector<AnschriftZeile> m_anschriften;
};

} // namespace

// The counts are checked before the database is touched. When a table lacks room, the function
// returns without committing.
std::optional<GeneratorErgebnis> Generator::erzeugen(const GeneratorAuftrag& a) {
    if (a.gebiete < 0 || a.vereine < 0 || a.spieler < 0)
        throw std::invalid_argument("negative Anzahl");
    if (a.vereine > 0 && a.gebiete == 0)
        throw std::invalid_argument("Vereine ohne Gebiet");
    if (a.spieler > 0 && a.vereine == 0)
        throw std::invalid_argument("Spieler ohne Verein");

    WriteScope tx(m_db, m_prompt);
    TDM tdm(tx);

    // First keys; the ceiling is lowered by the number of rows, so that the last row
    // still fits. Regions have no ceiling of their own.
    auto ersterSchluessel = [&tdm](const char* tabelle, const char* spalte, int decke, int anzahl) {
        // A table that gets no rows is not queried. For the others the ceiling is lowered: 100
        // clubs under 9999 allow at most 9900 as the first key, so the last key, 9999, still fits.
        return anzahl == 0 ? std::optional<int>(1)
                           : tdm.max_ID_table(QString::fromLatin1(tabelle), QString::fromLatin1(spalte),
                                              decke - anzahl + 1);
    };
    const int anschriftenMax = a.vereine * 2; // upper bound: contact + invoice address
    Schluessel k;
    // The first table without room ends the run before any row is written.
    for (auto [ziel, tabelle, spalte, decke, anzahl] :
         {std::tuple{&k.gebiet, "gebiet", "g_id", std::numeric_limits<int>::max(), a.gebiete},
          std::tuple{&k.verein, "verein", "v_id", 9999, a.vereine},
          std::tuple{&k.name, "name", "n_id", 99999, anschriftenMax},
          std::tuple{&k.spieler, "spieler", "sl_id", 999999, a.spieler}}) {
        const std::optional<int> erster = ersterSchluessel(tabelle, spalte, decke, anzahl);
        if (!erster)
            return std::nullopt;
        *ziel = *erster;
    }

    // vereine needs the leaves from gebiete, anschriften needs the addresses planned by vereine,
    // and spieler needs the clubs and their weights.
    Lauf lauf(m_db, a, k);
    lauf.gebiete();
    lauf.vereine();
    lauf.anschriften();
    lauf.spieler();
    tx.commit();
    return lauf.ergebnis();
}

} // namespace ralivo
