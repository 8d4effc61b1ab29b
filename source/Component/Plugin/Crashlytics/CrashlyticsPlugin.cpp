/*
 * Connects the crash-dump handler to the rest of the program and tidies up old files. The
 * constructor gives the handler a dump folder, a note path and a callback; the callback stores the
 * paths of the crash at once and queues reportCrash for the event loop. The stored paths live in
 * one settings group, reached by the set, get and clear methods through crashIniPath. The clean-up
 * methods are separate from this and share only the seven-day limit, each measuring age from its
 * own reference time.
 */
#include "Component/Plugin/Crashlytics/CrashlyticsPlugin.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QVariant>

#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/Path/PathHelper.h"
#include "Base/Core/UserDefaults/UserDefaults.h"
#include "Base/SingletonDefine/SingletonHelper.h"
#include "Component/AppInfo/AppInfo.h"
#include "Component/DataManagement/FileManager.h"
#include "Component/Plugin/Analytics/AnalyticsPlugin.h"
#include "Component/Plugin/Log/LogPlugin.h"
#include "Platform/CrashDump/CrashDumpHandler.h"

namespace {

// These names locate what an earlier launch stored; after a change to one of them, the old paths
// are no longer found.
const QString kCrashIniName = QStringLiteral("crash_ini");
const QString kCrashGroup = QStringLiteral("crash_group");
const QString kCrashDumpFileKey = QStringLiteral("crash_dump_file_key");
const QString kCrashLogFileKey = QStringLiteral("crash_log_file_key");
// Where the crash handler leaves word of a crash for the next launch.
const QString kCrashNoteName = QStringLiteral("last_crash.note");
const QString kLogFileAnnotation = QStringLiteral("log_file");

constexpr qint64 kMaxAgeSecs = 604800; // seven days

// Strictly older: with a reference of 1,000,000 s the limit is 395,200 s, so a file modified at
// 395,200 stays and one at 395,199 is old.
bool isOld(const QString &path, qint64 referenceSecs)
{
    return FileManager::getFileModifyTime(path) < referenceSecs - kMaxAgeSecs;
}

} // namespace

CrashlyticsPlugin *CrashlyticsPlugin::instance()
{
    return singletonInstance<CrashlyticsPlugin>();
}

CrashlyticsPlugin::CrashlyticsPlugin(QObject *parent)
    : QObject(parent)
{
    const QString crashFolder = FileManager::getCrashDumpFolderPath();
    FileManager::makeSureFolderExists(crashFolder);
    const QDateTime now = QDateTime::currentDateTime();
    // With crash reports off the folder still exists, but no handler is installed and no callback
    // set, so paths remembered earlier stay as they are.
    if (!AppInfo::instance()->crashlyticsEnabled())
        return;
    // Without an AM/PM mark hh counts from 0 to 23, and all parts are zero-padded, so the folder
    // names sort by launch time. Both values go into one arg call, so a percent sign in the
    // version is not taken for a placeholder.
    const QString launchFolder = QStringLiteral("%1-v%2/").arg(
        now.toString(QStringLiteral("yyyy_MM_dd-hh_mm_ss")), AppInfo::instance()->version());
    CrashDumpHandler::setDumpPath(PathHelper::appendComponent(crashFolder, launchFolder),
        PathHelper::appendComponent(crashFolder, kCrashNoteName),
        [this](
            bool succeeded, const QString &dumpPath, const QHash<QString, QString> &annotations) {
            // A missing annotation yields an empty string, which dealCrashCallback takes as "no
            // log file".
            dealCrashCallback(succeeded, dumpPath, annotations.value(kLogFileAnnotation));
        });
}

void CrashlyticsPlugin::dealCrashCallback(
    bool succeeded, const QString &dumpPath, const QString &crashedLogFilePath)
{
    // Remembered right away, so that whatever runs early in this launch finds them.
    const QString dumpFilePath = PathHelper::appendExtension(dumpPath, QStringLiteral("dmp"));
    if (succeeded)
        setCrashDumpFilePath(dumpFilePath);
    else
        clearCrashDumpFilePath(); // a dump of an earlier crash must not pass for this one
    // Cleared for the same reason as the dump: a log of an earlier crash must not be paired with
    // this one.
    if (crashedLogFilePath.isEmpty())
        clearCrashLogFilePath();
    else
        setCrashLogFilePath(crashedLogFilePath);

    // Analytics and the log service are set up after this object; the event loop's first
    // turn comes after both.
    QMetaObject::invokeMethod(
        this,
        [this, succeeded, dumpFilePath, crashedLogFilePath] {
            reportCrash(succeeded, dumpFilePath, crashedLogFilePath);
        },
        Qt::QueuedConnection);
}

