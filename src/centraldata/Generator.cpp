#include "centraldata/Generator.h"

#include "app/Prompt.h"
#include "db/Db.h"
#include "db/Dialect.h"
#include "db/TDM.h"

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

// ---- Names ----

constexpr std::array kNachnamen{
    "Müller",   "Schmidt",  "Schneider", "Fischer",    "Weber",     "Meyer",     "Wagner",     "Becker",
    "Schulz",   "Hoffmann", "Schäfer",   "Koch",       "Bauer",     "Richter",   "Klein",      "Wolf",
    "Schröder", "Neumann",  "Schwarz",   "Zimmermann", "Braun",     "Krüger",    "Hofmann",    "Hartmann",
    "Lange",    "Schmitt",  "Werner",    "Schmitz",    "Krause",    "Meier",     "Lehmann",    "Schmid",
    "Schulze",  "Maier",    "Köhler",    "Herrmann",   "König",     "Walter",    "Mayer",      "Huber",
    "Kaiser",   "Fuchs",    "Peters",    "Lang",       "Scholz",    "Möller",    "Weiß",       "Jung",
    "Hahn",     "Schubert", "Vogel",     "Friedrich",  "Keller",    "Günther",   "Frank",      "Berger",
    "Winkler",  "Roth",     "Beck",      "Lorenz",     "Baumann",   "Franke",    "Albrecht",   "Schuster",
    "Simon",    "Ludwig",   "Böhm",      "Winter",     "Kraus",     "Martin",    "Schumacher", "Krämer",
    "Vogt",     "Stein",    "Jäger",     "Otto",       "Sommer",    "Groß",      "Seidel",     "Heinrich",
    "Brandt",   "Haas",     "Schreiber", "Graf",       "Schulte",   "Dietrich",  "Ziegler",    "Kuhn",
    "Kühn",     "Pohl",     "Engel",     "Horn",       "Busch",     "Bergmann",  "Thomas",     "Voigt",
    "Sauer",    "Arnold",   "Wolff",     "Pfeiffer",   "Brinkmann", "Kessler",   "Lindner",    "Ernst",
    "Schütz",   "Brückner", "Haase",     "Kolb",       "Thiel",     "Reinhardt", "Rieger",     "Marx",
};

constexpr std::array kVornamenM{
    "Alexander", "Andreas",  "Bernd",   "Christian", "Daniel",   "David",   "Dennis",  "Dirk",   "Elias",
    "Felix",     "Finn",     "Florian", "Frank",     "Hans",     "Jan",     "Jens",    "Jonas",  "Jörg",
    "Julian",    "Jürgen",   "Kai",     "Klaus",     "Lars",     "Leon",    "Lukas",   "Malte",  "Manfred",
    "Marcel",    "Marco",    "Markus",  "Martin",    "Matthias", "Max",     "Michael", "Moritz", "Niklas",
    "Noah",      "Oliver",   "Patrick", "Paul",      "Peter",    "Philipp", "Ralf",    "René",   "Sascha",
    "Sebastian", "Stefan",   "Sven",    "Thomas",    "Tim",      "Tobias",  "Torsten", "Uwe",    "Volker",
    "Werner",    "Wolfgang", "Yannick", "Ben",       "Luca",     "Emil",
};

constexpr std::array kVornamenW{
    "Alina",     "Andrea",    "Angelika", "Anja",    "Anna",   "Annika",   "Barbara", "Birgit", "Carina",
    "Charlotte", "Christina", "Claudia",  "Daniela", "Doris",  "Elena",    "Emily",   "Emma",   "Eva",
    "Franziska", "Gabriele",  "Hannah",   "Heike",   "Ina",    "Jana",     "Jessica", "Julia",  "Karin",
    "Katharina", "Kerstin",   "Klara",    "Laura",   "Lea",    "Lena",     "Lina",    "Lisa",   "Marie",
    "Melanie",   "Mia",       "Monika",   "Nadine",  "Nicole", "Nina",     "Paula",   "Petra",  "Sabine",
    "Sandra",    "Sarah",     "Silke",    "Simone",  "Sophie", "Stefanie", "Susanne", "Tanja",  "Ursula",
    "Vanessa",   "Anke",      "Ute",      "Jasmin",  "Greta",  "Frieda",
};

