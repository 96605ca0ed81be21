/*
 * Manages the competitions of a class in table konkurrenz. vorgabe and lesen fill KonkurrenzDaten
 * for the edit window, and lesen falls back to the given current time for stored values it cannot
 * parse. pruefen validates a copy of the input. werte then turns it into the binds shared by the
 * INSERT and UPDATE of neu and aendern. loeschen works only for competitions without amklasse
 * entries and re-checks that rule inside the write scope after the confirmation.
 */
#include "tournament/Konkurrenzen.h"

#include "core/Input.h"
#include "core/Prompt.h"
#include "core/Texts.h"
#include "db/Db.h"
#include "db/TDM.h"
#include "db/WriteScope.h"
#include "tournament/Klassen.h"
#include "tournament/Turniere.h"

namespace ralivo {

namespace {
const QString kKn = QStringLiteral(":kn");
const QString kDatum = QStringLiteral("dd.MM.yyyy");

// Returns sonst when the trimmed text does not parse as dd.MM.yyyy.
QDate datumOder(const QString& text, const QDate& sonst) {
    const QDate d = QDate::fromString(text.trimmed(), kDatum);
    return d.isValid() ? d : sonst;
}
} // namespace

// Seconds are always written as ":00"; for example, a time of 14:30:45 is stored as "14:30:00".
QString Konkurrenzen::startdatetime(const QDate& datum, const QTime& zeit) {
    return datum.toString(kDatum) + QLatin1Char(' ') + zeit.toString(QStringLiteral("HH:mm")) +
           QStringLiteral(":00");
}

KonkurrenzDaten Konkurrenzen::vorgabe(int kl_id, const QDateTime& jetzt) {
    KonkurrenzDaten d;
    d.kn_bez = Klassen(m_db, m_prompt).name(kl_id);
    d.datum = jetzt.date();
    d.zeit = jetzt.time();
    // Both bounds are preset to today, but keinStichtag defaults to true, so they are not stored
    // unless the window is switched on.
    d.b_stichtag = d.e_stichtag = jetzt.date();
    return d;
}

std::optional<KonkurrenzDaten> Konkurrenzen::lesen(int kn_id, const QDateTime& jetzt) {
    Query q = m_db.prepare(QStringLiteral(
        "SELECT kn_bez, kn_abkz, stg, typ, startdatetime, cl_agegroup, geschlecht, b_stichtag, e_stichtag, "
        "b_ttr, e_ttr FROM konkurrenz WHERE kn_id = :kn"));
    q.bind(kKn, kn_id).exec();
    if (!q.next())
        return std::nullopt;
    KonkurrenzDaten d;
    d.kn_bez = q.toString(0);
    d.kn_abkz = q.toString(1);
    d.stg = q.toString(2);
    d.typ = q.toInt(3);
    const QString start = q.toString(4);
    // The first 10 characters hold the date and characters from position 11 the time. The time is
    // tried as HH:mm:ss, then as HH:mm, then falls back to now.
    d.datum = datumOder(start.left(10), jetzt.date());
    QTime zeit = QTime::fromString(start.mid(11, 8), QStringLiteral("HH:mm:ss"));
    if (!zeit.isValid())
        zeit = QTime::fromString(start.mid(11, 5), QStringLiteral("HH:mm"));
    d.zeit = zeit.isValid() ? zeit : jetzt.time();
    d.cl_agegroup = q.toString(5);
    d.geschlecht = q.toInt(6);
    const QString b = q.toString(7).trimmed(), e = q.toString(8).trimmed();
    // Only both bounds blank means no window. If just one is blank, the window stays on and that
    // bound falls back to today.
    d.keinStichtag = b.isEmpty() && e.isEmpty();
    d.b_stichtag = d.keinStichtag ? jetzt.date() : datumOder(b, jetzt.date());
    d.e_stichtag = d.keinStichtag ? jetzt.date() : datumOder(e, jetzt.date());
    d.b_ttr = q.toInt(9);
    d.e_ttr = q.toInt(10);
    // Both bounds 0 are read as no TTR window.
    d.keinTtr = d.b_ttr == 0 && d.e_ttr == 0;
    return d;
}

QString Konkurrenzen::name(int kn_id) {
    return m_db.scalar(QStringLiteral("SELECT kn_bez FROM konkurrenz WHERE kn_id = :kn"), {{kKn, kn_id}})
        .toString();
}

int Konkurrenzen::eintraege(int kn_id) {
    return m_db.count(QStringLiteral("SELECT COUNT(*) FROM amklasse WHERE kn_id = :kn"), {{kKn, kn_id}});
}

bool Konkurrenzen::pruefen(KonkurrenzDaten& d) {
    if (!Utils::pruefeEingabe(d.kn_bez, QStringLiteral("Bezeichnung"), m_prompt) ||
        !Utils::pruefeEingabe(d.kn_abkz, QStringLiteral("Abkürzung"), m_prompt) ||
        !Utils::pruefeEingabe(d.stg, QStringLiteral("Startgeld"), m_prompt))
        return false;
    // typ must be a row of ktyp; 0 or an unknown id is reported as a missing "Konkurrenztyp".
    const bool typOk = m_db.count(QStringLiteral("SELECT COUNT(*) FROM ktyp WHERE knz_id = :typ"),
                                  {{QStringLiteral(":typ"), d.typ}}) > 0;
    if (!Utils::pruefeEingabe(typOk ? QString::number(d.typ) : QString(), QStringLiteral("Konkurrenztyp"),
                              m_prompt))
        return false;
    // The pickers always hold a date; these checks only guard callers without a window.
    if (!Utils::pruefeEingabe(d.datum.isValid() && d.zeit.isValid() ? QStringLiteral("x") : QString(),
                              QStringLiteral("Spielzeit der Konkurrenz"), m_prompt))
        return false;
    // The birth-date bounds are required only while the window is on.
    if (!d.keinStichtag && (!Utils::pruefeEingabe(d.b_stichtag.isValid() ? QStringLiteral("x") : QString(),
                                                  QStringLiteral("Beginn Stichtag"), m_prompt) ||
                            !Utils::pruefeEingabe(d.e_stichtag.isValid() ? QStringLiteral("x") : QString(),
                                                  QStringLiteral("Ende Stichtag"), m_prompt)))
        return false;
    if (!Utils::pruefeBetrag(d.stg, QStringLiteral("Startgeld"), m_prompt))
        return false;
    if (!d.keinTtr) {
        // Each bound must lie between 0 and 9999; the first failing field is named in the warning.
        for (const auto& [wert, feld] :
             {std::pair{d.b_ttr, "Beginn TTR-Wert"}, std::pair{d.e_ttr, "Ende TTR-Wert"}})
            if (wert < 0 || wert > 9999) {
                m_prompt.warning(QStringLiteral("Im Feld %1 ist nur eine Zahl von 0 bis 9999 erlaubt.")
                                     .arg(QString::fromUtf8(feld)));
                return false;
            }
        // Equal bounds pass, while 1500 to 1200 is rejected. With the window on, an open end of 0
        // is therefore only possible with a beginning of 0.
        if (d.b_ttr > d.e_ttr) {
            m_prompt.warning(QStringLiteral("Der Beginn TTR-Wert %1 liegt über dem Ende TTR-Wert %2.")
                                 .arg(d.b_ttr)
                                 .arg(d.e_ttr));
            return false;
        }
    }
    return true;
}

namespace {
// Text fields are cut to 80, 10, 8 and 30 characters, and sex is clamped to 0..2. Inactive windows
// are stored as blanks and zeros, which lesen reads back as keinStichtag and keinTtr.
Binds werte(const KonkurrenzDaten& d) {
    return {{QStringLiteral(":bez"), Utils::feldText(d.kn_bez, 80)},
            {QStringLiteral(":abkz"), Utils::feldText(d.kn_abkz, 10)},
            {QStringLiteral(":stg"), Utils::feldText(d.stg, 8)},
            {QStringLiteral(":typ"), d.typ},
            {QStringLiteral(":start"), Konkurrenzen::startdatetime(d.datum, d.zeit)},
            {QStringLiteral(":age"), Utils::feldText(d.cl_agegroup, 30)},
            {QStringLiteral(":ges"), qBound(0, d.geschlecht, 2)},
            {QStringLiteral(":bst"), d.keinStichtag ? QString() : d.b_stichtag.toString(kDatum)},
            {QStringLiteral(":est"), d.keinStichtag ? QString() : d.e_stichtag.toString(kDatum)},
            {QStringLiteral(":bttr"), d.keinTtr ? 0 : d.b_ttr},
            {QStringLiteral(":ettr"), d.keinTtr ? 0 : d.e_ttr}};
}
} // namespace

bool Konkurrenzen::neuMoeglich() {
    return TDM(m_db, m_prompt)
        .neuerSchluesselFrei(QStringLiteral("konkurrenz"), QStringLiteral("kn_id"), 99999);
}

std::optional<int> Konkurrenzen::neu(int kl_id, const KonkurrenzDaten& eingabe) {
    // A local copy is made because pruefen takes the data by non-const reference.
    KonkurrenzDaten d = eingabe;
    // Unlike Klassen::neu, validation runs before the write scope opens and reports through
    // m_prompt.
    if (!pruefen(d))
        return std::nullopt;
    WriteScope tx(m_db, m_prompt);
    // The class may have been deleted since the window opened; then nothing is written.
    if (!Klassen(m_db, tx.prompt()).lesen(kl_id)) {
        tx.prompt().warning(Turniere::nichtMehrVorhanden());
        return std::nullopt;
    }
    const auto id = TDM(tx).neuerSchluessel(QStringLiteral("konkurrenz"), QStringLiteral("kn_id"), 99999);
    if (!id)
        return std::nullopt;
    Binds b = werte(d);
    b.emplace_back(kKn, *id);
    b.emplace_back(QStringLiteral(":kl"), kl_id);
    // New competitions always start with klstat 0.
    m_db.exec(
        QStringLiteral("INSERT INTO konkurrenz (kn_id, kl_id, kn_bez, kn_abkz, stg, typ, startdatetime, "
                       "cl_agegroup, geschlecht, b_stichtag, e_stichtag, b_ttr, e_ttr, klstat) "
                       "VALUES (:kn, :kl, :bez, :abkz, :stg, :typ, :start, :age, :ges, :bst, :est, :bttr, "
                       ":ettr, 0)"),
        b);
    tx.commit();
    return id;
}

bool Konkurrenzen::aendern(int kn_id, const KonkurrenzDaten& eingabe) {
    KonkurrenzDaten d = eingabe;
    if (!pruefen(d))
        return false;
    Binds b = werte(d);
    b.emplace_back(kKn, kn_id);
    WriteScope tx(m_db, m_prompt);
    Query q = m_db.prepare(QStringLiteral(
        "UPDATE konkurrenz SET kn_bez = :bez, kn_abkz = :abkz, stg = :stg, typ = :typ, startdatetime = "
        ":start, "
        "cl_agegroup = :age, geschlecht = :ges, b_stichtag = :bst, e_stichtag = :est, b_ttr = :bttr, "
        "e_ttr = :ettr WHERE kn_id = :kn"));
    q.bind(b).exec();
    // No affected row means the competition was deleted meanwhile; the method warns and returns
    // without commit.
    if (q.numRowsAffected() <= 0) {
        tx.prompt().warning(Turniere::nichtMehrVorhanden());
        return false;
    }
    tx.commit();
    return true;
}

bool Konkurrenzen::loeschen(int kn_id) {
    const QString bez = name(kn_id);
    // A null name is taken as no such row. A competition with entries is refused without asking.
    if (bez.isNull() || eintraege(kn_id) > 0)
        return false;
    if (!m_prompt.confirm(QStringLiteral("Soll Turnierkonkurrenz ") + bez +
                          QStringLiteral(" wirklich gelöscht werden ?")))
        return false;
    WriteScope tx(m_db, m_prompt);
    // An entry may have come in while the question was open.
    if (eintraege(kn_id) > 0)
        return false;
    m_db.exec(QStringLiteral("DELETE FROM konkurrenz WHERE kn_id = :kn"), {{kKn, kn_id}});
    tx.commit();
    return true;
}

std::vector<KonkurrenzTyp> Konkurrenzen::typen() {
    std::vector<KonkurrenzTyp> out;
    // Competition types come out in key order for the picker.
    Query q = m_db.prepare(QStringLiteral("SELECT knz_id, konku FROM ktyp ORDER BY knz_id"));
    q.exec();
    while (q.next())
        out.push_back({q.toInt(0), q.toString(1)});
    return out;
}

} // namespace ralivo
