/*
 * Maintains the players of clubs in the spieler table: the per-club list, a search across all
 * clubs, and creating, changing and deleting players. neu and aendern share one path. vorpruefen
 * validates the window values and normalises some of them in place, and gespeichert derives the
 * stored form. Then, inside a WriteScope, dublette looks for the same name, first name and birth
 * date in the club before schreiben updates the row. aendern first calls SpielerTurnier, which
 * copies a player with two or more registrations and edits the copy. Only after the commit does
 * the caller's SpielerDaten receive the stored values.
 */
#include "centraldata/Spieler.h"

#include "core/Dates.h"
#include "core/Input.h"
#include "core/NameOrder.h"
#include "core/Numbers.h"
#include "core/Prompt.h"
#include "core/Texts.h"
#include "db/Db.h"
#include "db/Dialect.h"
#include "db/SqlText.h"
#include "db/TDM.h"
#include "db/WriteScope.h"

#include <algorithm>

namespace ralivo {

namespace {
const QString kNichtMehrDa = QStringLiteral("Der Datensatz ist nicht mehr vorhanden.");
const QString kHatAnmeldungen =
    QStringLiteral("Spieler kann nicht gelöscht werden, da dieser noch bei einem Turnier verwendet wird");

// The values as they are stored, and so as the duplicate check compares them.
SpielerDaten gespeichert(const SpielerDaten& d) {
    SpielerDaten s = d;
    // Only name and first name get an upper-case first letter. The other fields pass through
    // Utils::feldText alone, some with an extra length argument.
    s.name = Spieler::ersterBuchstabeGross(Utils::feldText(d.name));
    s.vorname = Spieler::ersterBuchstabeGross(Utils::feldText(d.vorname));
    s.gebdatum = Utils::feldText(d.gebdatum);
    // A missing player number is one blank, not an empty text.
    s.spielnr = Utils::feldText(d.spielnr, 20);
    if (s.spielnr.isEmpty())
        s.spielnr = QStringLiteral(" ");
    s.cl_intnr = Utils::feldText(d.cl_intnr, 20);
    s.qttr = Utils::feldText(d.qttr);
    s.turlz = Utils::feldText(d.turlz, 80);
    return s;
}
} // namespace

// Only the first character changes, so "mÜLLER" becomes "MÜLLER". An empty text comes back
// unchanged.
QString Spieler::ersterBuchstabeGross(const QString& text) {
    if (text.isEmpty())
        return text;
    QString t = text;
    t[0] = t[0].toUpper();
    return t;
}

std::vector<SpielerZeile> Spieler::liste(int v_id) {
    std::vector<SpielerZeile> out;
    // The subquery counts each player's registrations. The LEFT JOIN keeps players without a gtyp
    // row, with an empty geschlecht. sl_id breaks ties between equal names.
    Query q = m_db.prepare(
        QStringLiteral("SELECT s.sl_id, s.name, s.vorname, s.gebdatum, g.geschlecht, s.spielnr, s.cl_intnr, "
                       "s.qttr, s.turlz, "
                       "(SELECT COUNT(*) FROM anmeldung a WHERE a.sl_id = s.sl_id) "
                       "FROM spieler s LEFT JOIN gtyp g ON g.ges_id = s.ges_id WHERE s.v_id = :v "
                       "ORDER BY %1, %2, s.sl_id")
            .arg(m_db.dialect().orderByName(QStringLiteral("s.name")),
                 m_db.dialect().orderByName(QStringLiteral("s.vorname"))));
    q.bind(QStringLiteral(":v"), v_id).exec();
    while (q.next())
        out.push_back({q.toInt(0), q.toString(1), q.toString(2), q.toString(3), q.toString(4), q.toString(5),
                       q.toString(6), q.toString(7), q.toString(8), q.toInt(9)});
    return out;
}

namespace {
// "%text%" for LIKE with ! as escape: the user's % and _ match only themselves.
QString enthaeltMuster(const QString& text) {
    QString m = text;
    // '!' must be doubled first; otherwise the '!' put before % and _ would be doubled again.
    // "50%_x" becomes "%50!%!_x%".
    m.replace(QLatin1Char('!'), QStringLiteral("!!"))
        .replace(QLatin1Char('%'), QStringLiteral("!%"))
        .replace(QLatin1Char('_'), QStringLiteral("!_"));
    return QLatin1Char('%') + m + QLatin1Char('%');
}
} // namespace

std::vector<SpielerTreffer> Spieler::suche(const QString& text, int grenze) {
    std::vector<SpielerTreffer> out;
    // simplified collapses runs of whitespace, so "  müller  hans " gives ["müller", "hans"].
    const QStringList woerter = text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (woerter.isEmpty() || grenze <= 0)
        return out;
    const QString like = QLatin1Char(' ') + m_db.dialect().likeIgnoringCase() + QLatin1Char(' ');
    QString filter;
    Binds binds;
    // Each placeholder once: not every driver binds a name used twice.
    auto bedingung = [&](QStringList& teile, const char* spalte, const QString& muster) {
        // The name is numbered by the number of binds so far, ":w0", ":w1" and so on, so names
        // stay unique across all words.
        const QString p = QStringLiteral(":w%1").arg(binds.size());
        teile << QLatin1String(spalte) + like + p + QStringLiteral(" ESCAPE '!'");
        binds.emplace_back(p, muster);
    };
    // Only the first five words filter. Each word adds an AND group of OR-ed column tests, so
    // every word must match in some column.
    for (qsizetype i = 0; i < woerter.size() && i < 5; ++i) {
        const QString klein = woerter[i].toLower();
        QStringList teile;
        for (const char* spalte : {"s.name", "s.vorname", "s.spielnr"})
            bedingung(teile, spalte, enthaeltMuster(klein));
        // Where the engine folds only A-Z, "öz" must still find "Özdemir" and "mül" "MÜLLER".
        const bool umlaut =
            std::any_of(klein.cbegin(), klein.cend(), [](QChar c) { return c.unicode() > 0x7f; });
        if (umlaut) {
            // LIKE already folds an A-Z first letter; each pattern costs a pass over all players.
            if (klein[0].unicode() > 0x7f)
                for (const char* spalte : {"s.name", "s.vorname"})
                    bedingung(teile, spalte, enthaeltMuster(ersterBuchstabeGross(klein)));
            // Surnames come in capitals from some club lists; first names hardly.
            bedingung(teile, "s.name", enthaeltMuster(klein.toUpper()));
        }
        // For "müller" the group reads (name LIKE %müller% OR vorname … OR spielnr … OR name LIKE
        // %MÜLLER%), each test with ESCAPE '!'.
        filter += QStringLiteral(" AND (") + teile.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    }
    binds.emplace_back(QStringLiteral(":grenze"), grenze);
    const QString spalten =
        QStringLiteral("SELECT s.sl_id, s.v_id, s.name, s.vorname, s.gebdatum, s.spielnr, "
                       "v.verein FROM ");
    // "WHERE 1 = 1" lets every word group start with " AND", including the first one.
    const QString rest = QStringLiteral(" s LEFT JOIN verein v ON v.v_id = s.v_id WHERE 1 = 1") + filter;
    auto lesen = [&](Query& q) {
        // Clearing first lets the fallback query replace the window's result instead of adding to
        // it.
        out.clear();
        while (q.next())
            out.push_back({q.toInt(0), q.toInt(1), q.toString(2), q.toString(3), q.toString(4), q.toString(5),
                           q.toString(6)});
    };

    // A short text matches a large part of all players. Then the first hits lie among the
    // first players by name, and the name index reaches them without reading everyone.
    const int fenster = std::max(2000, grenze * 10);
    Query grenzName =
        m_db.prepare(QStringLiteral("SELECT name FROM spieler ORDER BY name LIMIT 1 OFFSET :o"));
    grenzName.bind(QStringLiteral(":o"), fenster - 1).exec();
    if (grenzName.next()) {
        // Every player named before the window's last name lies in the window, so the
        // first hits there are the first hits of all.
        Binds fensterBinds = binds;
        fensterBinds.emplace_back(QStringLiteral(":letzter"), grenzName.toString(0));
        Query q = m_db.prepare(spalten + QStringLiteral("spieler") + rest +
                               QStringLiteral(" AND s.name < :letzter ORDER BY s.name, s.vorname, s.sl_id "
                                              "LIMIT :grenze"));
        q.bind(fensterBinds).exec();
        lesen(q);
        // With fewer than grenze hits the window cannot show whether more matches lie beyond it,
        // so the result is dropped and the full query runs.
        if (static_cast<int>(out.size()) < grenze)
            out.clear();
    }
    if (out.empty()) {
        // Sorted after the filter ("|| ''" keeps SQLite off the name index): walking the
        // index would visit every player when the hits are few. The German order of the
        // shown ones follows below.
        Query q = m_db.prepare(spalten + QStringLiteral("spieler") + rest +
                               QStringLiteral(" ORDER BY s.name || '', s.vorname, s.sl_id LIMIT :grenze"));
        q.bind(binds).exec();
        lesen(q);
    }
    // compareNames orders by name and then by first name. Because the sort is stable, players with
    // equal names keep the SQL order, which ends in sl_id.
    std::stable_sort(out.begin(), out.end(), [](const SpielerTreffer& a, const SpielerTreffer& b) {
        if (const int n = compareNames(a.name, b.name))
            return n < 0;
        return compareNames(a.vorname, b.vorname) < 0;
    });
    return out;
}

std::optional<SpielerDaten> Spieler::lesen(int sl_id) {
    Query q = m_db.prepare(QStringLiteral("SELECT name, vorname, gebdatum, spielnr, cl_intnr, qttr, turlz, "
                                          "ges_id FROM spieler WHERE sl_id = :s"));
    q.bind(QStringLiteral(":s"), sl_id).exec();
    // nullopt means no player with this key.
    if (!q.next())
        return std::nullopt;
    return SpielerDaten{q.toString(0), q.toString(1), q.toString(2), q.toString(3),
                        q.toString(4), q.toString(5), q.toString(6), q.toInt(7)};
}

bool Spieler::neuMoeglich() {
    // Delegates to TDM's key check with this class's ceiling.
    return TDM(m_db, m_prompt).schluesselFrei(QStringLiteral("spieler"), QStringLiteral("sl_id"), kDecke);
}

// Each check reports through m_prompt and stops at the first failure. The date is normalised in
// place before it is parsed. An empty or unparsable date makes geboren invalid and skips the
// future test. m_clock supplies today, so the test can run with a fixed day. The player number is
// trimmed and a blank one becomes a single space, both written back into d.
bool Spieler::vorpruefen(SpielerDaten& d) {
    if (!Utils::pruefeEingabe(d.name, QStringLiteral("Name"), m_prompt) ||
        !Utils::pruefeEingabe(d.vorname, QStringLiteral("Vorname"), m_prompt))
        return false;
    if (!Utils::datumNormalisieren(d.gebdatum, QStringLiteral("Geburtsdatum"), m_prompt))
        return false;
    const QDate geboren = QDate::fromString(d.gebdatum.trimmed(), QStringLiteral("dd.MM.yyyy"));
    if (geboren.isValid() && geboren > m_clock.now().date()) {
        m_prompt.warning(QStringLiteral("Das Geburtsdatum ") + d.gebdatum.trimmed() +
                         QStringLiteral(" liegt in der Zukunft."));
        return false;
    }
    if (!Utils::pruefeZahl(d.qttr, QStringLiteral("Q-TTR"), m_prompt))
        return false;
    d.spielnr = d.spielnr.trimmed();
    if (d.spielnr.isEmpty())
        d.spielnr = QStringLiteral(" ");
    return true;
}

void Spieler::schreiben(int sl_id, const SpielerDaten& d) {
    m_db.exec(QStringLiteral("UPDATE spieler SET name = :n, vorname = :vn, gebdatum = :geb, spielnr = :nr, "
                             "cl_intnr = :cl, qttr = :q, turlz = :lz, ges_id = :ges WHERE sl_id = :id"),
              {{QStringLiteral(":n"), sqlText(d.name)},
               {QStringLiteral(":vn"), sqlText(d.vorname)},
               {QStringLiteral(":geb"), sqlText(d.gebdatum)},
               {QStringLiteral(":nr"), sqlText(d.spielnr)},
               {QStringLiteral(":cl"), sqlText(d.cl_intnr)},
               {QStringLiteral(":q"), sqlText(d.qttr)},
               {QStringLiteral(":lz"), sqlText(d.turlz)},
               {QStringLiteral(":ges"), d.ges_id == 1 ? 1 : 0},
               {QStringLiteral(":id"), sl_id}});
}

std::optional<int> Spieler::neu(int v_id, SpielerDaten& d) {
    // Validation and normalisation of d happen before any transaction. If a later step fails, d
    // keeps only these changes.
    if (!vorpruefen(d))
        return std::nullopt;
    const SpielerDaten werte = gespeichert(d);
    std::optional<int> sl_id;
    {
        WriteScope tx(m_db, m_prompt);
        if (dublette(v_id, werte, {}, tx.prompt()))
            return std::nullopt;
        sl_id = TDM(tx).max_ID_table(QStringLiteral("spieler"), QStringLiteral("sl_id"), kDecke);
        if (!sl_id)
            return std::nullopt;
        // Only key and club are inserted here; schreiben fills the rest in the same transaction.
        m_db.exec(QStringLiteral("INSERT INTO spieler (sl_id, v_id) VALUES (:id, :v)"),
                  {{QStringLiteral(":id"), *sl_id}, {QStringLiteral(":v"), v_id}});
        schreiben(*sl_id, werte);
        tx.commit();
    }
    d = werte;
    return sl_id;
}

std::optional<int> Spieler::aendern(int sl_id, int v_id, SpielerDaten& d) {
    if (!vorpruefen(d))
        return std::nullopt;
    const SpielerDaten werte = gespeichert(d);
    // Starts as sl_id and switches to the copy's key when SpielerTurnier made one. This key is
    // returned and receives the values.
    int bearbeitet = sl_id;
    {
        WriteScope tx(m_db, m_prompt);
        // Rereading inside the write scope reports a player deleted after the window opened.
        if (!lesen(sl_id)) {
            tx.prompt().warning(kNichtMehrDa);
            return std::nullopt;
        }
        const std::optional<int> kopie = SpielerTurnier(tx, sl_id, v_id);
        if (!kopie)
            return std::nullopt;
        if (*kopie > 0)
            bearbeitet = *kopie;
        // The copy and the row it was made from are the same person.
        if (dublette(v_id, werte, {sl_id, bearbeitet}, tx.prompt()))
            return std::nullopt;
        schreiben(bearbeitet, werte);
        tx.commit();
    }
    d = werte;
    return bearbeitet;
}

// A player with fewer than two registrations is changed in place, and 0 is returned. Otherwise a
// new key in club v_id receives name, first name, birth date, player number, ges_id and turlz;
// cl_intnr and qttr are not copied. The registrations stay on sl_id.
std::optional<int> Spieler::SpielerTurnier(WriteScope& tx, int sl_id, int v_id) {
    const int anmeldungen = m_db.count(QStringLiteral("SELECT COUNT(*) FROM anmeldung WHERE sl_id = :s"),
                                       {{QStringLiteral(":s"), sl_id}});
    if (anmeldungen < 2)
        return 0;
    const std::optional<int> neu =
        TDM(tx).max_ID_table(QStringLiteral("spieler"), QStringLiteral("sl_id"), kDecke);
    if (!neu)
        return std::nullopt;
    m_db.exec(
        QStringLiteral("INSERT INTO spieler (sl_id, v_id, name, vorname, gebdatum, spielnr, ges_id, turlz) "
                       "SELECT :neu, :v, name, vorname, gebdatum, spielnr, ges_id, turlz FROM spieler "
                       "WHERE sl_id = :s"),
        {{QStringLiteral(":neu"), *neu}, {QStringLiteral(":v"), v_id}, {QStringLiteral(":s"), sl_id}});
    return *neu;
}

bool Spieler::Dublette_SpielerVerein(int v_id, const SpielerDaten& d, const std::vector<int>& ausser) {
    // The public entry converts d to the stored form first and reports through m_prompt instead of
    // a transaction's prompt.
    return dublette(v_id, gespeichert(d), ausser, m_prompt);
}

// The comparison uses the exact stored strings, so d must already be in stored form.
// ohneSchluessel extends the SQL and binds to leave the keys in ausser out. ORDER BY sl_id makes
// the message name the lowest-keyed match.
bool Spieler::dublette(int v_id, const SpielerDaten& d, const std::vector<int>& ausser, Prompt& prompt) {
    QString sql =
        QStringLiteral("SELECT name, vorname FROM spieler WHERE v_id = :v AND name = :n AND vorname = :vn "
                       "AND gebdatum = :geb");
    Binds binds{{QStringLiteral(":v"), v_id},
                {QStringLiteral(":n"), sqlText(d.name)},
                {QStringLiteral(":vn"), sqlText(d.vorname)},
                {QStringLiteral(":geb"), sqlText(d.gebdatum)}};
    ohneSchluessel(sql, binds, QStringLiteral("sl_id"), ausser);
    Query q = m_db.prepare(sql + QStringLiteral(" ORDER BY sl_id"));
    q.bind(binds).exec();
    if (!q.next())
        return false;
    prompt.warning(QStringLiteral("Es existiert schon ein Spieler ") + q.toString(0) + QStringLiteral(", ") +
                   q.toString(1));
    return true;
}

bool Spieler::loeschen(int sl_id) {
    const std::optional<SpielerDaten> s = lesen(sl_id);
    if (!s)
        return false;
    // The TDM is taken as an rvalue, so both calls can pass a temporary, one built on m_db and one
    // on the write scope.
    auto verwendet = [sl_id](TDM&& tdm) {
        return tdm.prf_del(QStringLiteral("anmeldung"), QStringLiteral("sl_id"), kHatAnmeldungen, sl_id);
    };
    if (verwendet(TDM(m_db, m_prompt)))
        return false;
    if (!m_prompt.confirm(QStringLiteral("Soll Datensatz ") + s->vorname + QLatin1Char(' ') + s->name +
                          QStringLiteral(" wirklich gelöscht werden ?")))
        return false;
    WriteScope tx(m_db, m_prompt);
    // Checked again: a registration may have come in while the question was open.
    if (verwendet(TDM(tx)))
        return false;
    // Only the spieler row is deleted here; the check above has already refused players with
    // registrations.
    m_db.exec(QStringLiteral("DELETE FROM spieler WHERE sl_id = :s"), {{QStringLiteral(":s"), sl_id}});
    tx.commit();
    return true;
}

} // namespace ralivo