struct Ort {
    const char* name;
    int plz;
    const char* vorwahl;
};

constexpr std::array<Ort, 96> kOrte{{
    {"Aachen", 52062, "0241"},
    {"Ahlen", 59227, "02382"},
    {"Arnsberg", 59755, "02932"},
    {"Augsburg", 86150, "0821"},
    {"Bamberg", 96047, "0951"},
    {"Bayreuth", 95444, "0921"},
    {"Bergheim", 50126, "02271"},
    {"Bielefeld", 33602, "0521"},
    {"Bocholt", 46395, "02871"},
    {"Bochum", 44787, "0234"},
    {"Bonn", 53111, "0228"},
    {"Bottrop", 46236, "02041"},
    {"Brühl", 50321, "02232"},
    {"Celle", 29221, "05141"},
    {"Coesfeld", 48653, "02541"},
    {"Darmstadt", 64283, "06151"},
    {"Detmold", 32756, "05231"},
    {"Dinslaken", 46535, "02064"},
    {"Dormagen", 41539, "02133"},
    {"Dorsten", 46282, "02362"},
    {"Dortmund", 44135, "0231"},
    {"Düren", 52349, "02421"},
    {"Düsseldorf", 40210, "0211"},
    {"Duisburg", 47051, "0203"},
    {"Emden", 26721, "04921"},
    {"Erfurt", 99084, "0361"},
    {"Erlangen", 91052, "09131"},
    {"Essen", 45127, "0201"},
    {"Euskirchen", 53879, "02251"},
    {"Flensburg", 24937, "0461"},
    {"Freiburg", 79098, "0761"},
    {"Fulda", 36037, "0661"},
    {"Fürth", 90762, "0911"},
    {"Gelsenkirchen", 45879, "0209"},
    {"Gießen", 35390, "0641"},
    {"Göttingen", 37073, "0551"},
    {"Gladbeck", 45964, "02043"},
    {"Goslar", 38640, "05321"},
    {"Gütersloh", 33330, "05241"},
    {"Hagen", 58095, "02331"},
    {"Hamm", 59065, "02381"},
    {"Hanau", 63450, "06181"},
    {"Heidelberg", 69117, "06221"},
    {"Heilbronn", 74072, "07131"},
    {"Herford", 32052, "05221"},
    {"Herne", 44623, "02323"},
    {"Hildesheim", 31134, "05121"},
    {"Hürth", 50354, "02233"},
    {"Ibbenbüren", 49477, "05451"},
    {"Ingolstadt", 85049, "0841"},
    {"Iserlohn", 58636, "02371"},
    {"Jena", 7743, "03641"},
    {"Kassel", 34117, "0561"},
    {"Kempten", 87435, "0831"},
    {"Kerpen", 50171, "02237"},
    {"Kiel", 24103, "0431"},
    {"Koblenz", 56068, "0261"},
    {"Köln", 50667, "0221"},
    {"Krefeld", 47798, "02151"},
    {"Landshut", 84028, "0871"},
    {"Leverkusen", 51373, "0214"},
    {"Lippstadt", 59555, "02941"},
    {"Lübeck", 23552, "0451"},
    {"Lüdenscheid", 58507, "02351"},
    {"Lünen", 44532, "02306"},
    {"Mainz", 55116, "06131"},
    {"Marl", 45768, "02365"},
    {"Meerbusch", 40667, "02132"},
    {"Minden", 32423, "0571"},
    {"Moers", 47441, "02841"},
    {"Mönchengladbach", 41061, "02161"},
    {"Münster", 48143, "0251"},
    {"Neuss", 41460, "02131"},
    {"Oberhausen", 46045, "0208"},
    {"Offenburg", 77652, "0781"},
    {"Oldenburg", 26122, "0441"},
    {"Osnabrück", 49074, "0541"},
    {"Paderborn", 33098, "05251"},
    {"Passau", 94032, "0851"},
    {"Pulheim", 50259, "02238"},
    {"Ratingen", 40878, "02102"},
    {"Recklinghausen", 45657, "02361"},
    {"Regensburg", 93047, "0941"},
    {"Remscheid", 42853, "02191"},
    {"Rheine", 48431, "05971"},
    {"Siegen", 57072, "0271"},
    {"Soest", 59494, "02921"},
    {"Solingen", 42651, "0212"},
    {"Trier", 54290, "0651"},
    {"Ulm", 89073, "0731"},
    {"Unna", 59423, "02303"},
    {"Velbert", 42551, "02051"},
    {"Viersen", 41747, "02162"},
    {"Witten", 58452, "02302"},
    {"Wuppertal", 42103, "0202"},
    {"Würzburg", 97070, "0931"},
}};

