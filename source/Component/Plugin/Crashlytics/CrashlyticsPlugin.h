#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// Crash reports. Construction installs the crash-dump handler (when AppInfo has crash
// reports on) with this launch's dump folder "Crash/<yyyy_MM_dd-hh_mm_ss>-v<version>/".
// When the previous launch crashed, construction remembers where its dump and its log
// file lie (user defaults "crash_ini"), for the prepare pipeline to offer the upload;
// the analytics event and the log line about it follow on the first turn of the event
// loop, once analytics and the log service are up. At exit, clearLocalDmp removes log
// files older than seven days.
// GUI thread only.
class CrashlyticsPlugin : public QObject
{
    Q_OBJECT

public:
    static CrashlyticsPlugin *instance();

    explicit CrashlyticsPlugin(QObject *parent = nullptr);

    // The report of a crash of the previous launch. succeeded: the dump was written;
    // dumpPath: the dump's path without extension; crashedLogFilePath: the log file of
    // the launch that crashed (empty when it had none).
    void dealCrashCallback(
        bool succeeded, const QString &dumpPath, const QString &crashedLogFilePath);

    void setCrashDumpFilePath(const QString &path);
    void setCrashLogFilePath(const QString &path);
    // Empty when nothing is remembered.
    QString getCrashDumpFilePath() const;
    QString getCrashLogFilePath() const;
    void clearCrashDumpFilePath();
    void clearCrashLogFilePath();

    // Deletes the log folder's log files ("*.qovlog", "*.txt") older than seven days.
    void clearLocalDmp();
    // Deletes the files of the folder matching a filter and modified more than seven days
    // (604,800 s) before this object's first clearFile call. False when the folder is
    // missing.
    bool clearFile(const QString &folder, const QStringList &nameFilters);
    // "*.dmp".
    static QStringList crashFileFilters();
    // In each sub-folder of the folder: deletes dumps older than seven days (counted from
    // this object's first clearDirFile call); a sub-folder without dumps is deleted. False
    // when the folder is missing.
    bool clearDirFile(const QString &folder);

private:
    static QString crashIniPath();
    void reportCrash(
        bool succeeded, const QString &dumpFilePath, const QString &crashedLogFilePath);

    qint64 m_clearFileReferenceSecs = -1;
    qint64 m_clearDirReferenceSecs = -1;
};
