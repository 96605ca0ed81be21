#pragma once

#include <QString>
#include <QStringList>

namespace ralivo {

class Prompt;

// The hand-entered own address in rlv_iplocal.ini ("IP" / "IP-Lokal").
namespace LokaleIp {

// The four parts of the stored address; empty when there is no file.
QStringList lesen(const QString& file);

// The four parts, trimmed, joined by "." into the file (created when missing). Each empty
// part is refused with its message ("IP A" … "IP D"); no range check. Returns the index of
// the first empty part, -1 when written.
int speichern(Prompt& prompt, const QString& file, const QStringList& teile);

// Deletes the file: the next start finds the address itself.
bool loeschen(const QString& file);

} // namespace LokaleIp
} // namespace ralivo