constexpr std::array kLandschaften{
    "Nord",        "Süd",
    "West",        "Ost",
    "Mitte",       "Rheinland",
    "Westfalen",   "Baden",
    "Pfalz",       "Hessen",
    "Franken",     "Schwaben",
    "Sachsen",     "Thüringen",
    "Saarland",    "Holstein",
    "Emsland",     "Eifel",
    "Sauerland",   "Allgäu",
    "Oberpfalz",   "Bergisches Land",
    "Münsterland", "Ostwestfalen",
};

constexpr std::array kStrassen{
    "Hauptstraße",  "Schulstraße",    "Gartenstraße",   "Bahnhofstraße", "Dorfstraße",      "Bergstraße",
    "Birkenweg",    "Lindenstraße",   "Kirchstraße",    "Waldstraße",    "Ringstraße",      "Schillerstraße",
    "Goethestraße", "Mühlenweg",      "Am Sportplatz",  "Rosenweg",      "Wiesenweg",       "Jahnstraße",
    "Feldstraße",   "Friedhofstraße", "Buchenweg",      "Eichenweg",     "Am Markt",        "Talstraße",
    "Poststraße",   "Parkstraße",     "Kastanienallee", "Ahornweg",      "Industriestraße", "Wilhelmstraße",
};

struct Vereinsart {
    const char* kurz;
    const char* lang;
};

constexpr std::array<Vereinsart, 10> kVereinsarten{{
    {"TTC", "Tischtennis-Club"},
    {"TTV", "Tischtennis-Verein"},
    {"TSV", "Turn- und Sportverein"},
    {"SV", "Sportverein"},
    {"TuS", "Turn- und Spielverein"},
    {"DJK", "Deutsche Jugendkraft"},
    {"SC", "Sportclub"},
    {"TV", "Turnverein"},
    {"SpVgg", "Spielvereinigung"},
    {"TTF", "Tischtennisfreunde"},
}};

constexpr std::array kZusaetze{"Blau-Weiß", "Grün-Weiß", "Rot-Weiß", "Schwarz-Gelb", "1948",
                               "1950",      "1962",      "Nord",     "Süd",          "West",
                               "Ost",       "Germania",  "Borussia", "Eintracht"};

constexpr std::array kMaildienste{"t-online.de", "web.de", "gmx.de", "mail.de", "posteo.de"};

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

// ---- Random choices ----

// Raw mt19937 output only: the standard distributions differ between libraries, and the
// same seed must give the same data everywhere.
class Zufall {
  public:
    explicit Zufall(quint32 seed) : m_g(seed) {}
    int bis(int n) { return n <= 1 ? 0 : static_cast<int>(m_g() % static_cast<quint32>(n)); }
    int zwischen(int a, int b) { return a + bis(b - a + 1); }
    bool prozent(int p) { return bis(100) < p; }
    template <typename A> auto wahl(const A& a) -> decltype(a[0]) {
        return a[bis(static_cast<int>(a.size()))];
    }
    QString ziffern(int n) {
        QString s;
        s.reserve(n);
        for (int i = 0; i < n; ++i)
            s += QLatin1Char(static_cast<char>('0' + bis(10)));
        return s;
    }

