/*
 * Keeps the recent projects in memory, newest first, and mirrors them to a settings file. The
 * paths lie in numbered slots and the last-read times in a second group handled by
 * RecentProjectRecordPrivate, so after a restart the times give the order and the slots only break
 * ties. Construction loads that file or, if there is none, takes over the legacy list. An insert
 * stores the time first, then for a new path rewrites the slots and drops the times of paths no
 * longer listed.
 */
#include "Feature/Create/ProjectIO/RecentProjectRecordManager.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSettings>

#include <algorithm>

#include "Base/Core/File/CappedRead.h"
#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/UserDefaults/SettingsFileGuard.h"
#include "Base/SingletonDefine/SingletonHelper.h"
#include "Feature/Create/ProjectIO/RecentProjectRecordPrivate.h"

namespace {

const QLatin1String kLegacySeparator("#+*#+#*");
const QLatin1String kProjectSuffix(".qovp");

void sortNewestFirst(QList<RecentProjectRecord> &records)
{
    // Stable, so records with equal times keep the order they came in, and records without a valid
    // time gather at the end.
    std::stable_sort(records.begin(), records.end(),
        [](const RecentProjectRecord &a, const RecentProjectRecord &b) { return a > b; });
}

// The path of one legacy line: the text before the first separator, if any.
QString legacyLinePath(const QByteArray &line)
{
    // Trimming also removes a carriage return left at the end of the line.
    const QString text = QString::fromUtf8(line).trimmed();
    const qsizetype separator = text.indexOf(kLegacySeparator);
    return separator < 0 ? text : text.left(separator);
}

} // namespace

RecentProjectRecordManager *RecentProjectRecordManager::instance()
{
    return singletonInstance<RecentProjectRecordManager>();
}

RecentProjectRecordManager::RecentProjectRecordManager(QObject *parent)
    : QObject(parent)
{
    loadRecentProjects();
}

// A known path only gets a new time and moves. A new path is inserted, may push out the last
// record, and has the slots rewritten.
void RecentProjectRecordManager::insertRecentProjectRecord(const QString &path)
{
    // An empty entry would only be a nameless menu item that opens nothing.
    if (path.isEmpty()) {
        QOV_LOG_WARN << "an empty project path is not recorded";
        return;
    }
    // Paths are compared exactly, so two spellings of the same file make two records.
    const auto found = std::find_if(m_records.begin(), m_records.end(),
        [&path](const RecentProjectRecord &record) { return record.path() == path; });
    if (found != m_records.end()) {
        // The stored times give the order back at the next launch; the slots stay.
        found->renewLastRead();
        sortNewestFirst(m_records);
        emit recentProjectsChanged();
        return;
    }

    RecentProjectRecord record(path);
    // Stores the time before the path has a slot. The clean-up at the end of the save keeps it,
    // because the record is in the list by then.
    record.renewLastRead();
    // After every record as new or newer (a clock set back leaves those in front).
    const auto position = std::partition_point(m_records.begin(), m_records.end(),
        [&record](const RecentProjectRecord &other) { return !(other < record); });
    // The search needs the list sorted newest first. With 12:00, 11:00 and 9:00 in it, a record of
    // 11:00 goes to index 2, behind its equal.
    m_records.insert(position, record);
    if (m_records.size() > kMaxRecords)
        m_records.resize(kMaxRecords);
    saveRecentProjectsRecord();
    emit recentProjectsChanged();
}

// Rewrites the whole path group and leaves the time group to the clean-up at the end.
void RecentProjectRecordManager::saveRecentProjectsRecord()
{
    const QString recordPath = RecentProjectRecordPrivate::getRecentProjectsRecordPath();
    if (!RecentProjectRecordPrivate::isRecordFileUsable(recordPath))
        return;
    // An empty list has nothing to put into a file that is not there yet.
    if (!m_records.isEmpty() || QFileInfo::exists(recordPath)) {
        bool created = false;
        bool written = false;
        if (SettingsFileGuard::makeOwnerOnlyFileIfMissing(recordPath, &created)) {
            QSettings settings(recordPath, QSettings::IniFormat);
            // A file that could not be read would lose its other group.
            if (settings.status() != QSettings::AccessError) {
                settings.beginGroup(
                    QString::fromLatin1(RecentProjectRecordPrivate::kRecentProjectGroup));
                // An empty key removes everything in the current group. Otherwise a list that
                // shrank from 15 to 3 would leave "path#3" to "path#14" behind.
                settings.remove(QString());
                for (int i = 0; i < m_records.size(); ++i)
                    settings.setValue(
                        RecentProjectRecordPrivate::getPathSlotKey(i), m_records.at(i).path());
                settings.endGroup();
                // setValue changes only the copy in memory. The status says whether the write
                // worked only after the sync.
                settings.sync();
                written = settings.status() == QSettings::NoError;
            }
        }
        // The settings object is destroyed by now, so it cannot write to the file after this call.
        SettingsFileGuard::finishWrite(recordPath, written, created);
    }
    RecentProjectRecordPrivate::clearInvalidLastReadRecord(m_records);
}

