#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace qovtest {

// Writes the bytes, making missing folders; false when anything failed.
bool writeFile(const QString &path, const QByteArray &content);
// The file's bytes; empty when it cannot be read.
QByteArray readFile(const QString &path);
// The entry names of the zip archive at path, as unzip lists them, sorted; empty when unzip
// does not finish within 15 s.
QStringList zipEntries(const QString &path);
// Every file under the folder (hidden and system ones too) as "path size mtime-ms", sorted by
// path: two listings differ when any file came, went or was written.
QStringList filesUnder(const QString &folder);
// The list as standard strings, which GoogleTest prints one by one.
std::vector<std::string> asStrings(const QStringList &list);

} // namespace qovtest
