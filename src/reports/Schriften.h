#pragma once

#include <QString>

namespace ralivo {

// The family every report writes in; metric-compatible with Arial.
inline const QString kBerichtSchrift = QStringLiteral("Liberation Sans");

// Registers Arial → Liberation Sans, Times New Roman → Liberation Serif and Courier New →
// Liberation Mono; called once at start-up by the program and by ralivo-cli.
void schriftenErsetzen();

// Whether the font database has the report family itself (not a substitute).
bool berichtSchriftVorhanden();

} // namespace ralivo
