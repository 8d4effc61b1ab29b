#pragma once

#include <QList>
#include <QObject>

#include "Feature/Create/ProjectIO/RecentProjectRecord.h"

// The 15 projects the user opened or saved last, newest first, kept in "recents.ini" in the
// data folder's "project" folder. Every change is on disk when the call returns, except in a
// file this program did not write (one holding a value QSettings would stream in as anything
// but a plain time): that file reads as empty and keeps its bytes, and the list lives for the
// run only. GUI thread only.
class RecentProjectRecordManager : public QObject
{
    Q_OBJECT

public:
    static constexpr int kMaxRecords = 15;

    // Null while the singleton registry tears down.
    static RecentProjectRecordManager *instance();

    // Loads the list (migrating the legacy list once).
    explicit RecentProjectRecordManager(QObject *parent = nullptr);

    QList<RecentProjectRecord> recentProjects() const { return m_records; }
    // The project at path was opened or saved now.
    void insertRecentProjectRecord(const QString &path);
    void saveRecentProjectsRecord();
    void clearRecentProjectRecord();
    // Replaces the list without saving.
    void setRecentProjects(const QList<RecentProjectRecord> &records);
    // Drops records whose file is gone, in memory only.
    void clearNonExistRecentProjectRecord();
    void loadRecentProjects();
    QList<RecentProjectRecord> loadRecentProjectsWorker() const;
    QList<RecentProjectRecord> loadRecentProjectsWorkerLegacy() const;

signals:
    void recentProjectsChanged();

private:
    QList<RecentProjectRecord> m_records;
};
