/*
 * Small file helpers for tests, which report trouble through a false or empty result rather than
 * by failing the test themselves.
 */
#include "support/TestFiles.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

bool qovtest::writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // WriteOnly truncates, so an existing file is replaced, not appended to.
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

QByteArray qovtest::readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList qovtest::zipEntries(const QString &path)
{
    QProcess unzip;
    // -Z1 makes unzip print bare entry names, one per line. The arguments go without a shell, so a
    // path with spaces needs no quoting.
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-Z1"), path});
    // This is also false when unzip cannot be started, so a machine without it gives an empty
    // list.
    if (!unzip.waitForFinished(15000))
        return {};
    QStringList entries
        = QString::fromUtf8(unzip.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    entries.sort();
    return entries;
}

QStringList qovtest::filesUnder(const QString &folder)
{
    QStringList files;
    // Links to folders are not followed, so the walk stays inside the tree.
    QDirIterator it(
        folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        files << QStringLiteral("%1 %2 %3")
                     .arg(info.filePath())
                     .arg(info.size())
                     .arg(info.lastModified().toMSecsSinceEpoch());
    }
    // QDirIterator promises no order; without sorting, two listings of the same tree could differ.
    files.sort();
    return files;
}

std::vector<std::string> qovtest::asStrings(const QStringList &list)
{
    std::vector<std::string> strings;
    for (const QString &s : list)
        strings.push_back(s.toStdString());
    return strings;
}
