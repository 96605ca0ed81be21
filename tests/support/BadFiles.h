#pragma once

#include <QString>
#include <vector>

namespace ralivo::test {

// Things given where a database of the program belongs.
enum class BadFile { Text, RandomBytes, Truncated, Folder, ForeignSqlite };
const std::vector<BadFile>& allBadFiles();
const char* badFileName(BadFile kind);

// Creates one below dir and returns its path. Truncated is a used database (WAL mode, a few
// hundred rows) cut at a page boundary, so that only its header tells.
QString makeBadFile(const QString& dir, BadFile kind);
// The message the program gives for it.
QString badFileMessage(const QString& path, BadFile kind);

// Bytes of a file, or "folder" for a folder: to show that nothing was written.
QByteArray fileBytes(const QString& path);

} // namespace ralivo::test
