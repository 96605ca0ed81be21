#pragma once

#include <QString>

// Message texts several services and the command line share.
namespace ralivo::Meldung {

// A value outside the items of a control.
inline QString ungueltig(const QString& label, const QString& wert) {
    return QStringLiteral("Ungültiger Wert für ") + label + QStringLiteral(": ") + wert;
}
// A value outside the range of a control.
inline QString ungueltig(const QString& label, const QString& wert, int min, int max) {
    return ungueltig(label, wert) + QStringLiteral(" (erlaubt %1 bis %2)").arg(min).arg(max);
}
inline QString ungueltig(const QString& label, int wert, int min, int max) {
    return ungueltig(label, QString::number(wert), min, max);
}
inline QString nichtVorhanden(const QString& was, qint64 id) {
    return was + QStringLiteral(" nicht vorhanden: ") + QString::number(id);
}
inline QString erforderlich(const QString& label) {
    return QStringLiteral("Es ist eine Eingabe im Feld ") + label + QStringLiteral(" erforderlich.");
}

} // namespace ralivo::Meldung
