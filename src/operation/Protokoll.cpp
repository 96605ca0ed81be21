/*
 * Writes the game-operation protocol of one tournament. protokoll asks schreibt whether the
 * tournament's tn_srz mode wants the entry code, builds one fixed-width text line with zeile, and
 * appends it to the file that datei derives from the clock's current date. The static helpers give
 * the folder, the file name and the labels of the entry codes.
 */
#include "operation/Protokoll.h"

#include "core/AppPaths.h"
#include "core/Clock.h"
#include "db/DbDescriptor.h"
#include "operation/Spieldaten.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ralivo {

namespace {
// Trims, then pads on the left with zeros: "7" at width 3 becomes "007". Longer values are kept
// whole, not cut.
QString nullen(const QString& zahl, int breite) {
    return zahl.trimmed().rightJustified(breite, QLatin1Char('0'));
}
// Pads on the right with spaces without cutting, so a longer text widens the line and shifts every
// later column.
QString feld(const QString& text, int breite) {
    return text.leftJustified(breite, QLatin1Char(' '));
}
} // namespace

Protokoll::Protokoll(QString ordner, const Clock& clock, int t_id, int tn_srz, bool simulation)
    : m_ordner(std::move(ordner)), m_clock(clock), m_t_id(t_id), m_tn_srz(tn_srz), m_simulation(simulation) {}

QString Protokoll::ordner(const DbDescriptor& db, const AppPaths& pfade) {
    // The result ends in a slash because datei appends the file name directly.
    return db.isPostgres() ? pfade.databaseDir() + u'/' : QFileInfo(db.path).absolutePath() + u'/';
}

QString Protokoll::dateiname(int t_id, const QDate& tag) {
    // t_id 7 gives "rlv_007_" followed by the eight date digits and ".pqz". An id of four digits
    // stays whole.
    return QStringLiteral("rlv_") + nullen(QString::number(t_id), 3) + u'_' +
           tag.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".pqz");
}

QString Protokoll::name(int code) {
    // Codes without a label give an empty string, which feld pads to ten spaces in the line.
    switch (code) {
    case 1:
        return QStringLiteral("SA Manuell");
    case 2:
        return QStringLiteral("DF Manuell");
    case 3:
        return QStringLiteral("SA Storno");
    case 4:
        return QStringLiteral("DF Zurueck");
    case 5:
        return QStringLiteral("SA Tisch");
    case 6:
        return QStringLiteral("SA SR");
    case 7:
        return QStringLiteral("SA autom.");
    case 8:
        return QStringLiteral("EG Erfasst");
    case 9:
        return QStringLiteral("EG Zurueck");
    case 25:
        return QStringLiteral("QZB DF Manuell");
    case 35:
        return QStringLiteral("QZB SA Storno");
    case 45:
        return QStringLiteral("QZB DF Zurueck");
    case 56:
        return QStringLiteral("QZB SA Tisch");
    case 72:
        return QStringLiteral("SA Tischverteilung");
    case 75:
        return QStringLiteral("SA Ermittlung");
    case 77:
        return QStringLiteral("SA N.N");
    case 82:
        return QStringLiteral("EG QZSCORE Erfasst");
    case 91:
        return QStringLiteral("Spielsuche unterbrochen");
    case 92:
        return QStringLiteral("Spielsuche weiter");
    case 93:
        return QStringLiteral("Spielsuche2 unterbrochen");
    case 94:
        return QStringLiteral("Spielsuche2 weiter");
    case 95:
        return QStringLiteral("TS Prio");
    default:
        return QString();
    }
}

bool Protokoll::schreibt(int tn_srz, int code) {
    // Modes outside 0 to 3 write nothing. The search-step codes 72, 75, 77 and 91 to 95 are
    // written only in modes 1 and 3, and every other code in modes 0 to 3. So mode 2 writes code 1
    // but drops code 75.
    if (tn_srz >= 4 || tn_srz < 0)
        return false;
    const bool suchschritt = code == 72 || code == 75 || code == 77 || (code >= 91 && code <= 95);
    return !suchschritt || tn_srz == 1 || tn_srz == 3;
}

QString Protokoll::datei() const {
    // The date is read at each call, so a line written after midnight goes into the next day's
    // file.
    return m_ordner + dateiname(m_t_id, m_clock.now().date());
}

QString Protokoll::zeile(int code, const TSpiel& s, const QString& satz, const QString& dauer) const {
    const QString spiel = nullen(QString::number(s.erg_id), 5);
    const QString auslosung = feld(s.konkurrenz + u' ' + s.auslosung, 30);
    const QString gruppe = nullen(s.gruppe, 3);
    const QString runde = nullen(s.runde, 2);
    const QString seiten = feld(s.spn1 + QStringLiteral(" - ") + s.spn2, 65);
    QString body;
    // Codes 75 and 77 put satz after an arrow, ahead of the match number, and carry no table
    // number. All other codes add " T:" with a two-digit table and put satz, padded to 50, at the
    // end.
    if (code == 75 || code == 77)
        body = feld(name(code), 10) + QStringLiteral("-->") + feld(satz, 30) + u' ' + spiel + u' ' +
               auslosung + u' ' + gruppe + u' ' + runde + u' ' + feld(s.spielzeit, 20) + u' ' +
               feld(dauer, 8) + seiten;
    else
        body = feld(name(code), 10) + u' ' + spiel + u' ' + auslosung + u' ' + gruppe + u' ' + runde +
               QStringLiteral(" T:") + nullen(QString::number(s.ti_nr), 2) + u' ' + feld(s.spielzeit, 20) +
               u' ' + feld(dauer, 8) + seiten + feld(satz, 50);
    // Outside a simulation the marker is empty, so the timestamp and the body are separated by two
    // spaces.
    return m_clock.nowText() + u' ' + (m_simulation ? QStringLiteral("SIM") : QString()) + u' ' + body;
}

bool Protokoll::protokoll(int code, const TSpiel& s, const QString& satz, const QString& dauer) {
    if (!schreibt(m_tn_srz, code))
        return true;
    // The folder is created on each call, in case it has been removed since the last line.
    QDir().mkpath(m_ordner);
    QFile f(datei());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return false;
    const QByteArray z = (zeile(code, s, satz, dauer) + u'\n').toUtf8();
    // True only when the whole UTF-8 line was written in one call.
    return f.write(z) == z.size();
}

} // namespace ralivo