  private:
    std::mt19937 m_g;
};

// ---- Bulk insert ----

// Inserts rows through one prepared statement that is used again and again: single rows
// on SQLite (cheap there), many rows per statement on PostgreSQL, where every statement
// is a round trip. Every value is bound.
class Stapel {
  public:
    Stapel(Db& db, const QString& tabelle, const QStringList& spalten)
        : m_db(db), m_kopf(QStringLiteral("INSERT INTO ") + Dialect::quote(tabelle) + QStringLiteral(" (")),
          m_spalten(static_cast<int>(spalten.size())), m_jeAnweisung(db.isPostgres() ? 500 : 1) {
        QStringList q;
        for (const QString& s : spalten)
            q << Dialect::quote(s);
        m_kopf += q.join(QStringLiteral(", ")) + QStringLiteral(") VALUES ");
        m_werte.reserve(static_cast<size_t>(m_spalten) * m_jeAnweisung);
    }

    template <typename... T> void zeile(const T&... werte) {
        static_assert(sizeof...(T) > 0);
        (m_werte.emplace_back(werte), ...);
        if (m_werte.size() == static_cast<size_t>(m_spalten) * m_jeAnweisung) {
            if (!m_voll)
                m_voll.emplace(m_db.prepare(sql(m_jeAnweisung)));
            ausfuehren(*m_voll);
        }
    }

    void abschliessen() {
        if (m_werte.empty())
            return;
        Query rest = m_db.prepare(sql(static_cast<int>(m_werte.size()) / m_spalten));
        ausfuehren(rest);
    }

  private:
    QString sql(int zeilen) const {
        QString eine = QStringLiteral("(") +
                       QStringList(m_spalten, QStringLiteral("?")).join(QStringLiteral(", ")) +
                       QLatin1Char(')');
        return m_kopf + QStringList(zeilen, eine).join(QStringLiteral(", "));
    }
    void ausfuehren(Query& q) {
        for (size_t i = 0; i < m_werte.size(); ++i)
            q.raw().bindValue(static_cast<int>(i), m_werte[i]);
        q.exec();
        m_werte.clear();
    }

