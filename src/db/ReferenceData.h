#pragma once

namespace ralivo {

class Db;

// The fixed rows every new database starts with, one filler per table. The template
// builder calls each of them by name.
namespace ReferenceData {

// gtyp: the sexes a player is entered with.
void fillSexes(Db& db);
// ktyp: singles and doubles/mixed competitions.
void fillCompetitionTypes(Db& db);

} // namespace ReferenceData
} // namespace ralivo
