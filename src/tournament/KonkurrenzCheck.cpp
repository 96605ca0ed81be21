/*
 * Compares a player's sex, rating and birth date with a competition's entry conditions and builds
 * a result text. The first Konkurrenz_Check overload works on a given KonkurrenzBedingung and
 * collects date reading messages apart from the text. The second overload loads the conditions
 * through konkurrenzBedingung. It passes those messages to the prompt as warnings and returns only
 * the text.
 */
#include "tournament/KonkurrenzCheck.h"

#include "core/Prompt.h"
#include "db/Db.h"

#include <QRegularExpression>

namespace ralivo {

std::optional<QDate> checkDatum(const QString& text) {
    // Accepts one or two digits for day and month and four for the year, after trimming. The QDate
    // validity check then rejects impossible days, such as day 0.
    static const QRegularExpression muster(QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4})$"));
    const auto m = muster.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    // QDate takes year, month, day, so the captures are used in reverse order.
    const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    if (!d.isValid())
        return std::nullopt;
    return d;
}

QString keinDatum(const QString& text) {
    return QLatin1Char('\'') + text + QStringLiteral("' ist kein gültiges Datum.");
}

QString geschlechtName(int geschlecht) {
    switch (geschlecht) {
    case 1:
        return QStringLiteral("männlich");
    case 2:
        return QStringLiteral("weiblich");
    default:
        return {};
    }
}

CheckErgebnis Konkurrenz_Check(const KonkurrenzBedingung& k, int geschlecht, const QString& ttr,
                               const QString& gebdatum) {
    CheckErgebnis e;
    QString teile;
    // A condition of 0 accepts any sex. An unknown player value shows as empty brackets.
    if (k.geschlecht > 0 && k.geschlecht != geschlecht)
        teile += QStringLiteral(" Geschlecht: [") + geschlechtName(geschlecht) + QStringLiteral("] - (") +
                 geschlechtName(k.geschlecht) + QLatin1Char(')');

    const QString b = k.b_stichtag.trimmed(), ende = k.e_stichtag.trimmed();
    if (!b.isEmpty() || !ende.isEmpty()) {
        bool fehlt = false;
        // The first text that cannot be read stops the comparison, as a conversion error would.
        const auto lesen = [&](const QString& text) -> std::optional<QDate> {
            const auto d = checkDatum(text);
            if (!d && !fehlt) {
                fehlt = true;
                e.meldungen << keinDatum(text);
            }
            return d;
        };
        // The birth date is read first, so if it is unreadable, it is the text reported.
        const auto geb = lesen(gebdatum);
        const auto von = b.isEmpty() ? std::nullopt : lesen(b);
        const auto bis = ende.isEmpty() ? std::nullopt : lesen(ende);
        // fehlt short-circuits the comparisons, so geb is dereferenced only when every read
        // succeeded. Any unreadable date counts as a violated condition.
        const bool verletzt = fehlt || (von && *geb < *von) || (bis && *geb > *bis);
        if (verletzt)
            teile += QStringLiteral(" Stichtag: [") + gebdatum + QStringLiteral("] - (") + k.b_stichtag +
                     QLatin1Char('-') + k.e_stichtag + QLatin1Char(')');
    }

    if (k.b_ttr > 0 || k.e_ttr > 0) {
        // A blank rating counts as "0". Text that is not a number also converts to 0, but the
        // original text is shown.
        const QString wert = ttr.trimmed().isEmpty() ? QStringLiteral("0") : ttr.trimmed();
        const qlonglong r = wert.toLongLong();
        // The lower bound always applies, and with 0 it is open for ratings of 0 or more. The
        // upper bound applies only when e_ttr > 0. For example, b_ttr 1000 with e_ttr 0 accepts
        // 1200 and rejects 900.
        if (r < k.b_ttr || (k.e_ttr > 0 && r > k.e_ttr))
            teile += QStringLiteral(" TTR:[") + wert + QStringLiteral("] - (") + QString::number(k.b_ttr) +
                     QLatin1Char('-') + QString::number(k.e_ttr) + QLatin1Char(')');
    }
    // The parts each start with a space, giving for example " <kn_bez> Geschlecht: [weiblich] -
    // (männlich)".
    e.text = teile.isEmpty() ? QStringLiteral("OK") : QLatin1Char(' ') + k.kn_bez + teile;
    return e;
}

std::optional<KonkurrenzBedingung> konkurrenzBedingung(Db& db, int kn_id) {
    Query q = db.prepare(QStringLiteral("SELECT kn_bez, geschlecht, b_stichtag, e_stichtag, b_ttr, e_ttr "
                                        "FROM konkurrenz WHERE kn_id = :kn"));
    q.bind(QStringLiteral(":kn"), kn_id).exec();
    if (!q.next())
        return std::nullopt;
    return KonkurrenzBedingung{q.toString(0), q.toInt(1), q.toString(2),
                               q.toString(3), q.toInt(4), q.toInt(5)};
}

std::optional<QString> Konkurrenz_Check(Db& db, Prompt& prompt, int kn_id, int geschlecht, const QString& ttr,
                                        const QString& gebdatum) {
    const auto k = konkurrenzBedingung(db, kn_id);
    // A missing competition returns nullopt without any warning.
    if (!k)
        return std::nullopt;
    const CheckErgebnis e = Konkurrenz_Check(*k, geschlecht, ttr, gebdatum);
    for (const QString& m : e.meldungen)
        prompt.warning(m);
    return e.text;
}

} // namespace ralivo
