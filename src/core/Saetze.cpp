/*
 * Converts table-tennis set scores between the typed form, the compact stored form and display
 * texts. kompaktLesen is the one parser of stored values, and satz, satzerg and istKompakt build
 * on it. satznorm accepts compact or A:B input, checks with endstand that a set can end so, and
 * writes the compact form back. The list functions take the first sg + sv non-empty sets through
 * ersteSaetze and show them either as A:B or compact, inverted for side 2.
 */
#include "core/Saetze.h"

#include <QRegularExpression>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace ralivo::Utils {

namespace {

// Largest loser's score accepted in either form: 100:98 is read, 101:99 is not.
constexpr int hoechsterVerlierer = 98;

// Sign and loser's points of a valid compact value.
struct Kompakt {
    bool seite2;
    int verlierer;
};

std::optional<Kompakt> kompaktLesen(const QString& gespeichert) {
    static const QRegularExpression muster(QStringLiteral("^(-?)([0-9]+)$"));
    const auto treffer = muster.match(gespeichert.trimmed());
    if (!treffer.hasMatch()) {
        return std::nullopt;
    }
    const QString ziffern = treffer.captured(2);
    // Checked before toInt, so a long digit run is rejected rather than converted; "098" still
    // passes as 98.
    if (ziffern.size() > 3) {
        return std::nullopt;
    }
    const int wert = ziffern.toInt();
    if (wert > hoechsterVerlierer) {
        return std::nullopt;
    }
    return Kompakt{!treffer.captured(1).isEmpty(), wert};
}

QString kompaktText(const Kompakt& k) {
    return (k.seite2 ? QStringLiteral("-") : QString()) + QString::number(k.verlierer);
}

int siegerPunkte(int verlierer) {
    // Up to 9 the winner has 11; from 10 on the set goes to a two-point lead: 10 -> 12, 15 -> 17.
    return verlierer <= 9 ? 11 : verlierer + 2;
}

bool endstand(int a, int b) {
    const int sieger = std::max(a, b);
    const int verlierer = std::min(a, b);
    if (verlierer <= 9) {
        return sieger == 11;
    }
    // 11:10 fails because 10 needs 12; 12:10 and 100:98 pass.
    return verlierer <= hoechsterVerlierer && sieger == verlierer + 2;
}

std::vector<QString> ersteSaetze(int sg, int sv, const SiebenSaetze& saetze) {
    std::vector<QString> ergebnis;
    // Negative set counts add nothing. Empty fields are skipped and do not use up a slot, so gaps
    // between sets are closed.
    const int anzahl = std::max(0, sg) + std::max(0, sv);
    for (const QString& s : saetze) {
        if (static_cast<int>(ergebnis.size()) >= anzahl) {
            break;
        }
        if (!s.trimmed().isEmpty()) {
            ergebnis.push_back(s.trimmed());
        }
    }
    return ergebnis;
}

} // namespace

bool istKompakt(const QString& gespeichert) {
    return kompaktLesen(gespeichert).has_value();
}

std::optional<QString> satznorm(const QString& eingabe) {
    const QString text = eingabe.trimmed();
    if (text.isEmpty()) {
        return QString();
    }
    // Leading zeros drop here: "007" is stored as "7".
    if (const auto k = kompaktLesen(text)) {
        return kompaktText(*k);
    }
    static const QRegularExpression lang(QStringLiteral("^([0-9]{1,3}):([0-9]{1,3})$"));
    const auto treffer = lang.match(text);
    if (!treffer.hasMatch()) {
        return std::nullopt;
    }
    const int a = treffer.captured(1).toInt();
    const int b = treffer.captured(2).toInt();
    if (!endstand(a, b)) {
        return std::nullopt;
    }
    // "9:11" gives a = 9 and b = 11, so side 2 won and "-9" is stored; a tie never gets here
    // because endstand rejects it.
    return a > b ? kompaktText({false, b}) : kompaktText({true, a});
}

bool satzAngenommen(const QString& eingabe) {
    const auto norm = satznorm(eingabe);
    return norm && !norm->isEmpty();
}

QString satz(const QString& gespeichert) {
    if (gespeichert.trimmed().isEmpty()) {
        return QString();
    }
    const auto k = kompaktLesen(gespeichert);
    if (!k) {
        return gespeichert;
    }
    const QString sieger = QString::number(siegerPunkte(k->verlierer));
    const QString verlierer = QString::number(k->verlierer);
    // The minus sign puts the winner's points second: "-9" -> "9:11", "12" -> "14:12".
    return k->seite2 ? verlierer + QLatin1Char(':') + sieger : sieger + QLatin1Char(':') + verlierer;
}

std::pair<int, int> satzerg(const QString& gespeichert) {
    const auto k = kompaktLesen(gespeichert);
    if (!k) {
        return {0, 0};
    }
    const int sieger = siegerPunkte(k->verlierer);
    return k->seite2 ? std::pair{k->verlierer, sieger} : std::pair{sieger, k->verlierer};
}

QString satzausgabe(int sg, int sv, const SiebenSaetze& saetze) {
    const auto liste = ersteSaetze(sg, sv, saetze);
    if (liste.empty()) {
        return QString();
    }
    QStringList texte;
    for (const QString& s : liste) {
        texte << satz(s);
    }
    return QLatin1Char('[') + texte.join(QLatin1Char(';')) + QLatin1Char(']');
}

std::pair<int, int> satzbaelle(const SiebenSaetze& saetze) {
    std::pair<int, int> summe{0, 0};
    for (const QString& s : saetze) {
        const auto [p1, p2] = satzerg(s);
        summe.first += p1;
        summe.second += p2;
    }
    return summe;
}

QString satzUmkehren(const QString& gespeichert) {
    const QString text = gespeichert.trimmed();
    if (text.isEmpty()) {
        return QString();
    }
    bool zahl = false;
    const int wert = text.toInt(&zahl);
    if (!zahl) {
        // Text that is no integer, such as "11:7", comes back trimmed but otherwise unchanged.
        return text;
    }
    const QString betrag = QString::number(std::abs(wert));
    // Checked on the text, not the value, because "-0" and "0" both read as 0.
    return text.contains(QLatin1Char('-')) ? betrag : QLatin1Char('-') + betrag;
}

QString kurzeSatzliste(int sg, int sv, const SiebenSaetze& saetze, bool ausSichtSeite2) {
    const auto liste = ersteSaetze(sg, sv, saetze);
    if (liste.empty()) {
        return QString();
    }
    QStringList texte;
    for (const QString& s : liste) {
        texte << (ausSichtSeite2 ? satzUmkehren(s) : s);
    }
    return QLatin1Char('[') + texte.join(QLatin1Char(';')) + QLatin1Char(']');
}

} // namespace ralivo::Utils
