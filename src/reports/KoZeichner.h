#pragma once

#include "reports/Seite.h"

namespace ralivo {

struct KoBild;
struct KoSeite;

namespace KoZeichner {

// One bracket page as a page of the report engine, on paper of the bracket's own size
// (210 × 300 mm or 300 × 210 mm); any device scales it.
Seite seite(const KoBild& bild, const KoSeite& seite);

// The bracket on A4 pages in its orientation, each page scaled to fit and put at the top-left
// corner. The export name is "KO " + title text.
Dokument dokument(const KoBild& bild, const QString& titel);

} // namespace KoZeichner
} // namespace ralivo