void CrashlyticsPlugin::reportCrash(
    bool succeeded, const QString &dumpFilePath, const QString &crashedLogFilePath)
{
    AnalyticsPlugin::event(
        QStringLiteral("ExitApp"), {{QStringLiteral("reason"), QStringLiteral("Crash")}});
    // Logs the success flag beside the path because the path is built for a failed dump too.
    QOV_LOG_INFO << "last launch crashed. dump succeeded:" << succeeded
                 << "dump path:" << dumpFilePath << "log path:" << crashedLogFilePath;
}

void CrashlyticsPlugin::setCrashDumpFilePath(const QString &path)
{
    UserDefaults::setString(crashIniPath(), kCrashGroup, kCrashDumpFileKey, path);
}

void CrashlyticsPlugin::setCrashLogFilePath(const QString &path)
{
    UserDefaults::setString(crashIniPath(), kCrashGroup, kCrashLogFileKey, path);
}

QString CrashlyticsPlugin::getCrashDumpFilePath() const
{
    return UserDefaults::getString(crashIniPath(), kCrashGroup, kCrashDumpFileKey);
}

QString CrashlyticsPlugin::getCrashLogFilePath() const
{
    return UserDefaults::getString(crashIniPath(), kCrashGroup, kCrashLogFileKey);
}

void CrashlyticsPlugin::clearCrashDumpFilePath()
{
    UserDefaults::remove(crashIniPath(), kCrashGroup, kCrashDumpFileKey);
}

void CrashlyticsPlugin::clearCrashLogFilePath()
{
    UserDefaults::remove(crashIniPath(), kCrashGroup, kCrashLogFileKey);
}

// Works on the log folder and ignores the result, so a missing folder simply means nothing to do.
void CrashlyticsPlugin::clearLocalDmp()
{
    clearFile(FileManager::getLogFolderPath(), LogPlugin::logFileFilters());
}

bool CrashlyticsPlugin::clearFile(const QString &folder, const QStringList &nameFilters)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    // Set once, by the first call that finds its folder, and reused later, so files do not become
    // old while the program runs. The value -1 means not set yet.
    if (m_clearFileReferenceSecs < 0)
        m_clearFileReferenceSecs = QDateTime::currentSecsSinceEpoch();
    const QStringList files = FileManager::getFilteredFilesOfFolderPath(folder, nameFilters);
    for (const QString &file : files) {
        // The list was taken earlier, so a file may have gone in the meantime.
        if (QFileInfo::exists(file) && isOld(file, m_clearFileReferenceSecs))
            FileManager::deleteFileOrFolder(file);
    }
    return true;
}

QStringList CrashlyticsPlugin::crashFileFilters()
{
    return {QStringLiteral("*.%1").arg(QStringLiteral("dmp"))};
}

// Looks one level down: the dumps lie in the sub-folders, one per launch. A sub-folder whose last
// dump is deleted here remains for now and goes at the next call, which finds it without dumps.
bool CrashlyticsPlugin::clearDirFile(const QString &folder)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    const QStringList subFolders = FileManager::getDirs(folder);
    // Kept apart from the reference of clearFile, so the order in which the two are first called
    // does not matter.
    if (m_clearDirReferenceSecs < 0)
        m_clearDirReferenceSecs = QDateTime::currentSecsSinceEpoch();
    for (const QString &subFolder : subFolders) {
        const QStringList dumps
            = FileManager::getFilteredFilesOfFolderPath(subFolder, crashFileFilters());
        // No age check here: even a new sub-folder is removed when it holds no "*.dmp" file.
        if (dumps.isEmpty()) {
            FileManager::deleteFileOrFolder(subFolder);
            continue;
        }
        for (const QString &dump : dumps) {
            if (QFileInfo::exists(dump) && isOld(dump, m_clearDirReferenceSecs))
                FileManager::deleteFileOrFolder(dump);
        }
    }
    return true;
}

QString CrashlyticsPlugin::crashIniPath()
{
    return PathHelper::appendComponent(FileManager::getUserDefaultsFolderPath(), kCrashIniName);
}
