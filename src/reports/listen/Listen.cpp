/*
 * Builds the plain lists of a tournament: participants, singles and doubles starters, players
 * without a doubles partner, clubs, entry statistics and a blank sheet for a ranking play system.
 * Each list method fills a ListenDefinition with tournament, title lines, export name, stand and
 * columns, then appends one detail band per row, with group bands where rows fall into sections.
 * Most of them set anzahl to the number of bands appended. turnier and konkurrenz read the header
 * data and throw BerichtFehler when the object is missing or of the wrong kind.
 */
#include "reports/listen/Listen.h"

#include "db/Db.h"
#include "reports/BerichtFehler.h"
#include "reports/BerichtTexte.h"
#include "tournament/Doppel.h"
#include "tournament/TurnierKopf.h"

#include <map>

namespace ralivo {

namespace {

using S = ListenSpalte;
constexpr Qt::Alignment kRechts = Qt::AlignRight;

QString zahl(int n) {
    return QString::number(n);
}

QString lfd(size_t i) {
    // Zero-based index to a one-based running number, e.g. 0 gives "1.".
    return QString::number(i + 1) + QLatin1Char('.');
}

// A rating as an integer, empty when it is none.
QString ganzzahl(const QString& s) {
    // Surrounding spaces are dropped and the value reparsed, e.g. " 0042 " gives "42"; text that
    // is not a whole number gives an empty cell.
    bool ok = false;
    const qlonglong n = s.trimmed().toLongLong(&ok);
    return ok ? QString::number(n) : QString();
}

Band detail(QStringList zellen) {
    // A band left at its default kind, with one entry per column.
    Band b;
    b.zellen = std::move(zellen);
    return b;
}

Band gruppe(const QString& text) {
    // A section heading of kind Gruppe1 with a single cell.
    Band b;
    b.art = BandArt::Gruppe1;
    b.zellen = {text};
    return b;
}

} // namespace

QString Listen::turnier(int t_id) {
    Query q = m_db.prepare(QStringLiteral("SELECT tur_bez FROM turniere WHERE t_id = :t"));
    q.bind(QStringLiteral(":t"), t_id).exec();
    // Thrown instead of returning an empty name, so a list never gets built for a tournament that
    // is not there.
    if (!q.next())
        throw BerichtFehler(QStringLiteral("Turnier nicht vorhanden: ") + zahl(t_id));
    return q.toString(0);
}

Listen::Konkurrenz Listen::konkurrenz(int kn_id, bool doppel) {
    Query q = m_db.prepare(
        QStringLiteral("SELECT kl.t_id, kn.typ, kn.kn_bez, kn.startdatetime, t.tur_bez FROM konkurrenz kn "
                       "LEFT JOIN klassen kl ON kl.kl_id = kn.kl_id LEFT JOIN turniere t ON t.t_id = kl.t_id "
                       "WHERE kn.kn_id = :k"));
    q.bind(QStringLiteral(":k"), kn_id).exec();
    if (!q.next())
        throw BerichtFehler(QStringLiteral("Konkurrenz nicht vorhanden: ") + zahl(kn_id));
    Konkurrenz k{q.toInt(0), q.toInt(1), q.toString(2), q.toString(3), q.toString(4)};
    // typ 2 marks a doubles or mixed competition: asking for doubles needs typ 2, asking for
    // singles needs any other typ, e.g. typ 1 with doppel true throws "Keine
    // Doppel/Mixedkonkurrenz".
    if (doppel != (k.typ == 2))
        throw BerichtFehler((doppel ? QStringLiteral("Keine Doppel/Mixedkonkurrenz: ")
                                    : QStringLiteral("Keine Einzelkonkurrenz: ")) +
                            zahl(kn_id));
    return k;
}

Liste Listen::teilnehmerliste(int t_id, TeilnehmerListen::Sortierung sort, const QString& stand) {
    Liste l;
    ListenDefinition& d = l.definition;
    d.turnier = turnier(t_id);
    d.titel = {QStringLiteral("Teilnehmerliste")};
    d.exportName = QStringLiteral("Teilnehmerliste");
    d.stand = stand;
    d.spalten = {S{QStringLiteral("Startnr."), 0, 16}, S{QStringLiteral("Name, Vorname"), 17, 58},
                 S{QStringLiteral("Q-TTR"), 75, 14, kRechts}, S{QStringLiteral("Verein"), 92, 52},
                 S{QStringLiteral("Gebiet"), 145, 30}};
    // Rows arrive already ordered by sort; the cells follow the column order above.
    for (const TeilnehmerListenZeile& z : TeilnehmerListen::teilnehmerliste(m_db, t_id, sort))
        l.baender.push_back(
            detail({z.stnr, BerichtTexte::einzel(z.name, z.vorname), z.qttr, z.verein, z.gebiet}));
    d.anzahl = static_cast<int>(l.baender.size());
    return l;
}

Liste Listen::starterliste(int kn_id, TeilnehmerListen::Sortierung sort, bool geburtsdatum,
                           const QString& stand) {
    const Konkurrenz k = konkurrenz(kn_id, false);
    Liste l;
    ListenDefinition& d = l.definition;
    d.turnier = k.turnier;
    // The second title line carries the competition's start as stored.
    d.titel = {k.kn_bez, QStringLiteral("Start: ") + k.start};
    d.exportName = k.kn_bez;
    d.stand = stand;
    // With a birth date column the name, club and region columns shrink; Anw. and Q-TTR keep their
    // places at 150 and 160.
    if (geburtsdatum)
        d.spalten = {S{QStringLiteral("Nr."), 0, 9},
                     S{QStringLiteral("Name, Vorname"), 10, 52},
                     S{QStringLiteral("Geburtsdatum"), 63, 23},
                     S{QStringLiteral("Verein"), 87, 39},
                     S{QStringLiteral("Gebiet"), 127, 22},
                     S{QStringLiteral("Anw."), 150, 8},
                     S{QStringLiteral("Q-TTR"), 160, 15, kRechts}};
    else
        d.spalten = {S{QStringLiteral("Nr."), 0, 9},      S{QStringLiteral("Name, Vorname"), 10, 62},
                     S{QStringLiteral("Verein"), 73, 50}, S{QStringLiteral("Gebiet"), 124, 25},
                     S{QStringLiteral("Anw."), 150, 8},   S{QStringLiteral("Q-TTR"), 160, 15, kRechts}};
    const auto zeilen = TeilnehmerListen::starterliste(m_db, kn_id, sort);
    for (size_t i = 0; i < zeilen.size(); ++i) {
        const TeilnehmerListenZeile& z = zeilen[i];
        const QString name = BerichtTexte::einzel(z.name, z.vorname);
        // A start number, when present, is put before the name, e.g. stnr "12" gives " 12  "
        // followed by the name.
        QStringList c{lfd(i), z.stnr.trimmed().isEmpty()
                                  ? name
                                  : QStringLiteral(" ") + z.stnr + QStringLiteral("  ") + name};
        if (geburtsdatum)
            c << z.gebdatum;
        // The birth date is inserted only when its column exists, keeping cells and columns
        // aligned; anwesend 1 gives "x", anything else an empty cell.
        c << z.verein << z.gebiet << (z.anwesend == 1 ? QStringLiteral("x") : QString()) << z.qttr;
        l.baender.push_back(detail(c));
    }
    d.anzahl = static_cast<int>(l.baender.size());
    return l;
}

Liste Listen::doppelStarterliste(int kn_id, int sort, const QString& stand) {
    const Konkurrenz k = konkurrenz(kn_id, true);
    Liste l;
    ListenDefinition& d = l.definition;
    d.turnier = k.turnier;
    d.titel = {k.kn_bez, QStringLiteral("Start: ") + k.start};
    d.exportName = k.kn_bez;
    d.stand = stand;
    // Only this list sets a page footer.
    d.fuss = FussArt::Seite;
    d.spalten = {S{QStringLiteral("Nr."), 0, 9}, S{QStringLiteral("Name, Vorname - Name, Vorname"), 10, 80},
                 S{QStringLiteral("Verein"), 91, 52}, S{QStringLiteral("Gebiet"), 144, 16},
                 S{QStringLiteral("DQ-TTR"), 160, 15, kRechts}};
    const auto paare = Doppel(m_db, m_prompt).starterliste(kn_id, sort);
    for (size_t i = 0; i < paare.size(); ++i) {
        const DoppelPaar& p = paare[i];
        const QString namen = BerichtTexte::einzel(p.name1, p.vorname1) + QStringLiteral(" - ") +
                              BerichtTexte::einzel(p.name2, p.vorname2);
        // The number prefix appears when either partner has a start number, e.g. " 12-13 " before
        // the names, or " 12- " when only the first has one.
        const bool stnr = !p.stnr1.trimmed().isEmpty() || !p.stnr2.trimmed().isEmpty();
        l.baender.push_back(detail(
            {lfd(i),
             stnr ? QStringLiteral(" ") + p.stnr1 + QLatin1Char('-') + p.stnr2 + QLatin1Char(' ') + namen
                  : namen,
             BerichtTexte::paar(p.verein1, p.verein2, QStringLiteral("-")),
             BerichtTexte::paar(p.gebiet1, p.gebiet2, QStringLiteral(":")), ganzzahl(p.dqttr)}));
    }
    d.anzahl = static_cast<int>(l.baender.size());
    return l;
}

Liste Listen::keinDoppelpartner(int kn_id, const QString& stand) {
    const Konkurrenz k = konkurrenz(kn_id, true);
    Liste l;
    ListenDefinition& d = l.definition;
    d.turnier = k.turnier;
    d.titel = {k.kn_bez, QStringLiteral("KEIN DOPPELPARTNER")};
    d.exportName = Doppel::keinPartnerExportName(k.kn_bez);
    d.stand = stand;
    d.spalten = {S{QStringLiteral("Nr."), 0, 9}, S{QStringLiteral("Name, Vorname"), 10, 75},
                 S{QStringLiteral("Verein"), 86, 70}, S{QStringLiteral("Anw."), 158, 10}};
    // The players listed come from Doppel, in the order it returns them.
    const auto spieler = Doppel(m_db, m_prompt).QDoppelMixedSpieler(kn_id);
    for (size_t i = 0; i < spieler.size(); ++i) {
        const DoppelSpieler& s = spieler[i];
        l.baender.push_back(detail({lfd(i), BerichtTexte::einzel(s.name, s.vorname), s.verein,
                                    s.anwesend == 1 ? QStringLiteral("x") : QString()}));
    }
    d.anzahl = static_cast<int>(l.baender.size());
    return l;
}

namespace {

// Both club lists share these three columns.
std::vector<ListenSpalte> vereinSpalten() {
    return {S{QStringLiteral("Verein"), 0, 110}, S{QStringLiteral("Gebiet"), 112, 28},
            S{QStringLiteral("Teilnehmeranzahl"), 141, 34, kRechts}};
}

} // namespace

Liste Listen::vereine(int t_id, const QString& stand) {
    Liste l;
    ListenDefinition& d = l.definition;
    d.turnier = turnier(t_id);
    d.titel = {QStringLiteral("Vereine Turnier"), QStringLiteral("(Detailzählung)")};
    d.exportName = QStringLiteral("Gesamtvereine");
    d.stand = stand;
    d.spalten = vereinSpalten();
    for (const VereinListenZeile& z : TeilnehmerListen::QGesamtvereine(m_db, t_id)) {
        // A non-empty e-mail is appended in parentheses after the club name.
        const QString verein = z.email.trimmed().isEmpty()
                                   ? z.verein
                                   : z.verein + QStringLiteral(" (") + z.email + QLatin1Char(')');
        l.baender.push_back(detail({verein, z.abkz, zahl(z.anzahl)}));
    }
    d.anzahl = static_cast<int>(l.baender.size());
    return l;
}

Liste Listen::vereineKonkurrenz(int t_id, const QString& stand) {
    Liste l;
    ListenDefinition& d = l.definition;
    d.turnier = turnier(t_id);
    d.titel = {QStringLiteral("Vereine nach Konkurrenzen")};
    d.exportName = QStringLiteral("Vereine nach Konkurrenzen");
    d.stand = stand;
    d.spalten = vereinSpalten();
    // The Gruppe1 sections, one per competition, are marked to be kept together.
    d.gruppe1.zusammenhalten = true;
    // The region abbreviation of each club of the tournament.
    std::map<int, QString> abkz;
    Query q =
        m_db.prepare(QStringLiteral("SELECT DISTINCT v.v_id, g.abkz FROM anmeldung am "
                                    "JOIN verein v ON v.v_id = am.v_id LEFT JOIN gebiet g ON g.g_id = v.g_id "
                                    "WHERE am.t_id = :t"));
    q.bind(QStringLiteral(":t"), t_id).exec();
    while (q.next())
        abkz[q.toInt(0)] = q.toString(1);
    // Starts at -1 so the first row always opens a section; a new heading follows each change of
    // kn_id, so the rows need to arrive grouped by competition.
    int kn = -1;
    int anzahl = 0;
    for (const VereinKonkurrenzZeile& z : TeilnehmerListen::QVereineKonkurrenz(m_db, t_id)) {
        if (z.kn_id != kn) {
            l.baender.push_back(gruppe(z.kn_bez));
            kn = z.kn_id;
        }
        // operator[] gives an empty abbreviation for a club the map does not hold.
        l.baender.push_back(detail({z.verein, abkz[z.v_id], zahl(z.anzahl)}));
        // Counts club rows only, not the competition headings.
        ++anzahl;
    }
    d.anzahl = anzahl;
    return l;
}

Liste Listen::meldestatistik(int t_id, const QString& stand) {
    Liste l;
    ListenDefinition& d = l.definition;
    d.turnier = turnier(t_id);
    d.titel = {QStringLiteral("Meldestatistik")};
    d.exportName = QStringLiteral("Meldestatistik");
    d.stand = stand;
    // The three counters above the table come from the tournament header data.
    const Kopfdaten kopf = kopfdatenLesen(m_db, t_id);
    d.zaehler = {{QStringLiteral("Vereine:"), zahl(kopf.vereine)},
                 {QStringLiteral("Teilnehmer:"), zahl(kopf.teilnehmer)},
                 {QStringLiteral("Einzelstarts:"), zahl(kopf.starts)}};
    d.spalten = {S{QStringLiteral("Konkurrenz"), 0, 95}, S{QStringLiteral("Anzahl Vereine"), 97, 38, kRechts},
                 S{QStringLiteral("Anzahl Starts"), 137, 38, kRechts}};
    // Per competition: distinct clubs of its entries, singles entries, and doubles pairs whose
    // second player is set (am_id2 above 0).
    Query q = m_db.prepare(QStringLiteral(
        "SELECT kn.kn_bez, kn.typ, "
        "(SELECT COUNT(DISTINCT am.v_id) FROM amklasse amk JOIN anmeldung am ON am.am_id = amk.am_id "
        "WHERE amk.kn_id = kn.kn_id), "
        "(SELECT COUNT(*) FROM amklasse amk WHERE amk.kn_id = kn.kn_id), "
        "(SELECT COUNT(*) FROM amdoppel amd WHERE amd.kn_id = kn.kn_id AND amd.am_id2 > 0) "
        "FROM konkurrenz kn JOIN klassen kl ON kl.kl_id = kn.kl_id WHERE kl.t_id = :t "
        "ORDER BY kn.kl_id, kn.kn_id"));
    q.bind(QStringLiteral(":t"), t_id).exec();
    while (q.next())
        l.baender.push_back(
            detail({q.toString(0), zahl(q.toInt(2)), zahl(q.toInt(q.toInt(1) == 2 ? 4 : 3))}));
    // anzahl is left as it was; the counters above carry the totals.
    return l;
}

Liste Listen::spielsystem(int sy_id) {
    Query s = m_db.prepare(QStringLiteral("SELECT sy_bez, sy_gr, sy_typ FROM sy_systeme WHERE sy_id = :s"));
    s.bind(QStringLiteral(":s"), sy_id).exec();
    if (!s.next())
        throw BerichtFehler(QStringLiteral("Spielsystem nicht vorhanden: ") + zahl(sy_id));
    // Only play systems with sy_typ 1 have a sheet; others are refused.
    if (s.toInt(2) != 1)
        throw BerichtFehler(QStringLiteral("Nur für Ranglisten-Spielsysteme möglich!"));
    const QString bez = s.toString(0);
    Liste l;
    ListenDefinition& d = l.definition;
    // Tournament and competition are blank lines to fill in; only the system name and its size are
    // printed.
    d.titel = {QStringLiteral("Turnier         : ________________________"),
               QStringLiteral("Konkurrenz : ________________________"), QStringLiteral("Spielsystem: ") + bez,
               QStringLiteral("Anz: ") + zahl(s.toInt(1))};
    d.exportName = QStringLiteral("sp_") + bez;
    // Four unlabelled columns: first game reference, a centred "-", second game reference, and the
    // result field.
    d.spalten = {S{QString(), 0, 75}, S{QString(), 76, 5, Qt::AlignHCenter}, S{QString(), 82, 75},
                 S{QString(), 158, 17}};
    d.gruppe1.zusammenhalten = true;
    // The LEFT JOIN keeps rounds without games, which then come back with null game columns.
    Query q =
        m_db.prepare(QStringLiteral("SELECT r.rd_id, r.rd_bez, sp.sp_idgv1, sp.sp_idgv2 FROM sy_runden r "
                                    "LEFT JOIN sy_spiel sp ON sp.rd_id = r.rd_id WHERE r.sy_id = :s ORDER BY "
                                    "r.rd_nr, r.rd_id, sp.sp_id"));
    q.bind(QStringLiteral(":s"), sy_id).exec();
    int rd = -1;
    const QString strich = QStringLiteral(". _______________________________");
    while (q.next()) {
        // Rows are ordered by round, so a new rd_id opens a new section heading.
        if (q.toInt(0) != rd) {
            l.baender.push_back(gruppe(q.toString(1)));
            rd = q.toInt(0);
        }
        // A round without games gets its heading but no lines.
        if (q.value(2).isNull())
            continue;
        // Each line shows the two game references, e.g. sp_idgv1 12 gives "12. ___…", with a
        // result field to fill in.
        Band b = detail({zahl(q.toInt(2)) + strich, QStringLiteral("-"), zahl(q.toInt(3)) + strich,
                         QStringLiteral("____ : ____")});
        b.hoehe = 8; // room to write by hand
        l.baender.push_back(std::move(b));
    }
    return l;
}

} // namespace ralivo
