#pragma once

#include <QDateTime>
#include <QString>

namespace ralivo {

// Texts every report prints the same way.
namespace BerichtTexte {

// "Name, Vorname".
QString einzel(const QString& name, const QString& vorname);
// "Name, V." (first letter of the first name and ".").
QString kurz(const QString& name, const QString& vorname);
// "Name, V. - Name, V.".
QString doppel(const QString& name1, const QString& vorname1, const QString& name2, const QString& vorname2);
// Two values of a pair: one when equal, else joined by the separator ("/" start numbers, "-" clubs,
// ":" regions).
QString paar(const QString& a, const QString& b, const QString& trenner);
// kn_bez + " [RG]"/" [KO]"/" [CH]" by sy_typ, then " - " + al_bez when the draw has a name.
QString konkurrenz(const QString& kn_bez, int sy_typ, const QString& al_bez);
// rd_bez, or for Swiss fields (sy_typ 3) digits 5–6 of the match number + ".Runde".
QString runde(int sy_typ, const QString& rd_bez, int sp_id);
// "dd.mm.yyyy hh:nn".
QString zeit(const QDateTime& t);

} // namespace BerichtTexte
} // namespace ralivo
