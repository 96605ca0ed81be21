/*
 * Creates, changes and deletes the fields of a draw: numbered groups for sy_typ 1 draws and one
 * knockout field for sy_typ 2. Each write first validates outside a transaction with warnings on
 * m_prompt, then opens a WriteScope and rechecks what may have changed before touching
 * al_systemfeld, creating positions with positionenAnlegen and result fields with Ergebnisfeld.
 * Offered systems come from sy_systeme by type and size, group sizes rounded with
 * geradeAufgerundet and knockout sizes from koGroesse. Removing the last field also deletes the
 * draw's sb_optionen rows of opttyp 0 and 1.
 */
#include "draw/Systemfelder.h"

#include "core/Meldungen.h"
#include "core/Prompt.h"
#include "db/Db.h"
#include "db/TDM.h"
#include "db/WriteScope.h"
#include "draw/Auslosungen.h"
#include "draw/Ergebnisfeld.h"

#include <algorithm>
#include <map>

namespace ralivo {

namespace {
const QString kAl = QStringLiteral(":al");
const QString kSyf = QStringLiteral(":syf");
const QString kZuWenige = QStringLiteral("Es sind nicht genügend nicht verplante Teilnehmer vorhanden!");
const QString kKoGesperrt =
    QStringLiteral("KO-Feld kann nicht geändert werden, da die Auslosung aktiv ist oder Ergebnisse besitzt!");

QString nummerVergeben(int grnr) {
    return QStringLiteral("Gruppe Nr. %1 ist in dieser Auslosung bereits vorhanden!").arg(grnr);
}
} // namespace

// The caption depends on the draw's sy_typ, e.g. grnr 3 with granz 8 gives "Gruppe Nr. 3  -
// Anz.:8"; the count column includes results of every status.
std::vector<SystemfeldZeile> Systemfelder::liste(int al_id) {
    const int typ =
        m_db.scalar(QStringLiteral("SELECT sy_typ FROM al_conf WHERE al_id = :al"), {{kAl, al_id}}).toInt();
    Query q = m_db.prepare(QStringLiteral(
        "SELECT f.syf_id, f.grnr, f.granz, f.sy_id, f.ab_platz, (SELECT COUNT(*) FROM sb_ergebnisse e WHERE "
        "e.syf_id = f.syf_id), s.sy_bez FROM al_systemfeld f LEFT JOIN sy_systeme s ON s.sy_id = f.sy_id "
        "WHERE f.al_id = :al ORDER BY f.grnr, f.syf_id"));
    q.bind(kAl, al_id).exec();
    std::vector<SystemfeldZeile> out;
    while (q.next()) {
        SystemfeldZeile z{q.toInt(0), q.toInt(1), q.toInt(2), q.toInt(3),
                          q.toInt(4), q.toInt(5), {},         q.toString(6)};
        z.caption = typ == 1 ? QStringLiteral("Gruppe Nr. %1  -  Anz.:%2").arg(z.grnr).arg(z.granz)
                             : QStringLiteral("KO-Feld  -  Anz.:%1").arg(z.granz);
        out.push_back(z);
    }
    return out;
}

// Smallest power of two not below alanz, capped at 256: 5 gives 8, 8 gives 8, 300 gives 256, under
// 2 gives 0.
int Systemfelder::koGroesse(int alanz) {
    if (alanz < 2)
        return 0;
    int s = 2;
    while (s < alanz && s < 256)
        s *= 2;
    return s;
}

namespace {
std::vector<SystemAngebot> systeme(Db& db, int typ, int gr) {
    Query q = db.prepare(QStringLiteral(
        "SELECT sy_id, sy_gr, sy_bez FROM sy_systeme WHERE sy_typ = :typ AND sy_gr = :gr ORDER BY sy_id"));
    q.bind(QStringLiteral(":typ"), typ).bind(QStringLiteral(":gr"), gr).exec();
    std::vector<SystemAngebot> out;
    while (q.next())
        out.push_back({q.toInt(0), q.toInt(1), q.toString(2)});
    return out;
}
} // namespace

std::vector<SystemAngebot> Systemfelder::gruppenSysteme(int granz) {
    // The size is rounded with geradeAufgerundet before the lookup, so one system can serve two
    // neighbouring sizes.
    return systeme(m_db, 1, geradeAufgerundet(granz));
}

std::vector<SystemAngebot> Systemfelder::koSysteme(int al_id) {
    const int alanz =
        m_db.scalar(QStringLiteral("SELECT alanz FROM al_conf WHERE al_id = :al"), {{kAl, al_id}}).toInt();
    const int gr = koGroesse(alanz);
    // Size 0 yields no offer, so koFeld then refuses any system through pruefeSystem.
    return gr == 0 ? std::vector<SystemAngebot>{} : systeme(m_db, 2, gr);
}

bool Systemfelder::feldHatErgebnisse(int syf_id) {
    // Only rows with status above 1 count as results.
    return m_db.count(QStringLiteral("SELECT COUNT(*) FROM sb_ergebnisse WHERE syf_id = :syf AND status > 1"),
                      {{kSyf, syf_id}}) > 0;
}

// Checks existence and type only; al_freigabe is returned but not checked here.
std::optional<Systemfelder::Draw> Systemfelder::draw(int al_id, int sy_typ) {
    Query q =
        m_db.prepare(QStringLiteral("SELECT sy_typ, alanz, al_freigabe FROM al_conf WHERE al_id = :al"));
    q.bind(kAl, al_id).exec();
    if (!q.next()) {
        m_prompt.warning(Meldung::nichtVorhanden(QStringLiteral("Auslosung"), al_id));
        return std::nullopt;
    }
    if (q.toInt(0) != sy_typ) {
        m_prompt.warning(sy_typ == 1 ? QStringLiteral("Nur für Ranglisten-Auslosungen möglich!")
                                     : QStringLiteral("Nur für KO-Auslosungen möglich!"));
        return std::nullopt;
    }
    return Draw{al_id, q.toInt(0), q.toInt(1), q.toInt(2)};
}

int Systemfelder::nichtVerplant(int al_id) {
    return Auslosungen(m_db, m_prompt).nichtVerplant(al_id);
}

// Both bounds are inclusive.
bool Systemfelder::pruefeBereich(const QString& label, int wert, int min, int max) {
    if (wert >= min && wert <= max)
        return true;
    m_prompt.warning(Meldung::ungueltig(label, wert, min, max));
    return false;
}

// A system not offered gets one of two warnings: unknown id, or existing but not selectable here.
bool Systemfelder::pruefeSystem(int sy_id, const std::vector<SystemAngebot>& angebot) {
    if (std::any_of(angebot.begin(), angebot.end(),
                    [sy_id](const SystemAngebot& a) { return a.sy_id == sy_id; }))
        return true;
    if (m_db.count(QStringLiteral("SELECT COUNT(*) FROM sy_systeme WHERE sy_id = :sy"),
                   {{QStringLiteral(":sy"), sy_id}}) == 0)
        m_prompt.warning(Meldung::nichtVorhanden(QStringLiteral("Spielsystem"), sy_id));
    else
        m_prompt.warning(QStringLiteral("Spielsystem %1 ist hier nicht wählbar!").arg(sy_id));
    return false;
}

// ausser_syf excludes the field being renamed; callers creating a group pass 0.
bool Systemfelder::gruppeNummerFrei(int al_id, int grnr, int ausser_syf) {
    if (m_db.count(
            QStringLiteral("SELECT COUNT(*) FROM al_systemfeld WHERE al_id = :al AND grnr = :g AND syf_id <> "
                           ":syf"),
            {{kAl, al_id}, {QStringLiteral(":g"), grnr}, {kSyf, ausser_syf}}) == 0)
        return true;
    m_prompt.warning(nummerVergeben(grnr));
    return false;
}

std::optional<int> Systemfelder::feldAnlegen(WriteScope& tx, int al_id, int grnr, int granz, int sy_id,
                                             int ab_platz) {
    // syf_id comes from max_ID_table with ceiling 9999; an empty result aborts before any insert.
    const auto syf = TDM(tx).max_ID_table(QStringLiteral("al_systemfeld"), QStringLiteral("syf_id"), 9999);
    if (!syf)
        return std::nullopt;
    m_db.exec(QStringLiteral(
                  "INSERT INTO al_systemfeld (syf_id, al_id, grnr, granz, sy_id, ab_platz) VALUES (:syf, "
                  ":al, :g, :anz, :sy, :ab)"),
              {{kSyf, *syf},
               {kAl, al_id},
               {QStringLiteral(":g"), grnr},
               {QStringLiteral(":anz"), granz},
               {QStringLiteral(":sy"), sy_id},
               {QStringLiteral(":ab"), ab_platz}});
    // Creates positions 1 to granz for the new field.
    if (!positionenAnlegen(m_db, tx.prompt(), *syf, 1, granz))
        return std::nullopt;
    return syf;
}

void Systemfelder::letztesFeldWeg(int al_id) {
    // Options are removed only when the draw has no field left.
    if (m_db.count(QStringLiteral("SELECT COUNT(*) FROM al_systemfeld WHERE al_id = :al"), {{kAl, al_id}}) ==
        0)
        m_db.exec(QStringLiteral("DELETE FROM sb_optionen WHERE al_id = :al AND opttyp IN (0, 1)"),
                  {{kAl, al_id}});
}

GruppenDaten Systemfelder::gruppenVorgabe(int al_id) {
    GruppenDaten d;
    std::vector<int> nummern;
    for (const SystemfeldZeile& z : liste(al_id))
        nummern.push_back(z.grnr);
    // Defaults to count + 1, else the lowest free number; e.g. numbers {1, 2, 4}: 4 is taken, so
    // the search from 1 gives 3.
    int g = static_cast<int>(nummern.size()) + 1;
    if (std::find(nummern.begin(), nummern.end(), g) != nummern.end())
        for (g = 1; std::find(nummern.begin(), nummern.end(), g) != nummern.end(); ++g) {
        }
    d.grnr = g;
    // At most 16 and at most the unplaced participants.
    d.granz = std::min(nichtVerplant(al_id), 16);
    const auto sys = gruppenSysteme(*d.granz);
    if (!sys.empty())
        d.sy_id = sys.front().sy_id;
    d.ab_platz = 1;
    return d;
}

std::optional<int> Systemfelder::gruppeNeu(int al_id, const GruppenDaten& eingabe) {
    const auto a = draw(al_id, 1);
    if (!a)
        return std::nullopt;
    const int n = nichtVerplant(al_id);
    if (n < 2) {
        m_prompt.warning(kZuWenige);
        return std::nullopt;
    }
    const GruppenDaten vorgabe = gruppenVorgabe(al_id);
    const int gruppen = static_cast<int>(liste(al_id).size());
    const int grnr = eingabe.grnr.value_or(*vorgabe.grnr);
    // Number range is 1 to groups + 1; size range is 2 to min(unplaced, 16).
    if (!pruefeBereich(QStringLiteral("Gruppe Nr."), grnr, 1, gruppen + 1) ||
        !gruppeNummerFrei(al_id, grnr, 0))
        return std::nullopt;
    const int granz = eingabe.granz.value_or(*vorgabe.granz);
    if (!pruefeBereich(QStringLiteral("Gruppe Anzahl Spieler"), granz, 2, std::min(n, 16)))
        return std::nullopt;
    const auto angebot = gruppenSysteme(granz);
    if (!eingabe.sy_id && angebot.empty()) {
        m_prompt.warning(Meldung::erforderlich(QStringLiteral("Spielsysteme")));
        return std::nullopt;
    }
    // When a system is given but none is offered, pruefeSystem refuses it.
    const int sy_id = eingabe.sy_id.value_or(angebot.empty() ? 0 : angebot.front().sy_id);
    if (!pruefeSystem(sy_id, angebot))
        return std::nullopt;
    const int ab_platz = eingabe.ab_platz.value_or(1);
    if (!pruefeBereich(QStringLiteral("Ab Platz"), ab_platz, 1, std::max(1, 2 * a->alanz)))
        return std::nullopt;

    WriteScope tx(m_db, m_prompt);
    // Under the transaction the unplaced count must still cover the chosen size.
    if (nichtVerplant(al_id) < granz) {
        tx.prompt().warning(kZuWenige);
        return std::nullopt;
    }
    if (!gruppeNummerFrei(al_id, grnr, 0))
        return std::nullopt;
    const auto syf = feldAnlegen(tx, al_id, grnr, granz, sy_id, ab_platz);
    if (!syf || !Ergebnisfeld(tx).Ergebnisfeld_anlegen(*syf, sy_id))
        return std::nullopt;
    tx.commit();
    return grnr;
}

std::optional<std::vector<NeueGruppe>> Systemfelder::gruppenAutomatisch(int al_id, int anzahl) {
    const auto a = draw(al_id, 1);
    if (!a)
        return std::nullopt;
    const int n = nichtVerplant(al_id);
    if (n < 2) {
        m_prompt.warning(kZuWenige);
        return std::nullopt;
    }
    // Bounds are ceil(n/16) to n/2, so each group gets 2 to 16 participants.
    if (!pruefeBereich(QStringLiteral("Anzahl der Gruppen"), anzahl, (n + 15) / 16, n / 2))
        return std::nullopt;
    std::vector<NeueGruppe> gruppen;
    std::map<int, int> systemFuer; // size -> sy_id
    for (int i = 0; i < anzahl; ++i) {
        // Spreads the remainder over the first groups; e.g. n 35, anzahl 3 gives 12, 12, 11.
        const int granz = n / anzahl + (i < n % anzahl ? 1 : 0);
        if (!systemFuer.count(granz)) {
            const auto sys = gruppenSysteme(granz);
            if (sys.empty()) {
                m_prompt.warning(
                    QStringLiteral("Kein Spielsystem für Gruppen mit %1 Spielern vorhanden!").arg(granz));
                return std::nullopt;
            }
            systemFuer[granz] = sys.front().sy_id;
        }
        gruppen.push_back({0, granz, systemFuer[granz]});
    }

    WriteScope tx(m_db, m_prompt);
    // Requires exactly the count the sizes were computed from.
    if (nichtVerplant(al_id) != n) {
        tx.prompt().warning(kZuWenige);
        return std::nullopt;
    }
    // New numbers continue after the highest existing grnr of the draw.
    int grnr = m_db.count(
        QStringLiteral("SELECT COALESCE(MAX(grnr), 0) FROM al_systemfeld WHERE al_id = :al"), {{kAl, al_id}});
    Ergebnisfeld felder(tx);
    for (NeueGruppe& g : gruppen) {
        g.grnr = ++grnr;
        const auto syf = feldAnlegen(tx, al_id, g.grnr, g.granz, g.sy_id, 1);
        if (!syf || !felder.Ergebnisfeld_anlegen(*syf, g.sy_id))
            return std::nullopt;
    }
    tx.commit();
    return gruppen;
}

bool Systemfelder::gruppeAendern(int al_id, int grnr, const GruppenDaten& eingabe) {
    const auto a = draw(al_id, 1);
    if (!a)
        return false;
    const auto felder = liste(al_id);
    const auto it = std::find_if(felder.begin(), felder.end(),
                                 [grnr](const SystemfeldZeile& z) { return z.grnr == grnr; });
    if (it == felder.end()) {
        m_prompt.warning(Meldung::nichtVorhanden(QStringLiteral("Gruppe"), grnr));
        return false;
    }
    const SystemfeldZeile alt = *it;
    const bool ergebnisse = feldHatErgebnisse(alt.syf_id);
    // With results the system may not change; the same id or none given is accepted.
    if (ergebnisse && eingabe.sy_id && *eingabe.sy_id != alt.sy_id) {
        m_prompt.warning(QStringLiteral(
            "Das Spielsystem kann nicht geändert werden, da die Gruppe bereits Ergebnisse besitzt!"));
        return false;
    }
    const int n = nichtVerplant(al_id);
    const int neuNr = eingabe.grnr.value_or(alt.grnr);
    // Renumbering stays within 1 to the number of existing groups and must not collide.
    if (!pruefeBereich(QStringLiteral("Gruppe Nr."), neuNr, 1, static_cast<int>(felder.size())) ||
        !gruppeNummerFrei(al_id, neuNr, alt.syf_id))
        return false;
    const int granz = eingabe.granz.value_or(alt.granz);
    int sy_id = alt.sy_id;
    if (ergebnisse) {
        // With results the size can stay or grow by one, only when it is odd and a participant is
        // unplaced; e.g. 5 allows 5 to 6, 6 allows only 6.
        const int max = alt.granz % 2 == 1 && n >= 1 ? alt.granz + 1 : alt.granz;
        if (!pruefeBereich(QStringLiteral("Gruppe Anzahl Spieler"), granz, alt.granz, max))
            return false;
    } else {
        // The highest occupied posnr is the minimum, so shrinking never cuts off a placed
        // participant.
        const int besetzt = m_db.count(
            QStringLiteral(
                "SELECT COALESCE(MAX(posnr), 0) FROM al_starterfeld WHERE syf_id = :syf AND amkd_id <> 0"),
            {{kSyf, alt.syf_id}});
        const int min = std::max(besetzt, 2), max = std::min(alt.granz + n, 16);
        if (granz != alt.granz && !pruefeBereich(QStringLiteral("Gruppe Anzahl Spieler"), granz, min, max))
            return false;
        const auto angebot = gruppenSysteme(granz);
        if (eingabe.sy_id) {
            sy_id = *eingabe.sy_id;
            if (!pruefeSystem(sy_id, angebot))
                return false;
        } else if (std::none_of(angebot.begin(), angebot.end(),
                                [sy_id](const SystemAngebot& s) { return s.sy_id == sy_id; })) {
            if (angebot.empty()) {
                m_prompt.warning(Meldung::erforderlich(QStringLiteral("Spielsysteme")));
                return false;
            }
            sy_id = angebot.front().sy_id;
        }
    }
    const int ab_platz = eingabe.ab_platz.value_or(alt.ab_platz);
    if (!pruefeBereich(QStringLiteral("Ab Platz"), ab_platz, 1, std::max(1, 2 * a->alanz)))
        return false;

    WriteScope tx(m_db, m_prompt);
    // Aborts if results appeared or vanished or the number was taken since the checks.
    if (feldHatErgebnisse(alt.syf_id) != ergebnisse || !gruppeNummerFrei(al_id, neuNr, alt.syf_id))
        return false;
    m_db.exec(
        QStringLiteral("UPDATE al_systemfeld SET grnr = :g, granz = :anz, sy_id = :sy, ab_platz = :ab WHERE "
                       "syf_id = :syf"),
        {{QStringLiteral(":g"), neuNr},
         {QStringLiteral(":anz"), granz},
         {QStringLiteral(":sy"), sy_id},
         {QStringLiteral(":ab"), ab_platz},
         {kSyf, alt.syf_id}});
    if (ergebnisse) {
        // Adds only the one new position, granz itself.
        if (granz > alt.granz) {
            if (!positionenAnlegen(m_db, tx.prompt(), alt.syf_id, granz, granz))
                return false;
            // The spare position is filled now: its matches are to be played.
            m_db.exec(QStringLiteral(
                          "UPDATE sb_ergebnisse SET status = 0 WHERE syf_id = :syf AND status = 1 AND (sp1 "
                          "= :p OR sp2 = :p)"),
                      {{kSyf, alt.syf_id}, {QStringLiteral(":p"), granz}});
        }
    } else if (granz != alt.granz || sy_id != alt.sy_id) {
        // Without results, positions beyond the new size are deleted, missing ones are created
        // from alt.granz + 1, and the result field is rebuilt for the system.
        m_db.exec(QStringLiteral("DELETE FROM al_starterfeld WHERE syf_id = :syf AND posnr > :anz"),
                  {{kSyf, alt.syf_id}, {QStringLiteral(":anz"), granz}});
        if (!positionenAnlegen(m_db, tx.prompt(), alt.syf_id, alt.granz + 1, granz) ||
            !Ergebnisfeld(tx).Ergebnisfeld_anlegen(alt.syf_id, sy_id))
            return false;
    }
    tx.commit();
    return true;
}

bool Systemfelder::gruppeLoeschen(int al_id, int grnr) {
    if (!draw(al_id, 1))
        return false;
    auto feld = [&]() -> std::optional<int> {
        const QVariant v =
            m_db.scalar(QStringLiteral("SELECT syf_id FROM al_systemfeld WHERE al_id = :al AND grnr = :g"),
                        {{kAl, al_id}, {QStringLiteral(":g"), grnr}});
        return v.isValid() ? std::optional<int>(v.toInt()) : std::nullopt;
    };
    // A group counts as in use when it has results or any occupied position.
    auto belegt = [&](int syf) {
        return feldHatErgebnisse(syf) ||
               m_db.count(
                   QStringLiteral("SELECT COUNT(*) FROM al_starterfeld WHERE syf_id = :syf AND amkd_id <> 0"),
                   {{kSyf, syf}}) > 0;
    };
    const QString gesperrt =
        QStringLiteral("Gruppe kann nicht gelöscht werden, da noch Spieler oder Ergebnisse vorhanden sind!");
    const auto syf = feld();
    if (!syf) {
        m_prompt.warning(Meldung::nichtVorhanden(QStringLiteral("Gruppe"), grnr));
        return false;
    }
    if (belegt(*syf)) {
        m_prompt.warning(gesperrt);
        return false;
    }
    if (!m_prompt.confirm(QStringLiteral("Soll Gruppe %1 wirklich gelöscht werden ?").arg(grnr)))
        return false;
    WriteScope tx(m_db, m_prompt);
    // A different syf_id means the group was renumbered or replaced since the question.
    if (feld() != syf || belegt(*syf)) {
        tx.prompt().warning(gesperrt);
        return false;
    }
    systemfeldEntfernen(m_db, *syf);
    letztesFeldWeg(al_id);
    tx.commit();
    return true;
}

bool Systemfelder::koFeld(int al_id, int sy_id) {
    const auto a = draw(al_id, 2);
    if (!a)
        return false;
    // The knockout field is the draw's lowest syf_id; MIN over no rows yields NULL, mapped to
    // nullopt.
    auto feld = [&]() -> std::optional<int> {
        const QVariant v = m_db.scalar(
            QStringLiteral("SELECT MIN(syf_id) FROM al_systemfeld WHERE al_id = :al"), {{kAl, al_id}});
        return v.isValid() && !v.isNull() ? std::optional<int>(v.toInt()) : std::nullopt;
    };
    // Blocked while the draw is released or the field has results.
    auto gesperrt = [&](std::optional<int> syf) {
        return m_db.count(
                   QStringLiteral("SELECT COUNT(*) FROM al_conf WHERE al_id = :al AND al_freigabe = 1"),
                   {{kAl, al_id}}) > 0 ||
               (syf && feldHatErgebnisse(*syf));
    };
    if (gesperrt(feld())) {
        m_prompt.warning(kKoGesperrt);
        return false;
    }
    if (sy_id <= 0) {
        m_prompt.warning(Meldung::erforderlich(QStringLiteral("Spielsysteme")));
        return false;
    }
    if (!pruefeSystem(sy_id, koSysteme(al_id)))
        return false;
    // The field size is the chosen system's sy_gr.
    const int granz = m_db.scalar(QStringLiteral("SELECT sy_gr FROM sy_systeme WHERE sy_id = :sy"),
                                  {{QStringLiteral(":sy"), sy_id}})
                          .toInt();

    WriteScope tx(m_db, m_prompt);
    auto syf = feld();
    if (gesperrt(syf)) {
        tx.prompt().warning(kKoGesperrt);
        return false;
    }
    // An existing field is resized and all its positions recreated empty, so earlier placements
    // are dropped.
    if (syf) {
        m_db.exec(QStringLiteral("UPDATE al_systemfeld SET granz = :anz, sy_id = :sy WHERE syf_id = :syf"),
                  {{kSyf, *syf}, {QStringLiteral(":anz"), granz}, {QStringLiteral(":sy"), sy_id}});
        m_db.exec(QStringLiteral("DELETE FROM al_starterfeld WHERE syf_id = :syf"), {{kSyf, *syf}});
        if (!positionenAnlegen(m_db, tx.prompt(), *syf, 1, granz))
            return false;
    } else {
        syf = feldAnlegen(tx, al_id, 1, granz, sy_id, 1);
        if (!syf)
            return false;
    }
    // granz 128 gives kohoehe 32 and kosicht 1; 16 gives 16 and 0.
    m_db.exec(QStringLiteral("UPDATE al_conf SET kohoehe = :h, kosicht = :s WHERE al_id = :al"),
              {{kAl, al_id},
               {QStringLiteral(":h"), granz >= 64 ? 32 : granz},
               {QStringLiteral(":s"), granz >= 128 ? 1 : 0}});
    Ergebnisfeld felder(tx);
    // Byes are placed for alanz participants before the result field is built.
    felder.freiloseSetzen(*syf, sy_id, a->alanz);
    if (!felder.Ergebnisfeld_anlegen(*syf, sy_id))
        return false;
    tx.commit();
    return true;
}

// Deletes without a confirmation question, unlike gruppeLoeschen.
bool Systemfelder::koFeldLoeschen(int al_id) {
    if (!draw(al_id, 2))
        return false;
    const QVariant v = m_db.scalar(QStringLiteral("SELECT MIN(syf_id) FROM al_systemfeld WHERE al_id = :al"),
                                   {{kAl, al_id}});
    if (!v.isValid() || v.isNull()) {
        m_prompt.warning(Meldung::nichtVorhanden(QStringLiteral("KO-Feld"), al_id));
        return false;
    }
    const int syf = v.toInt();
    auto gesperrt = [&]() {
        return m_db.count(
                   QStringLiteral("SELECT COUNT(*) FROM al_conf WHERE al_id = :al AND al_freigabe = 1"),
                   {{kAl, al_id}}) > 0 ||
               feldHatErgebnisse(syf);
    };
    if (gesperrt()) {
        m_prompt.warning(kKoGesperrt);
        return false;
    }
    WriteScope tx(m_db, m_prompt);
    // The release state and results are read again under the transaction before deleting.
    if (gesperrt()) {
        tx.prompt().warning(kKoGesperrt);
        return false;
    }
    systemfeldEntfernen(m_db, syf);
    letztesFeldWeg(al_id);
    tx.commit();
    return true;
}

} // namespace ralivo
