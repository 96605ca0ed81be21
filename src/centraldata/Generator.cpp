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
#include <random>
#include <stdexcept>
#include <unordered_set>
#include <vector>

namespace ralivo {

namespace {

using namespace generator_namen;

QString u8(const char* s) {
    return QString::fromUtf8(s);
}

// Letters an e-mail address takes.
QString mailTeil(const QString& s) {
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
    int g_id;
    int ebene;
    bool blatt = true;
};

QString eindeutig(const QString& name, QSet<QString>& vergeben) {
    QString n = name;
    for (int i = 2; vergeben.contains(n); ++i)
        n = name + QLatin1Char(' ') + QString::number(i);
    vergeben.insert(n);
    return n;
}

QString abkuerzung(const char* vorsatz, const QString& wort) {
    QString k = QString::fromLatin1(vorsatz);
    if (!wort.isEmpty())
        k += QLatin1Char('-') + wort.left(3).toUpper();
    return k;
}

} // namespace

std::optional<GeneratorErgebnis> Generator::erzeugen(const GeneratorAuftrag& a) {
    if (a.gebiete < 0 || a.vereine < 0 || a.spieler < 0)
        throw std::invalid_argument("negative Anzahl");
    if (a.vereine > 0 && a.gebiete == 0)
        throw std::invalid_argument("Vereine ohne Gebiet");
    if (a.spieler > 0 && a.vereine == 0)
        throw std::invalid_argument("Spieler ohne Verein");

    Random z(a.seed);
    GeneratorErgebnis erg;
    WriteScope tx(m_db, m_prompt);
    TDM tdm(tx);

    // First keys; the ceiling is lowered by the number of rows, so that the last row
    // still fits. Regions have no ceiling of their own.
    auto ersterSchluessel = [&tdm](const char* tabelle, const char* spalte, int decke, int anzahl) {
        return anzahl == 0 ? std::optional<int>(1)
                           : tdm.max_ID_table(QString::fromLatin1(tabelle), QString::fromLatin1(spalte),
                                              decke - anzahl + 1);
    };
    const int anschriftenMax = a.vereine * 2; // upper bound: contact + invoice address
    const std::optional<int> g0 =
        ersterSchluessel("gebiet", "g_id", std::numeric_limits<int>::max(), a.gebiete);
    if (!g0)
        return std::nullopt;
    const std::optional<int> v0 = ersterSchluessel("verein", "v_id", 9999, a.vereine);
    if (!v0)
        return std::nullopt;
    const std::optional<int> n0 = ersterSchluessel("name", "n_id", 99999, anschriftenMax);
    if (!n0)
        return std::nullopt;
    const std::optional<int> s0 = ersterSchluessel("spieler", "sl_id", 999999, a.spieler);
    if (!s0)
        return std::nullopt;

    // Regions: a tree with four children per node, breadth first, so that 60 regions
    // make four levels. Its top hangs below region 1 when that exists already.
    std::vector<Gebiet> gebiete;
    if (a.gebiete > 0) {
        QSet<QString> namen;
        {
            Query q = m_db.prepare(QStringLiteral("SELECT gebiet FROM gebiet"));
            q.exec();
            while (q.next())
                namen.insert(q.toString(0));
        }
        const bool region1 = m_db.scalar(QStringLiteral("SELECT 1 FROM gebiet WHERE g_id = 1")).isValid();
        BulkInserter st(m_db, QStringLiteral("gebiet"), {"g_id", "gebiet", "abkz", "gu_id"});
        constexpr int kKinder = 4;
        for (int k = 0; k < a.gebiete; ++k) {
            const int eltern = k == 0 ? -1 : (k - 1) / kKinder;
            const int ebene = k == 0 ? 0 : gebiete[eltern].ebene + 1;
            if (eltern >= 0)
                gebiete[eltern].blatt = false;
            QString name, abkz;
            if (ebene == 0) {
                name = eindeutig(QStringLiteral("Tischtennis-Bund"), namen);
                abkz = QStringLiteral("TTB");
            } else if (ebene == 1) {
                const QString land = u8(z.pick(kLandschaften));
                name = eindeutig(QStringLiteral("Verband ") + land, namen);
                abkz = abkuerzung("V", land);
            } else {
                const QString ort = u8(z.pick(kOrte).name);
                name = eindeutig((ebene == 2 ? QStringLiteral("Bezirk ") : QStringLiteral("Kreis ")) + ort,
                                 namen);
                abkz = abkuerzung(ebene == 2 ? "BZ" : "KR", ort);
            }
            const int g_id = *g0 + k;
            const int gu_id = eltern >= 0 ? gebiete[eltern].g_id : (region1 ? 1 : 0);
            st.add(g_id, name, abkz, gu_id);
            gebiete.push_back({g_id, ebene});
        }
        st.finish();
        erg.gebiete = a.gebiete;
    }

    // Clubs in the lowest regions, each with a contact address; some with an invoice address.
    std::vector<int> blaetter;
    for (const Gebiet& g : gebiete)
        if (g.blatt)
            blaetter.push_back(g.g_id);
    std::vector<int> vereine;
    std::vector<int> gewichte; // players per club vary
    {
        BulkInserter stV(m_db, QStringLiteral("verein"),
                         {"v_id", "vnr", "verein", "verein_lg", "g_id", "n_id", "rg_id"});
        BulkInserter stN(m_db, QStringLiteral("name"),
                         {"n_id", "name", "vorname", "strasse", "plz", "ort", "telpr", "teldi", "handy",
                          "fax", "faxdi", "email", "bank", "blz", "konto"});
        QSet<QString> vereinsnamen; // per region: "g_id|name"
        int n_id = *n0;
        auto anschrift = [&](const Ort& ort, bool bank) {
            const bool weiblich = z.percent(35);
            const QString nachname = u8(z.pick(kNachnamen));
            const QString vorname = u8(weiblich ? z.pick(kVornamenW) : z.pick(kVornamenM));
            const QString strasse =
                u8(z.pick(kStrassen)) + QLatin1Char(' ') + QString::number(z.between(1, 120));
            const QString plz = QString::number(ort.plz + z.below(8)).rightJustified(5, QLatin1Char('0'));
            const QString vorwahl = QString::fromLatin1(ort.vorwahl);
            const QString tel = vorwahl + QLatin1Char('/') + z.digits(6);
            const QString handy =
                QStringLiteral("01") + QString::number(z.between(51, 79)) + QLatin1Char('/') + z.digits(7);
            const QString mail = mailTeil(vorname) + QLatin1Char('.') + mailTeil(nachname) +
                                 QLatin1Char('@') + u8(z.pick(kMaildienste));
            const QString leer = QStringLiteral("");
            const int id = n_id++;
            if (bank)
                stN.add(id, nachname, vorname, strasse, plz, u8(ort.name), tel, leer, handy, leer, leer, mail,
                        QStringLiteral("Sparkasse ") + u8(ort.name), QStringLiteral("WELADED1") + z.digits(3),
                        QStringLiteral("DE") + z.digits(20));
            else
                stN.add(id, nachname, vorname, strasse, plz, u8(ort.name), tel, leer, handy, leer, leer, mail,
                        leer, leer, leer);
            ++erg.anschriften;
            return id;
        };
        for (int i = 0; i < a.vereine; ++i) {
            const int v_id = *v0 + i;
            const int g_id = blaetter[static_cast<size_t>(z.below(static_cast<int>(blaetter.size())))];
            const Ort& ort = z.pick(kOrte);
            const Vereinsart& art = z.pick(kVereinsarten);
            const QString zusatz = z.percent(25) ? QLatin1Char(' ') + u8(z.pick(kZusaetze)) : QString();
            QString nummer;
            const QString basis = QString::fromLatin1(art.kurz) + zusatz + QLatin1Char(' ') + u8(ort.name);
            // The duplicate check of the club window allows one name per region.
            for (int n = 2; vereinsnamen.contains(QString::number(g_id) + QLatin1Char('|') + basis + nummer);
                 ++n)
                nummer = QLatin1Char(' ') + QString::number(n);
            const QString verein = basis + nummer;
            vereinsnamen.insert(QString::number(g_id) + QLatin1Char('|') + verein);
            const QString lang =
                u8(art.lang) + zusatz + QLatin1Char(' ') + u8(ort.name) + nummer + QStringLiteral(" e.V.");
            const int kontakt = anschrift(ort, false);
            const int rechnung = z.percent(30) ? anschrift(ort, true) : 0;
            stV.add(v_id, QString::number(100000 + v_id), verein, lang, g_id, kontakt, rechnung);
            vereine.push_back(v_id);
            gewichte.push_back(z.between(20, 120));
        }
        stV.finish();
        stN.finish();
        erg.vereine = a.vereine;
    }

    // Players: name, first name and birth date never repeat inside a club.
    if (a.spieler > 0) {
        std::vector<long long> summe(gewichte.size());
        long long s = 0;
        for (size_t i = 0; i < gewichte.size(); ++i)
            summe[i] = s += gewichte[i];
        std::unordered_set<quint64> vergeben;
        vergeben.reserve(static_cast<size_t>(a.spieler) * 2);
        BulkInserter st(m_db, QStringLiteral("spieler"),
                        {"sl_id", "name", "vorname", "gebdatum", "spielnr", "cl_intnr", "qttr", "ges_id",
                         "v_id", "turlz"});
        const QDate tag0(1940, 1, 1);
        const int tage = static_cast<int>(tag0.daysTo(QDate(2016, 12, 31)));
        const QString leer = QStringLiteral("");
        auto texte = [](const auto& a) {
            std::vector<QString> out;
            for (const char* t : a)
                out.push_back(u8(t));
            return out;
        };
        const std::vector<QString> nachnamen = texte(kNachnamen), maenner = texte(kVornamenM),
                                   frauen = texte(kVornamenW);
        for (int i = 0; i < a.spieler; ++i) {
            const int sl_id = *s0 + i;
            const long long r = (static_cast<long long>(z.below(1 << 30)) * s) >> 30;
            const size_t v =
                static_cast<size_t>(std::upper_bound(summe.begin(), summe.end(), r) - summe.begin());
            const int weiblich = z.percent(30) ? 1 : 0;
            const int nn = z.below(static_cast<int>(kNachnamen.size()));
            const int vn =
                z.below(weiblich ? static_cast<int>(kVornamenW.size()) : static_cast<int>(kVornamenM.size()));
            int tag = 0;
            for (;;) {
                // Days 1-28 only: every such date is valid whatever the year.
                tag = z.below(tage);
                const QDate d = tag0.addDays(tag);
                if (d.day() > 28)
                    continue;
                const quint64 schluessel = (static_cast<quint64>(v) << 40) |
                                           (static_cast<quint64>(weiblich) << 39) |
                                           (static_cast<quint64>(nn) << 28) |
                                           (static_cast<quint64>(vn) << 17) | static_cast<quint64>(tag);
                if (vergeben.insert(schluessel).second)
                    break;
            }
            // Ratings from 600 to 2400, most around 1500.
            const int qttr =
                std::clamp(600 + (z.below(901) + z.below(901) + z.below(901) + z.below(901)) / 2, 600, 2400);
            st.add(sl_id, nachnamen[nn], weiblich ? frauen[vn] : maenner[vn],
                   tag0.addDays(tag).toString(QStringLiteral("dd.MM.yyyy")), QString::number(1000000 + sl_id),
                   QStringLiteral("NU") + QString::number(2000000 + sl_id), QString::number(qttr), weiblich,
                   vereine[v], leer);
        }
        st.finish();
        erg.spieler = a.spieler;
    }

    tx.commit();
    return erg;
}

} // namespace ralivo
