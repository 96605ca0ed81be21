/*
 * Manages draws (al_conf rows): it reads them with caption and unplaced count, creates them,
 * changes count and name, deletes them with their fields, and releases them. liste and lesen share
 * the SQL stem kZeileSql and the row builder zeileAus, so both return rows of the same shape.
 * Every change runs inside a WriteScope and takes effect only at tx.commit(); an early return
 * skips the commit. Checks that may show a message run before the scope opens. Deleting and
 * activating repeat their refusal check inside it, because a question to the user comes in
 * between.
 */
#include "draw/Auslosungen.h"

#include "core/Input.h"
#include "core/Meldungen.h"
#include "core/Prompt.h"
#include "core/Texts.h"
#include "db/Db.h"
#include "db/TDM.h"
#include "db/WriteScope.h"
#include "draw/AuslosungOptionen.h"
#include "draw/Ergebnisfeld.h"

namespace ralivo {

namespace {
const QString kAl = QStringLiteral(":al");
const QString kAnzahlLabel = QStringLiteral("Anzahl Teilnehmer für Auslosung");

} // namespace

// This is the kind tag used in captions; unknown kinds give an empty string.
QString Auslosungen::kuerzel(int sy_typ) {
    switch (sy_typ) {
    case 1:
        return QStringLiteral("[RG]");
    case 2:
        return QStringLiteral("[KO]");
    case 3:
        return QStringLiteral("[CH]");
    default:
        return {};
    }
}

namespace {
// For example, (7, "Damen", 1, "Vorrunde") gives " 7 Damen [RG] - Vorrunde"; an empty al_bez drops
// the " - " part.
QString captionAus(int al_id, const QString& kn_bez, int sy_typ, const QString& al_bez) {
    QString c = QLatin1Char(' ') + QString::number(al_id) + QLatin1Char(' ') + kn_bez + QLatin1Char(' ') +
                Auslosungen::kuerzel(sy_typ);
    if (!al_bez.isEmpty())
        c += QStringLiteral(" - ") + al_bez;
    return c;
}

// Column 10 sums granz over all groups of the draw, and zeileAus uses it to compute the unplaced
// count. Callers append their JOIN or WHERE, which is why the stem ends in a space.
const QString kZeileSql =
    QStringLiteral("SELECT a.al_id, a.kn_id, a.sy_typ, a.alanz, a.al_anw, a.al_freigabe, a.al_betrieb, "
                   "a.altyp, n.kn_bez, a.al_bez, "
                   "(SELECT COALESCE(SUM(f.granz), 0) FROM al_systemfeld f WHERE f.al_id = a.al_id) "
                   "FROM al_conf a LEFT JOIN konkurrenz n ON n.kn_id = a.kn_id ");

// The fields are positional in AuslosungZeile order. nichtVerplant is set only for round robin.
// For example, alanz 20 with groups of 8 and 6 leaves 6.
AuslosungZeile zeileAus(const Query& q) {
    AuslosungZeile z{q.toInt(0),   q.toInt(1),
                     q.toInt(2),   q.toInt(3),
                     q.toInt(4),   q.toInt(5),
                     q.toInt(6),   q.toInt(7),
                     std::nullopt, captionAus(q.toInt(0), q.toString(8), q.toInt(2), q.toString(9))};
    if (z.sy_typ == 1)
        z.nichtVerplant = z.alanz - q.toInt(10);
    return z;
}
} // namespace

QString Auslosungen::caption(int al_id) {
    const auto z = lesen(al_id);
    return z ? z->caption : QString();
}

std::vector<AuslosungZeile> Auslosungen::liste(int t_id) {
    // The inner join on klassen leaves out draws without a matching competition row, which lesen's
    // LEFT JOIN alone would keep.
    Query q = m_db.prepare(kZeileSql + QStringLiteral("JOIN klassen k ON k.kl_id = n.kl_id WHERE k.t_id = :t "
                                                      "ORDER BY a.al_id"));
    q.bind(QStringLiteral(":t"), t_id).exec();
    std::vector<AuslosungZeile> out;
    while (q.next())
        out.push_back(zeileAus(q));
    return out;
}

std::optional<AuslosungZeile> Auslosungen::lesen(int al_id) {
    Query q = m_db.prepare(kZeileSql + QStringLiteral("WHERE a.al_id = :al"));
    q.bind(kAl, al_id).exec();
    if (!q.next())
        return std::nullopt;
    return zeileAus(q);
}

// Without anwesend the count comes from TDM::klasse_anzahl. With it, typ 1 counts present singles
// entries, and any other typ counts pairs whose two partners are both present.
int Auslosungen::maximum(int kn_id, bool anwesend) {
    const int typ = m_db.scalar(QStringLiteral("SELECT typ FROM konkurrenz WHERE kn_id = :kn"),
                                {{QStringLiteral(":kn"), kn_id}})
                        .toInt();
    if (!anwesend)
        return TDM(m_db, m_prompt).klasse_anzahl(kn_id, typ);
    if (typ == 1)
        return m_db.count(
            QStringLiteral("SELECT COUNT(*) FROM amklasse k JOIN anmeldung m ON m.am_id = k.am_id "
                           "WHERE k.kn_id = :kn AND m.anwesend = 1"),
            {{QStringLiteral(":kn"), kn_id}});
    return m_db.count(
        QStringLiteral("SELECT COUNT(*) FROM amdoppel d JOIN anmeldung m1 ON m1.am_id = d.am_id1 "
                       "JOIN anmeldung m2 ON m2.am_id = d.am_id2 WHERE d.kn_id = :kn AND "
                       "m1.anwesend = 1 AND m2.anwesend = 1"),
        {{QStringLiteral(":kn"), kn_id}});
}

QString Auslosungen::maximumLabel(int n) {
    return QStringLiteral("Anzahl Teilnehmer (maximal %1)").arg(n);
}

// Gives the smallest power of two not below alanz, capped at 32. For example, 5 to 8 give 8, 17
// and more give 32, 2 gives 2, and 0 or 1 give 0.
int Auslosungen::kohoeheFuer(int alanz) {
    if (alanz > 16)
        return 32;
    if (alanz >= 9)
        return 16;
    if (alanz >= 5)
        return 8;
    if (alanz >= 3)
        return 4;
    return alanz == 2 ? 2 : 0;
}

// The flag is set from 128 participants on.
int Auslosungen::kosichtFuer(int alanz) {
    return alanz >= 128 ? 1 : 0;
}

int Auslosungen::nichtVerplant(int al_id) {
    const auto z = lesen(al_id);
    return z && z->nichtVerplant ? *z->nichtVerplant : 0;
}

bool Auslosungen::hatErgebnisse(int al_id) {
    return AuslosungOptionen(m_db, m_prompt).gseGesperrt(al_id);
}

bool Auslosungen::hatFelder(int al_id) {
    return m_db.count(QStringLiteral("SELECT COUNT(*) FROM al_systemfeld WHERE al_id = :al"),
                      {{kAl, al_id}}) > 0;
}

// Refusals come in order: no competition or system chosen, then an unknown competition, a kind
// outside 1–3, and a count outside 0..maximum. Each shows one message and returns nullopt.
std::optional<int> Auslosungen::neu(const AuslosungDaten& d) {
    const bool konkurrenzDa = m_db.count(QStringLiteral("SELECT COUNT(*) FROM konkurrenz WHERE kn_id = :kn"),
                                         {{QStringLiteral(":kn"), d.kn_id}});
    // pruefeEingabe receives a non-empty text only when the field was set.
    if (!Utils::pruefeEingabe(d.kn_id > 0 ? QStringLiteral("x") : QString(), QStringLiteral("Konkurrenz"),
                              m_prompt) ||
        !Utils::pruefeEingabe(d.sy_typ != 0 ? QStringLiteral("x") : QString(), QStringLiteral("Spielsystem"),
                              m_prompt))
        return std::nullopt;
    if (!konkurrenzDa) {
        m_prompt.warning(Meldung::nichtVorhanden(QStringLiteral("Konkurrenz"), d.kn_id));
        return std::nullopt;
    }
    if (d.sy_typ < 1 || d.sy_typ > 3) {
        m_prompt.warning(Meldung::ungueltig(QStringLiteral("Spielsystem"), QString::number(d.sy_typ)));
        return std::nullopt;
    }
    const int max = maximum(d.kn_id, d.anwesend);
    // Without a count, the draw takes the maximum of its competition.
    const int alanz = d.alanz.value_or(max);
    if (alanz < 0 || alanz > max) {
        m_prompt.warning(Meldung::ungueltig(kAnzahlLabel, alanz, 0, max));
        return std::nullopt;
    }
    // The new row takes the session's option defaults.
    const OptionWerte o = AuslosungOptionen::sitzungsVorgaben();

    WriteScope tx(m_db, m_prompt);
    // A missing key aborts before commit, so nothing of the draw is committed.
    const auto al_id = TDM(tx).max_ID_table(QStringLiteral("al_conf"), QStringLiteral("al_id"), 9999);
    if (!al_id)
        return std::nullopt;
    // A new draw depends on no other draw (altyp 0), is not released and is not in operation.
    // kohoehe and kosicht follow from the count.
    m_db.exec(QStringLiteral(
                  "INSERT INTO al_conf (al_id, kn_id, al_bez, alanz, sy_typ, altyp, al_anw, al_freigabe, "
                  "al_betrieb, turopt, tiopt, sropt, kohoehe, kobr, kosicht, sglopt, sglep, sgldp, srzopt, "
                  "srzdr, gse) VALUES (:al, :kn, :bez, :anz, :typ, 0, :anw, 0, 0, :turopt, :tiopt, :sropt, "
                  ":kohoehe, :kobr, :kosicht, :sglopt, :sglep, :sgldp, :srzopt, :srzdr, :gse)"),
              {{kAl, *al_id},
               {QStringLiteral(":kn"), d.kn_id},
               {QStringLiteral(":bez"), Utils::feldText(d.al_bez, 50)},
               {QStringLiteral(":anz"), alanz},
               {QStringLiteral(":typ"), d.sy_typ},
               {QStringLiteral(":anw"), d.anwesend ? 1 : 0},
               {QStringLiteral(":turopt"), o.turopt},
               {QStringLiteral(":tiopt"), o.tiopt},
               {QStringLiteral(":sropt"), o.sropt},
               {QStringLiteral(":kohoehe"), kohoeheFuer(alanz)},
               {QStringLiteral(":kobr"), o.kobr},
               {QStringLiteral(":kosicht"), kosichtFuer(alanz)},
               {QStringLiteral(":sglopt"), o.sglopt},
               {QStringLiteral(":sglep"), o.sglep},
               {QStringLiteral(":sgldp"), o.sgldp},
               {QStringLiteral(":srzopt"), o.srzopt},
               {QStringLiteral(":srzdr"), o.srzdr},
               {QStringLiteral(":gse"), o.gse}});
    // A Swiss draw gets its single field at once: grnr 1, granz = alanz, sy_id 0, positions
    // 1..alanz. Ergebnisfeld_anlegen with sy_id 0 then builds the first-round pairings.
    if (d.sy_typ == 3) {
        const auto syf =
            TDM(tx).max_ID_table(QStringLiteral("al_systemfeld"), QStringLiteral("syf_id"), 9999);
        if (!syf)
            return std::nullopt;
        m_db.exec(
            QStringLiteral("INSERT INTO al_systemfeld (syf_id, al_id, grnr, granz, sy_id, ab_platz) VALUES "
                           "(:syf, :al, 1, :anz, 0, 1)"),
            {{QStringLiteral(":syf"), *syf}, {kAl, *al_id}, {QStringLiteral(":anz"), alanz}});
        if (!positionenAnlegen(m_db, tx.prompt(), *syf, 1, alanz) ||
            !Ergebnisfeld(tx).Ergebnisfeld_anlegen(*syf, 0))
            return std::nullopt;
    }
    tx.commit();
    return al_id;
}

std::vector<std::pair<int, QString>> Auslosungen::konkurrenzen(int t_id) {
    Query q =
        m_db.prepare(QStringLiteral("SELECT n.kn_id, n.kn_bez FROM konkurrenz n JOIN klassen k ON k.kl_id = "
                                    "n.kl_id WHERE k.t_id = :t ORDER BY n.kn_id"));
    q.bind(QStringLiteral(":t"), t_id).exec();
    std::vector<std::pair<int, QString>> out;
    while (q.next())
        out.emplace_back(q.value(0).toInt(), q.value(1).toString());
    return out;
}

QString Auslosungen::bezeichnung(int al_id) {
    return m_db.scalar(QStringLiteral("SELECT al_bez FROM al_conf WHERE al_id = :al"), {{kAl, al_id}})
        .toString();
}

Auslosungen::Bereich Auslosungen::anzahlBereich(int al_id) {
    const auto z = lesen(al_id);
    if (!z)
        return {};
    Bereich b;
    // The maximum never falls below the stored count, so a draw stays editable after entries have
    // withdrawn. A Swiss draw cannot drop below its largest field; other kinds keep min 0.
    b.max = std::max(maximum(z->kn_id, z->al_anw == 1), z->alanz);
    if (z->sy_typ == 3)
        b.min =
            m_db.count(QStringLiteral("SELECT COALESCE(MAX(granz), 0) FROM al_systemfeld WHERE al_id = :al"),
                       {{kAl, al_id}});
    return b;
}

bool Auslosungen::aendern(int al_id, std::optional<int> alanz, std::optional<QString> al_bez) {
    const auto z = lesen(al_id);
    if (!z) {
        m_prompt.warning(Meldung::nichtVorhanden(QStringLiteral("Auslosung"), al_id));
        return false;
    }
    // An omitted count keeps the stored one, but it is still checked against the current range.
    const int anzahl = alanz.value_or(z->alanz);
    const auto [min, max] = anzahlBereich(al_id);
    if (anzahl < min || anzahl > max) {
        m_prompt.warning(Meldung::ungueltig(kAnzahlLabel, anzahl, min, max));
        return false;
    }
    WriteScope tx(m_db, m_prompt);
    Binds b{{kAl, al_id}, {QStringLiteral(":anz"), anzahl}};
    QString sql = QStringLiteral("UPDATE al_conf SET alanz = :anz");
    // The name is updated only when one is given; otherwise it stays unchanged.
    if (al_bez) {
        sql += QStringLiteral(", al_bez = :bez");
        b.emplace_back(QStringLiteral(":bez"), Utils::feldText(*al_bez, 50));
    }
    m_db.exec(sql + QStringLiteral(" WHERE al_id = :al"), b);
    // Swiss fields grow with the count. Positions are added from the old granz + 1, so granz is
    // updated only afterwards. Equal counts add nothing, because positionenAnlegen returns at once
    // when bis < von.
    if (z->sy_typ == 3) {
        Query f = m_db.prepare(QStringLiteral("SELECT syf_id, granz FROM al_systemfeld WHERE al_id = :al"));
        f.bind(kAl, al_id).exec();
        std::vector<std::pair<int, int>> felder;
        while (f.next())
            felder.emplace_back(f.toInt(0), f.toInt(1));
        for (const auto& [syf, granz] : felder)
            if (!positionenAnlegen(m_db, tx.prompt(), syf, granz + 1, anzahl))
                return false;
        m_db.exec(QStringLiteral("UPDATE al_systemfeld SET granz = :anz WHERE al_id = :al"),
                  {{kAl, al_id}, {QStringLiteral(":anz"), anzahl}});
    }
    tx.commit();
    return true;
}

std::optional<QString> Auslosungen::loeschSperre(int al_id) {
    const auto z = lesen(al_id);
    if (!z)
        return Meldung::nichtVorhanden(QStringLiteral("Auslosung"), al_id);
    if (z->sy_typ == 3) {
        if (z->al_freigabe == 1 || z->al_betrieb == 1 || hatErgebnisse(al_id))
            return QStringLiteral(
                "Auslosung kann nicht gelöscht werden, da sie aktiv ist oder Ergebnisse besitzt!");
    } else if (hatFelder(al_id)) {
        return QStringLiteral(
            "Auslosung kann nicht gelöscht werden, da noch Gruppen bzw. ein KO-Feld vorhanden sind!");
    }
    // Another draw whose altyp names this one blocks deleting it; a row pointing at itself does
    // not count.
    if (m_db.count(QStringLiteral("SELECT COUNT(*) FROM al_conf WHERE altyp = :al AND al_id <> :al"),
                   {{kAl, al_id}}) > 0)
        return QStringLiteral(
            "Auslosung kann nicht gelöscht werden, da eine andere Auslosung von ihr abhängt!");
    return std::nullopt;
}

bool Auslosungen::loeschen(int al_id) {
    if (const auto sperre = loeschSperre(al_id)) {
        m_prompt.warning(*sperre);
        return false;
    }
    if (!m_prompt.confirm(QStringLiteral("Soll Auslosung ") + caption(al_id) +
                          QStringLiteral(" wirklich gelöscht werden ?")))
        return false;
    // The refusal check runs again inside the write scope.
    WriteScope tx(m_db, m_prompt);
    // Another workstation may have changed the draw while the question was open.
    if (const auto sperre = loeschSperre(al_id)) {
        tx.prompt().warning(*sperre);
        return false;
    }
    Query f = m_db.prepare(QStringLiteral("SELECT syf_id FROM al_systemfeld WHERE al_id = :al"));
    f.bind(kAl, al_id).exec();
    std::vector<int> felder;
    while (f.next())
        felder.push_back(f.toInt(0));
    // Each field goes with its results, positions and control rows. Then the draw's own control
    // rows and its options of opttyp 0 and 1 are removed, and the al_conf row last.
    for (int syf : felder)
        systemfeldEntfernen(m_db, syf);
    m_db.exec(QStringLiteral("DELETE FROM sb_spielsteuerung WHERE al_id = :al"), {{kAl, al_id}});
    m_db.exec(QStringLiteral("DELETE FROM sb_optionen WHERE al_id = :al AND opttyp IN (0, 1)"),
              {{kAl, al_id}});
    m_db.exec(QStringLiteral("DELETE FROM al_conf WHERE al_id = :al"), {{kAl, al_id}});
    tx.commit();
    return true;
}

bool Auslosungen::aktivieren(int al_id, bool aktiv) {
    const auto z = lesen(al_id);
    if (!z) {
        m_prompt.warning(Meldung::nichtVorhanden(QStringLiteral("Auslosung"), al_id));
        return false;
    }
    if (z->al_betrieb == 1) {
        m_prompt.warning(QStringLiteral("Die Auslosung ist IN BETRIEB!"));
        return false;
    }
    // The check for free positions only warns; release still goes ahead. A draw without any
    // positions also triggers the warning.
    if (aktiv) {
        const int positionen =
            m_db.count(QStringLiteral("SELECT COUNT(*) FROM al_starterfeld s JOIN al_systemfeld f "
                                      "ON f.syf_id = s.syf_id WHERE f.al_id = :al"),
                       {{kAl, al_id}});
        const int frei =
            m_db.count(QStringLiteral("SELECT COUNT(*) FROM al_starterfeld s JOIN al_systemfeld f ON "
                                      "f.syf_id = s.syf_id WHERE f.al_id = :al AND s.amkd_id = 0"),
                       {{kAl, al_id}});
        if (positionen == 0 || frei > 0)
            m_prompt.warning(
                QStringLiteral("Achtung! Es sind keine oder nicht alle Startfelder mit Spielern besetzt!"));
    }
    WriteScope tx(m_db, m_prompt);
    // z was read before the warning dialog, so al_betrieb is read again inside the write.
    if (m_db.count(QStringLiteral("SELECT COUNT(*) FROM al_conf WHERE al_id = :al AND al_betrieb = 1"),
                   {{kAl, al_id}}) > 0) {
        tx.prompt().warning(QStringLiteral("Die Auslosung ist IN BETRIEB!"));
        return false;
    }
    m_db.exec(QStringLiteral("UPDATE al_conf SET al_freigabe = :f WHERE al_id = :al"),
              {{kAl, al_id}, {QStringLiteral(":f"), aktiv ? 1 : 0}});
    // Releasing a knockout draw decides the matches against byes at once.
    if (aktiv && z->sy_typ == 2)
        Ergebnisfeld(tx).Gewinner_KOFreilos_setzen(al_id);
    tx.commit();
    // The hook runs only after a successful commit, for releasing and withdrawing alike, and only
    // when one is set.
    if (nachAktivierung)
        nachAktivierung(al_id);
    return true;
}

} // namespace ralivo
