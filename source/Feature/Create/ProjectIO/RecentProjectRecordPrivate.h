#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

class RecentProjectRecord;

// Where the recent-projects files lie and the last-read times kept in "recents.ini".
// Stateless. GUI thread only.
class RecentProjectRecordPrivate
{
public:
    static constexpr const char *kRecordFileName = "recents.ini";
    static constexpr const char *kLegacyRecordFileName = "project.txt";
    static constexpr const char *kRecentProjectGroup = "RecentProject";
    static constexpr const char *kLastReadGroup = "LastRead";
    // The recents are a few paths: anything larger was not written by this program.
    static constexpr qint64 kMaxRecordFileSize = 2 * 1024 * 1024;

    // Both create the folder they lie in when missing.
    static QString getRecentProjectsRecordPath();
    static QString getLegacyRecentProjectsRecordPath();

    // "lastRead@" and the MD5 of the path exactly as given.
    static QString getLastReadRecordKey(const QString &path);
    // Invalid when nothing exists at path or no time is stored for it.
    static QDateTime readLastReadRecord(const QString &path);
    // Nothing is stored for a path at which nothing exists.
    static void writeLastReadRecord(const QString &path, const QDateTime &time);
    // Removes the stored times of every path that is not in records.
    static void clearInvalidLastReadRecord(const QList<RecentProjectRecord> &records);

    // Whether "recents.ini" may be opened: missing, or ours, small and holding no value
    // QSettings would stream in but plain times (isStreamedTime). A file that is not reads
    // as empty and is never written.
    static bool isRecordFileUsable(const QString &recordPath);
    // The key "path#<position>" of the list position.
    static QString getPathSlotKey(int position);
    // Times are stored as QDateTime values with their UTC offset, which QSettings writes as
    // "@DateTime(...)". Earlier runs stored ISO 8601 text with milliseconds and the offset;
    // both read back as local time, anything else as an invalid time.
    static QVariant lastReadToValue(const QDateTime &time);
    static QDateTime lastReadFromValue(const QVariant &value);
    static QDateTime lastReadFromText(const QString &text);
    // Whether a value text, as QSettings unescapes it, is "@DateTime(" and the stream of one
    // date-time in local time, UTC or a fixed offset, then ")": QSettings streams it into that
    // and nothing else. A time in a named zone would send it looking the name up.
    static bool isStreamedTime(const QString &text);
};
