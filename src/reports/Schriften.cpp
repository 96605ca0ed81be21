/*
 * Maps the common Arial, Times New Roman and Courier New names to the Liberation families so that
 * they resolve, and checks whether the report family itself is installed.
 */
#include "reports/Schriften.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

namespace ralivo {

void schriftenErsetzen() {
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
    QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
}

bool berichtSchriftVorhanden() {
    return QFontDatabase::families().contains(kBerichtSchrift);
}

} // namespace ralivo
