#pragma once

#include <QString>

namespace ralivo::Meldung {

// A value outside the items of a control.
inline QString ungueltig(const QString& label, const QString& wert) {
    return QStringLiteral("Ungültiger Wert für ") + label + QStringLiteral(": ") + wert;
}
// A number outside the range of a control.
inline QString ungueltig(const QString& label, int wert, int min, int max) {
    return ungueltig(label, QString::number(wert)) + QStringLiteral(" (erlaubt %1 bis %2)").arg(min).arg(max);
}
inline QString nichtVorhanden(const QString& was, int id) {
    return was + QStringLiteral(" nicht vorhanden: ") + QString::number(id);
}
inline QString erforderlich(const QString& label) {
    return QStringLiteral("Es ist eine Eingabe im Feld ") + label + QStringLiteral(" erforderlich.");
}

} // namespace ralivo::Meldung
