#pragma once

#include <QByteArray>
#include <QString>

namespace qovtest {

// Writes the bytes, making missing folders; false when anything failed.
bool writeFile(const QString &path, const QByteArray &content);
// The file's bytes; empty when it cannot be read.
QByteArray readFile(const QString &path);

} // namespace qovtest
