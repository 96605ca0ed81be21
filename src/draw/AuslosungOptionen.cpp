/*
 * Reads, validates and stores a draw's option columns in al_conf, together with its table list and
 * referee-competition list in sb_optionen. OptionWerte exposes its twelve int fields by index, so
 * reading, checking and writing all follow the order set by namen() and the Spalte enum. speichern
 * merges the requested changes into the stored values and runs every check before opening the
 * write scope. Only after the commit does it copy the saved values into the session defaults.
 */
#include "draw/AuslosungOptionen.h"

#include "core/Meldungen.h"
#include "core/Prompt.h"
#include "db/Db.h"
#include "db/WriteScope.h"

#include <QStringList>
#include <algorithm>

namespace ralivo {

namespace {
const QString kAl = QStringLiteral(":al");

// These are indexes 0 to 11 of the option columns, and they must keep the order of namen() and
// wert(), because all three are indexed by the same number.
enum Spalte { Turopt, Tiopt, Sropt, Kohoehe, Kobr, Kosicht, Sglopt, Sglep, Sgldp, Srzopt, Srzdr, Gse };

bool inListe(const std::vector<int>& liste, int v) {
    return std::find(liste.begin(), liste.end(), v) != liste.end();
}

// Range of a column; a list column has none.
std::optional<std::pair<int, int>> bereich(int spalte) {
    // Kohoehe, Sglep and Sgldp fall to the default and are checked against value lists instead.
    // Bounds are inclusive, so kobr accepts 1 and 10 but not 0.
    switch (spalte) {
    case Turopt:
        return std::pair{0, 511};
    case Tiopt:
        return std::pair{0, 2};
    case Sropt:
        return std::pair{0, 5};
    case Kobr:
        return std::pair{1, 10};
    case Kosicht:
        return std::pair{0, 1};
    case Sglopt:
        return std::pair{0, 63};
    case Srzopt:
        return std::pair{0, 7};
    case Srzdr:
        return std::pair{0, 4};
    case Gse:
        return std::pair{1, 4};
    default:
        return std::nullopt;
    }
}

// Sglep and Sgldp both use the winners' list. Example: kohoehe 24 passes and 20 fails. The
// OptionWerte default kohoehe 0 is in no list, so speichern treats it as not set.
bool zulaessig(int spalte, int v) {
    if (const auto b = bereich(spalte))
        return v >= b->first && v <= b->second;
    return inListe(
        spalte == Kohoehe ? AuslosungOptionen::kohoeheWerte() : AuslosungOptionen::siegerlisteWerte(), v);
}

QString liste(std::vector<int> ids) {
    QStringList t;
    for (int id : ids)
        t << QString::number(id);
    return t.join(u',');
}
} // namespace

const std::array<const char*, 12>& OptionWerte::namen() {
    static const std::array<const char*, 12> n = {"turopt", "tiopt", "sropt", "kohoehe", "kobr",  "kosicht",
                                                  "sglopt", "sglep", "sgldp", "srzopt",  "srzdr", "gse"};
    return n;
}

// Maps an index to its field through a pointer array built on each call. at() throws
// std::out_of_range for an index outside 0 to 11.
int& OptionWerte::wert(int i) {
    std::array<int*, 12> p = {&turopt, &tiopt, &sropt, &kohoehe, &kobr,  &kosicht,
                              &sglopt, &sglep, &sgldp, &srzopt,  &srzdr, &gse};
    return *p.at(static_cast<size_t>(i));
}

// There is one instance per program run, created on first use and changed in place by speichern;
// callers get a reference to it.
OptionWerte& AuslosungOptionen::sitzungsVorgaben() {
    static OptionWerte vorgaben;
    return vorgaben;
}

const std::vector<int>& AuslosungOptionen::kohoeheWerte() {
    static const std::vector<int> w = {2, 4, 8, 16, 24, 32, 48, 64};
    return w;
}

const std::vector<int>& AuslosungOptionen::siegerlisteWerte() {
    static const std::vector<int> w = {1, 2, 3, 5, 9, 17, 33, 65, 129, 257};
    return w;
}

// Returns nothing when the draw has no al_conf row. Columns are read in namen() order, so wert(i)
// fills the matching field, and finish() releases the first query before the second one runs.
std::optional<OptionWerte> AuslosungOptionen::lesen(int al_id) {
    Query q =
        m_db.prepare(QStringLiteral("SELECT turopt, tiopt, sropt, kohoehe, kobr, kosicht, sglopt, sglep, "
                                    "sgldp, srzopt, srzdr, gse FROM al_conf WHERE al_id = :al"));
    q.bind(kAl, al_id).exec();
    if (!q.next())
        return std::nullopt;
    OptionWerte o;
    for (int i = 0; i < 12; ++i)
        o.wert(i) = q.toInt(i);
    q.finish();
    Query l = m_db.prepare(QStringLiteral("SELECT opttyp, ts_id, kn_id FROM sb_optionen WHERE al_id = :al "
                                          "AND opttyp IN (0, 1) ORDER BY 1, 2, 3"));
    l.bind(kAl, al_id).exec();
    // A row of kind 0 adds its ts_id to tische and a row of kind 1 adds its kn_id to
    // srKonkurrenzen. ORDER BY keeps both lists ascending.
    while (l.next())
        (l.toInt(0) == 0 ? o.tische : o.srKonkurrenzen).push_back(l.toInt(l.toInt(0) == 0 ? 1 : 2));
    return o;
}

std::vector<std::pair<int, QString>> AuslosungOptionen::tischAuswahl(int al_id) {
    Query q = m_db.prepare(QStringLiteral(
        "SELECT t.ts_id, h.hab_bez, t.ti_nr FROM al_conf a JOIN konkurrenz n ON n.kn_id = a.kn_id JOIN "
        "klassen k ON k.kl_id = n.kl_id JOIN tk_turnierhallen th ON th.t_id = k.t_id JOIN zd_hallenaufbau h "
        "ON h.hab_id = th.hab_id JOIN zd_tische t ON t.hab_id = h.hab_id WHERE a.al_id = :al ORDER BY "
        "h.hab_id, t.ti_nr, t.ts_id"));
    q.bind(kAl, al_id).exec();
    std::vector<std::pair<int, QString>> out;
    // A table appears once per hall assignment of its layout. The ordering puts such repeats next
    // to each other, so comparing with the last kept key drops them. Example: layout "Halle A"
    // with table number 3 gives "Halle A - Tisch 3".
    while (q.next())
        if (out.empty() || out.back().first != q.toInt(0))
            out.emplace_back(q.toInt(0), q.toString(1) + QStringLiteral(" - Tisch ") + q.toString(2));
    return out;
}

// Lists every competition whose class belongs to the draw's tournament, including the draw's own
// competition, ordered by kn_id.
std::vector<std::pair<int, QString>> AuslosungOptionen::konkurrenzAuswahl(int al_id) {
    Query q = m_db.prepare(QStringLiteral(
        "SELECT n.kn_id, n.kn_bez FROM al_conf a JOIN konkurrenz an ON an.kn_id = a.kn_id JOIN klassen ak ON "
        "ak.kl_id = an.kl_id JOIN klassen k ON k.t_id = ak.t_id JOIN konkurrenz n ON n.kl_id = k.kl_id "
        "WHERE a.al_id = :al ORDER BY n.kn_id"));
    q.bind(kAl, al_id).exec();
    std::vector<std::pair<int, QString>> out;
    while (q.next())
        out.emplace_back(q.toInt(0), q.toString(1));
    return out;
}

bool AuslosungOptionen::gseGesperrt(int al_id) {
    return m_db.count(
               QStringLiteral("SELECT COUNT(*) FROM sb_ergebnisse e JOIN al_systemfeld f ON f.syf_id = "
                              "e.syf_id WHERE f.al_id = :al AND e.status > 1"),
               {{kAl, al_id}}) > 0;
}

// A refusal returns after a warning and before the write scope opens, so it writes nothing. An
// empty entry in the change keeps the stored column.
bool AuslosungOptionen::speichern(int al_id, const OptionAenderung& a) {
    const auto alt = lesen(al_id);
    if (!alt) {
        m_prompt.warning(Meldung::nichtVorhanden(QStringLiteral("Auslosung"), al_id));
        return false;
    }
    OptionWerte neu = *alt;
    for (int i = 0; i < 12; ++i) {
        if (!a.werte[i])
            continue;
        const int v = *a.werte[i];
        // Only the values given are range-checked here. A range column is reported with its
        // bounds, and a list column with the value alone.
        if (!zulaessig(i, v)) {
            const QString name = QString::fromLatin1(OptionWerte::namen()[i]);
            const auto b = bereich(i);
            m_prompt.warning(b ? Meldung::ungueltig(name, v, b->first, b->second)
                               : Meldung::ungueltig(name, QString::number(v)));
            return false;
        }
        neu.wert(i) = v;
    }
    const int t_id =
        m_db.scalar(QStringLiteral("SELECT k.t_id FROM al_conf a JOIN konkurrenz n ON n.kn_id = "
                                   "a.kn_id JOIN klassen k ON k.kl_id = n.kl_id WHERE a.al_id = :al"),
                    {{kAl, al_id}})
            .toInt();
    // Whether each list is kept depends on the merged tiopt and sropt, so a mode change and a list
    // given in the same save are judged together.
    const bool tischeBleiben = tischeWaehlbar(neu.tiopt), srBleiben = srKonkurrenzenWaehlbar(neu.sropt);
    if (a.tische) {
        // A non-empty list for a mode that does not keep it is refused. An empty one is accepted.
        if (!tischeBleiben && !a.tische->empty()) {
            m_prompt.warning(Meldung::ungueltig(QStringLiteral("tische"), liste(*a.tische)));
            return false;
        }
        for (int ts : *a.tische)
            if (m_db.count(
                    QStringLiteral("SELECT COUNT(*) FROM zd_tische t JOIN tk_turnierhallen h ON h.hab_id = "
                                   "t.hab_id WHERE t.ts_id = :ts AND h.t_id = :t"),
                    {{QStringLiteral(":ts"), ts}, {QStringLiteral(":t"), t_id}}) == 0) {
                m_prompt.warning(Meldung::nichtVorhanden(QStringLiteral("Tisch"), ts));
                return false;
            }
        neu.tische = *a.tische;
    }
    if (a.srKonkurrenzen) {
        if (!srBleiben && !a.srKonkurrenzen->empty()) {
            m_prompt.warning(Meldung::ungueltig(QStringLiteral("sr-konkurrenzen"), liste(*a.srKonkurrenzen)));
            return false;
        }
        for (int kn : *a.srKonkurrenzen)
            if (m_db.count(
                    QStringLiteral("SELECT COUNT(*) FROM konkurrenz n JOIN klassen k ON k.kl_id = n.kl_id "
                                   "WHERE n.kn_id = :kn AND k.t_id = :t"),
                    {{QStringLiteral(":kn"), kn}, {QStringLiteral(":t"), t_id}}) == 0) {
                m_prompt.warning(Meldung::nichtVorhanden(QStringLiteral("Konkurrenz"), kn));
                return false;
            }
        neu.srKonkurrenzen = *a.srKonkurrenzen;
    }
    if (m_db.count(QStringLiteral("SELECT COUNT(*) FROM al_systemfeld WHERE al_id = :al"), {{kAl, al_id}}) ==
        0) {
        m_prompt.warning(
            QStringLiteral("Optionen sind erst nach der Gruppen- bzw. KO-Feld-Konfiguration möglich!"));
        return false;
    }
    // Only a changed value is blocked, so saving the same gse again passes even when results
    // exist.
    if (neu.gse != alt->gse && gseGesperrt(al_id)) {
        m_prompt.warning(QStringLiteral(
            "Gewinnsätze können nicht mehr geändert werden, da bereits Ergebnisse vorhanden sind!"));
        return false;
    }
    const std::pair<int, const char*> pflicht[] = {{Kohoehe, "KO-Feld Spielfelder Anzahl"},
                                                   {Kobr, "KO-Feld Spielfeld Breite"},
                                                   {Kosicht, "KO-Feld Ausrichtung"},
                                                   {Sglep, "Siegerliste Einzel bis Platz"},
                                                   {Sgldp, "Siegerliste Doppel bis Platz"},
                                                   {Gse, "Gewinnsätze"},
                                                   {Srzdr, "SR-Zettel Format"}};
    // This checks the merged values, so a stored failing value such as kohoehe 0 must be supplied
    // in this save. turopt, tiopt, sropt, sglopt and srzopt are checked only when given.
    for (const auto& [spalte, label] : pflicht)
        if (!zulaessig(spalte, neu.wert(spalte))) {
            m_prompt.warning(Meldung::erforderlich(QString::fromUtf8(label)));
            return false;
        }
    // A mode without a picker deletes the stored list even when the save named none. Example:
    // changing tiopt from 1 to 0 empties tische.
    if (!tischeBleiben)
        neu.tische.clear();
    if (!srBleiben)
        neu.srKonkurrenzen.clear();
    for (auto* l : {&neu.tische, &neu.srKonkurrenzen}) {
        std::sort(l->begin(), l->end());
        l->erase(std::unique(l->begin(), l->end()), l->end());
    }

    WriteScope tx(m_db, m_prompt);
    Binds b{{kAl, al_id}};
    QStringList set;
    // Builds "turopt = :turopt, ..." for all twelve columns, so unchanged columns are rewritten
    // too.
    for (int i = 0; i < 12; ++i) {
        const QString name = QString::fromLatin1(OptionWerte::namen()[i]);
        set << name + QStringLiteral(" = :") + name;
        b.emplace_back(QStringLiteral(":") + name, neu.wert(i));
    }
    Query u = m_db.prepare(QStringLiteral("UPDATE al_conf SET ") + set.join(QStringLiteral(", ")) +
                           QStringLiteral(" WHERE al_id = :al"));
    u.bind(b).exec();
    if (u.numRowsAffected() <= 0) {
        tx.prompt().warning(Meldung::nichtVorhanden(QStringLiteral("Auslosung"), al_id));
        return false;
    }
    // The list rows are replaced as a whole: rows of kinds 0 and 1 are deleted, then one row is
    // inserted per sorted, deduplicated entry, with 0 in the unused id column and in sr_id.
    m_db.exec(QStringLiteral("DELETE FROM sb_optionen WHERE al_id = :al AND opttyp IN (0, 1)"),
              {{kAl, al_id}});
    Query ins =
        m_db.prepare(QStringLiteral("INSERT INTO sb_optionen (al_id, opttyp, ts_id, kn_id, sr_id) VALUES "
                                    "(:al, :typ, :ts, :kn, 0)"));
    for (int ts : neu.tische)
        ins.bind(kAl, al_id)
            .bind(QStringLiteral(":typ"), 0)
            .bind(QStringLiteral(":ts"), ts)
            .bind(QStringLiteral(":kn"), 0)
            .exec();
    for (int kn : neu.srKonkurrenzen)
        ins.bind(kAl, al_id)
            .bind(QStringLiteral(":typ"), 1)
            .bind(QStringLiteral(":ts"), 0)
            .bind(QStringLiteral(":kn"), kn)
            .exec();
    tx.commit();
    // Runs only after the commit. Every column except kohoehe and kosicht becomes a default for
    // later draws in this run; the lists are not copied.
    OptionWerte& v = sitzungsVorgaben();
    for (int i = 0; i < 12; ++i)
        if (i != Kohoehe && i != Kosicht)
            v.wert(i) = neu.wert(i);
    return true;
}

} // namespace ralivo
