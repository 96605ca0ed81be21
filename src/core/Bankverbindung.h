#pragma once

#include <QString>

namespace ralivo::Utils {

// An IBAN (ISO 13616 check) or an old account number of one to ten digits; blanks do not count.
bool kontoGueltig(const QString& konto);
// A valid IBAN in groups of four; anything else as given.
QString kontoAnzeige(const QString& konto);

} // namespace ralivo::Utils
