#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace qovtest {

// Writes the bytes, making missing folders; false when anything failed.
bool writeFile(const QString &path, const QByteArray &content);
// The file's bytes; empty when it cannot be read.
QByteArray readFile(const QString &path);
// The entry names of the zip archive at path, as unzip lists them, sorted; empty when unzip
// does not finish within 15 s.
QStringList zipEntries(const QString &path);

} // namespace qovtest
