/*
 * Lists a folder's log files, turns a file's encrypted lines back into plain records, and masks
 * the parts of a record that differ from run to run. The functions share no state, and a test
 * combines them as it needs.
 */
#include "Component/Plugin/Log/LogTestFiles.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "Base/Utils/Crypto/SegmentCrypto.h"

namespace logtest {

QList<QByteArray> decryptRecords(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> records;
    const QByteArray content = file.readAll();
    // The line feed that ends the last record leaves an empty piece after the split; empty pieces
    // add no record.
    for (const QByteArray &segment : content.split('\n')) {
        if (!segment.isEmpty())
            records << SegmentCrypto::decryptSegment(segment);
    }
    return records;
}

QByteArray normalized(const QByteArray &record)
{
    static const QRegularExpression time(
        QStringLiteral("^\\[(.{5})\\]\\[\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d:\\d{3}\\]"));
    // Expects the "[T]" that the time replacement puts in, so that one must run first: "[INFO
    // ][T][1][a.cpp:f:12]" then becomes "[INFO ][T][1][a.cpp:f:N]".
    static const QRegularExpression prefixLine(
        QStringLiteral("^(\\[.{5}\\]\\[T\\]\\[\\d+\\]\\[[^:\\]]+:[^:\\]]+:)\\d+\\]"));
    QString text = QString::fromUtf8(record);
    text.replace(time, QStringLiteral("[\\1][T]"));
    text.replace(prefixLine, QStringLiteral("\\1N]"));
    return text.toUtf8();
}

QStringList logFiles(const QString &folder)
{
    QStringList paths;
    const QStringList names
        = QDir(folder).entryList({QStringLiteral("*.qovlog")}, QDir::Files, QDir::Name);
    for (const QString &name : names)
        paths << QDir(folder).filePath(name);
    return paths;
}

} // namespace logtest