    Db& m_db;
    QString m_kopf;
    int m_spalten;
    int m_jeAnweisung;
    std::optional<Query> m_voll;
    std::vector<QVariant> m_werte;
};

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

    Zufall z(a.seed);
    GeneratorErgebnis erg;
    Transaction tx(m_db);
    TDM tdm(m_db, m_prompt);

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
        Stapel st(m_db, QStringLiteral("gebiet"), {"g_id", "gebiet", "abkz", "gu_id"});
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
                const QString land = u8(z.wahl(kLandschaften));
                name = eindeutig(QStringLiteral("Verband ") + land, namen);
                abkz = abkuerzung("V", land);
            } else {
                const QString ort = u8(z.wahl(kOrte).name);
                name = eindeutig((ebene == 2 ? QStringLiteral("Bezirk ") : QStringLiteral("Kreis ")) + ort,
                                 namen);
                abkz = abkuerzung(ebene == 2 ? "BZ" : "KR", ort);
            }
            const int g_id = *g0 + k;
            const int gu_id = eltern >= 0 ? gebiete[eltern].g_id : (region1 ? 1 : 0);
            st.zeile(g_id, name, abkz, gu_id);
            gebiete.push_back({g_id, ebene});
        }
        st.abschliessen();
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
        Stapel stV(m_db, QStringLiteral("verein"),
                   {"v_id", "vnr", "verein", "verein_lg", "g_id", "n_id", "rg_id"});
        Stapel stN(m_db, QStringLiteral("name"),
                   {"n_id", "name", "vorname", "strasse", "plz", "ort", "telpr", "teldi", "handy", "fax",
                    "faxdi", "email", "bank", "blz", "konto"});
        QSet<QString> vereinsnamen; // per region: "g_id|name"
        int n_id = *n0;
        auto anschrift = [&](const Ort& ort, bool bank) {
            const bool weiblich = z.prozent(35);
            const QString nachname = u8(z.wahl(kNachnamen));
            const QString vorname = u8(weiblich ? z.wahl(kVornamenW) : z.wahl(kVornamenM));
            const QString strasse =
                u8(z.wahl(kStrassen)) + QLatin1Char(' ') + QString::number(z.zwischen(1, 120));
            const QString plz = QString::number(ort.plz + z.bis(8)).rightJustified(5, QLatin1Char('0'));
            const QString vorwahl = QString::fromLatin1(ort.vorwahl);
            const QString tel = vorwahl + QLatin1Char('/') + z.ziffern(6);
            const QString handy =
                QStringLiteral("01") + QString::number(z.zwischen(51, 79)) + QLatin1Char('/') + z.ziffern(7);
            const QString mail = mailTeil(vorname) + QLatin1Char('.') + mailTeil(nachname) +
                                 QLatin1Char('@') + u8(z.wahl(kMaildienste));
            const QString leer = QStringLiteral("");
            const int id = n_id++;
            if (bank)
                stN.zeile(id, nachname, vorname, strasse, plz, u8(ort.name), tel, leer, handy, leer, leer,
                          mail, QStringLiteral("Sparkasse ") + u8(ort.name),
                          QStringLiteral("WELADED1") + z.ziffern(3), QStringLiteral("DE") + z.ziffern(20));
            else
                stN.zeile(id, nachname, vorname, strasse, plz, u8(ort.name), tel, leer, handy, leer, leer,
                          mail, leer, leer, leer);
            ++erg.anschriften;
            return id;
        };
        for (int i = 0; i < a.vereine; ++i) {
            const int v_id = *v0 + i;
            const int g_id = blaetter[static_cast<size_t>(z.bis(static_cast<int>(blaetter.size())))];
            const Ort& ort = z.wahl(kOrte);
            const Vereinsart& art = z.wahl(kVereinsarten);
            const QString zusatz = z.prozent(25) ? QLatin1Char(' ') + u8(z.wahl(kZusaetze)) : QString();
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
            const int rechnung = z.prozent(30) ? anschrift(ort, true) : 0;
            stV.zeile(v_id, QString::number(100000 + v_id), verein, lang, g_id, kontakt, rechnung);
            vereine.push_back(v_id);
            gewichte.push_back(z.zwischen(20, 120));
        }
        stV.abschliessen();
        stN.abschliessen();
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
        Stapel st(m_db, QStringLiteral("spieler"),
                  {"sl_id", "name", "vorname", "gebdatum", "spielnr", "cl_intnr", "qttr", "ges_id", "v_id",
                   "turlz"});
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
            const long long r = (static_cast<long long>(z.bis(1 << 30)) * s) >> 30;
            const size_t v =
                static_cast<size_t>(std::upper_bound(summe.begin(), summe.end(), r) - summe.begin());
            const int weiblich = z.prozent(30) ? 1 : 0;
            const int nn = z.bis(static_cast<int>(kNachnamen.size()));
            const int vn =
                z.bis(weiblich ? static_cast<int>(kVornamenW.size()) : static_cast<int>(kVornamenM.size()));
            int tag = 0;
            for (;;) {
                // Days 1-28 only: every such date is valid whatever the year.
                tag = z.bis(tage);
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
                std::clamp(600 + (z.bis(901) + z.bis(901) + z.bis(901) + z.bis(901)) / 2, 600, 2400);
            st.zeile(sl_id, nachnamen[nn], weiblich ? frauen[vn] : maenner[vn],
                     tag0.addDays(tag).toString(QStringLiteral("dd.MM.yyyy")),
                     QString::number(1000000 + sl_id),
                     QStringLiteral("NU") + QString::number(2000000 + sl_id), QString::number(qttr), weiblich,
                     vereine[v], leer);
        }
        st.abschliessen();
        erg.spieler = a.spieler;
    }

    tx.commit();
    return erg;
}

} // namespace ralivo
