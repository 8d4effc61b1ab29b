#pragma once

#include <QDateTime>
#include <QString>

// One project file the user opened or saved: its path (the record's identity, compared
// exactly), name, last-read time and whether it existed when last looked at. GUI thread only.
class RecentProjectRecord
{
public:
    RecentProjectRecord() = default;
    // Fetches the name, existence and time.
    explicit RecentProjectRecord(const QString &path);
    // Takes the values as given; no file access, no name.
    RecentProjectRecord(const QString &path, const QDateTime &lastRead, bool exists);

    void fetchInfo();
    // Now, stored in the recent-projects file.
    void renewLastRead();

    const QString &path() const { return m_path; }
    const QString &projectName() const { return m_projectName; }
    const QDateTime &lastRead() const { return m_lastRead; }
    bool exists() const { return m_exists; }

    // Same path.
    bool operator==(const RecentProjectRecord &other) const;
    // By last-read time; an invalid time is earlier than every valid one.
    bool operator<(const RecentProjectRecord &other) const;
    bool operator>(const RecentProjectRecord &other) const;

private:
    QString m_path;
    QString m_projectName;
    QDateTime m_lastRead;
    bool m_exists = false;
};
