#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace ralivo {

class Db;
class Prompt;

// The entry conditions of a competition as stored.
struct KonkurrenzBedingung {
    QString kn_bez;
    int geschlecht = 0; // 0 any, 1 male, 2 female
    QString b_stichtag;
    QString e_stichtag;
    int b_ttr = 0;
    int e_ttr = 0;
};

struct CheckErgebnis {
    QString text;          // "OK" or " " + kn_bez + the failed parts
    QStringList meldungen; // date conversion messages
    bool ok() const { return text == QStringLiteral("OK"); }
};

// "d.m.yyyy" with a real calendar date; anything else (blank, "00.00.0000") is unreadable.
std::optional<QDate> checkDatum(const QString& text);
QString keinDatum(const QString& text);
// 1 "männlich", 2 "weiblich", else empty.
QString geschlechtName(int geschlecht);

// Sex (1/2), rating (blank counts as "0"; digits only) and birth date against the conditions.
// A blank birth-date bound and e_ttr = 0 leave that side open.
CheckErgebnis Konkurrenz_Check(const KonkurrenzBedingung& k, int geschlecht, const QString& ttr,
                               const QString& gebdatum);

// The same for a stored competition; conversion messages go to prompt. nullopt when the
// competition does not exist.
std::optional<QString> Konkurrenz_Check(Db& db, Prompt& prompt, int kn_id, int geschlecht, const QString& ttr,
                                        const QString& gebdatum);
std::optional<KonkurrenzBedingung> konkurrenzBedingung(Db& db, int kn_id);

} // namespace ralivo
