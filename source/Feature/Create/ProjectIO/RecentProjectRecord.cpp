#include "Feature/Create/ProjectIO/RecentProjectRecord.h"

#include <QFileInfo>

#include "Feature/Create/ProjectIO/RecentProjectRecordPrivate.h"

RecentProjectRecord::RecentProjectRecord(const QString &path)
    : m_path(path)
{
    fetchInfo();
}

RecentProjectRecord::RecentProjectRecord(
    const QString &path, const QDateTime &lastRead, bool exists)
    : m_path(path)
    , m_lastRead(lastRead)
    , m_exists(exists)
{ }

void RecentProjectRecord::fetchInfo()
{
    const QFileInfo info(m_path);
    m_projectName = info.completeBaseName();
    m_exists = info.exists();
    m_lastRead = RecentProjectRecordPrivate::readLastReadRecord(m_path);
    // Projects never opened through the list yet (a migrated one) order by access time. Only
    // a file that is there has one: Qt leaves the time of some missing paths (one holding a
    // NUL) unset.
    if (!m_lastRead.isValid() && m_exists)
        m_lastRead = info.lastRead();
}

void RecentProjectRecord::renewLastRead()
{
    m_lastRead = QDateTime::currentDateTime();
    RecentProjectRecordPrivate::writeLastReadRecord(m_path, m_lastRead);
}

bool RecentProjectRecord::operator==(const RecentProjectRecord &other) const
{
    return this == &other || m_path == other.m_path;
}

bool RecentProjectRecord::operator<(const RecentProjectRecord &other) const
{
    return m_lastRead < other.m_lastRead;
}

bool RecentProjectRecord::operator>(const RecentProjectRecord &other) const
{
    return m_lastRead > other.m_lastRead;
}
