#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Reading log files back in tests.
namespace logtest {

// The plain text of each record of the file, in file order.
QList<QByteArray> decryptRecords(const QString &path);
// A record with its time replaced by "T" and the line number of a log macro prefix by "N",
// so that records compare exactly.
QByteArray normalized(const QByteArray &record);
// The "*.qovlog" files of the folder.
QStringList logFiles(const QString &folder);

} // namespace logtest