// Saves even if the list was empty already, since the file may still hold slots and times.
void RecentProjectRecordManager::clearRecentProjectRecord()
{
    setRecentProjects({});
    saveRecentProjectsRecord();
}

void RecentProjectRecordManager::setRecentProjects(const QList<RecentProjectRecord> &records)
{
    // Same paths in the same order: the records in hand, with their times, stay.
    if (records == m_records)
        return;
    m_records = records;
    emit recentProjectsChanged();
}

// Looks at each file again, on a copy of the record because fetchInfo changes it. No signal is
// emitted, and the slots on disk stay until the next save.
void RecentProjectRecordManager::clearNonExistRecentProjectRecord()
{
    QList<RecentProjectRecord> kept;
    for (RecentProjectRecord record : std::as_const(m_records)) {
        record.fetchInfo();
        if (record.exists())
            kept.append(record);
    }
    m_records = kept;
}

// The record file decides by being there: even an empty or unusable one keeps the legacy list from
// being read.
void RecentProjectRecordManager::loadRecentProjects()
{
    const QString recordPath = RecentProjectRecordPrivate::getRecentProjectsRecordPath();
    if (QFileInfo::exists(recordPath)) {
        setRecentProjects(loadRecentProjectsWorker());
        return;
    }
    const QString legacyPath = RecentProjectRecordPrivate::getLegacyRecentProjectsRecordPath();
    if (!QFileInfo::exists(legacyPath))
        return;
    QOV_LOG_INFO << "record file not exists but legacy record found. Trying to load legacy "
                    "record...";
    setRecentProjects(loadRecentProjectsWorkerLegacy());
    saveRecentProjectsRecord();
    QFile::remove(legacyPath);
}

QList<RecentProjectRecord> RecentProjectRecordManager::loadRecentProjectsWorker() const
{
    const QString recordPath = RecentProjectRecordPrivate::getRecentProjectsRecordPath();
    if (!QFileInfo::exists(recordPath)
        || !RecentProjectRecordPrivate::isRecordFileUsable(recordPath))
        return {};
    // The paths are collected first and the settings closed, because each RecentProjectRecord
    // opens the same file again for its time.
    QStringList paths;
    {
        QSettings settings(recordPath, QSettings::IniFormat);
        settings.beginGroup(QString::fromLatin1(RecentProjectRecordPrivate::kRecentProjectGroup));
        // An empty or odd slot is skipped and does not end the list. Of two equal paths the one in
        // the lower slot stays.
        for (int i = 0; i < kMaxRecords; ++i) {
            const QVariant value = settings.value(RecentProjectRecordPrivate::getPathSlotKey(i));
            // A list (a path with a comma left unescaped) is no path.
            if (value.typeId() != QMetaType::QString)
                continue;
            const QString path = value.toString();
            if (!path.isEmpty() && !paths.contains(path))
                paths.append(path);
        }
        settings.endGroup();
    }
    QList<RecentProjectRecord> records;
    for (const QString &path : std::as_const(paths))
        records.append(RecentProjectRecord(path));
    sortNewestFirst(records);
    return records;
}

QList<RecentProjectRecord> RecentProjectRecordManager::loadRecentProjectsWorkerLegacy() const
{
    const QString legacyPath = RecentProjectRecordPrivate::getLegacyRecentProjectsRecordPath();
    QFile file(legacyPath);
    if (!file.exists()) {
        QOV_LOG_DEBUG << "Record file" << file.fileName() << "not exists.";
        return {};
    }
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // The old list held a few lines; a huge file is read no further than a sane size, and
    // the line cut there is dropped.
    QByteArray content
        = CappedRead::readAtMost(file, RecentProjectRecordPrivate::kMaxRecordFileSize);
    // Bytes left over mean the content was cut. If it holds no line break, lastIndexOf gives -1,
    // qMax makes it 0 and nothing is kept.
    if (!file.atEnd())
        content.truncate(qMax<qsizetype>(content.lastIndexOf('\n'), 0));
    file.close();

    QSet<QString> taken;
    QList<RecentProjectRecord> records;
    for (const QByteArray &line : content.split('\n')) {
        const QString path = legacyLinePath(line);
        // The suffix test also drops blank lines.
        if (!path.endsWith(kProjectSuffix, Qt::CaseSensitive) || taken.contains(path))
            continue;
        taken.insert(path);
        records.append(RecentProjectRecord(path));
    }
    sortNewestFirst(records);
    // Cut only after sorting, so the newest records stay and not the first lines. Files that are
    // gone have no time, sort last and are cut first.
    if (records.size() > kMaxRecords)
        records.resize(kMaxRecords);
    return records;
}
