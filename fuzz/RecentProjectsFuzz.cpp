// The recent-projects list as it loads at start-up, from "recents.ini" as an earlier run may
// have left it and from the legacy "project.txt" it migrates; what the list writes into
// either reads back as the same paths, and a file it refuses keeps its bytes.
#include <QFile>
#include <QSet>
#include <QSettings>

#include "Feature/Create/ProjectIO/RecentProjectRecord.h"
#include "Feature/Create/ProjectIO/RecentProjectRecordManager.h"
#include "Feature/Create/ProjectIO/RecentProjectRecordPrivate.h"
#include "support/FuzzSupport.h"

namespace {

QSet<QString> pathSet(const QList<RecentProjectRecord> &records)
{
    QSet<QString> paths;
    for (const RecentProjectRecord &record : records)
        paths.insert(record.path());
    return paths;
}

// At most 15 records, newest first, each path once and none empty.
void checkList(const QList<RecentProjectRecord> &records)
{
    QOV_FUZZ_CHECK(records.size() <= RecentProjectRecordManager::kMaxRecords);
    QOV_FUZZ_CHECK(pathSet(records).size() == records.size());
    for (qsizetype i = 0; i < records.size(); ++i) {
        QOV_FUZZ_CHECK(!records.at(i).path().isEmpty());
        if (i > 0)
            QOV_FUZZ_CHECK(!(records.at(i - 1) < records.at(i)));
    }
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void loadRecordFile(const QByteArray &bytes, const QString &recordPath, const QString &project)
{
    qovfuzz::writeSettingsFile(recordPath, bytes);
    const bool usable = RecentProjectRecordPrivate::isRecordFileUsable(recordPath);
    // Only a file QSettings reads without complaint is written again.
    const bool writable
        = usable && QSettings(recordPath, QSettings::IniFormat).status() == QSettings::NoError;

    RecentProjectRecordManager manager;
    checkList(manager.recentProjects());
    if (!usable)
        QOV_FUZZ_CHECK(manager.recentProjects().isEmpty());

    manager.insertRecentProjectRecord(project);
    checkList(manager.recentProjects());
    if (!usable)
        QOV_FUZZ_CHECK(contentOf(recordPath) == bytes);
    if (!writable)
        return;
    RecentProjectRecordManager reloaded;
    checkList(reloaded.recentProjects());
    if (pathSet(manager.recentProjects()).contains(project))
        QOV_FUZZ_CHECK(pathSet(reloaded.recentProjects()).contains(project));
}

void migrateLegacyFile(
    const QByteArray &bytes, const QString &recordPath, const QString &legacyPath)
{
    QFile::remove(recordPath);
    qovfuzz::writeSettingsFile(legacyPath, bytes);

    RecentProjectRecordManager manager;
    const QList<RecentProjectRecord> migrated = manager.recentProjects();
    checkList(migrated);
    for (const RecentProjectRecord &record : migrated)
        QOV_FUZZ_CHECK(record.path().endsWith(QLatin1String(".qovp")));
    QOV_FUZZ_CHECK(!QFile::exists(legacyPath));

    // The list's own file passes its own check and gives every path back.
    RecentProjectRecordManager reloaded;
    QOV_FUZZ_CHECK(pathSet(reloaded.recentProjects()) == pathSet(migrated));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = qovfuzz::bytes(data, size);
    const QString recordPath = RecentProjectRecordPrivate::getRecentProjectsRecordPath();
    const QString legacyPath = RecentProjectRecordPrivate::getLegacyRecentProjectsRecordPath();
    static const QString project = qovfuzz::writeTempFile(QStringLiteral("Song.qovp"), "project");

    QFile::remove(legacyPath);
    loadRecordFile(bytes, recordPath, project);
    migrateLegacyFile(bytes, recordPath, legacyPath);
    return 0;
}
