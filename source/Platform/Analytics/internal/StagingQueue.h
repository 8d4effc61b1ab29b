#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QtGlobal>

#include "Platform/Analytics/internal/StagingWriter.h"

namespace sensors_analytics::internal {

// The records waiting for the sink, oldest first, at most capacity() of them; the oldest
// give way when more arrive. While mirroring is on, the staging file follows every change:
// one compact JSON record per line, replaced as a whole, so a crash leaves either an older
// or the new contents and never a torn file. The replacement waits for the disk, so it runs
// off the caller's thread; waitForFile() waits for it. The file is readable by the user only.
// Any thread, one at a time: the owner serialises every call.
class StagingQueue
{
public:
    struct Record
    {
        quint64 sequence = 0; // grows with every appended record, never reused
        QJsonObject data;
    };

    void reset(const QString &filePath, int capacity);
    // Clears the queue and forgets the file.
    void clear();

    // Appends the records of the staging file in front of the queue (newest kept when
    // over capacity). Damaged lines are skipped. Returns how many records were read.
    int load();
    // With mirroring switched on the file follows every change; switching it off empties
    // the file so that records sent later are never sent again from it.
    void setMirroring(bool mirroring);
    bool isMirroring() const { return m_mirroring; }

    // Returns how many old records had to give way (0 or 1).
    int append(const QJsonObject &data);
    // Up to count records from the front.
    QList<Record> front(int count) const;
    // Drops the records up to and including the sequence number.
    void removeThrough(quint64 sequence);
    int size() const { return m_records.size(); }
    int capacity() const { return m_capacity; }

    // What the last read of the file failed with; empty when it succeeded. Failed
    // replacements are logged, and reported by waitForFile().
    QString lastFileError() const { return m_fileError; }
    // Blocks until the file holds the queue as it is now; what the last replacement failed
    // with, empty when it succeeded.
    QString waitForFile() { return m_writer.wait(); }

private:
    // Drops the oldest records beyond capacity; returns how many.
    int trim();
    bool save();

    QString m_filePath;
    int m_capacity = 0;
    bool m_mirroring = false;
    QList<Record> m_records;
    quint64 m_nextSequence = 1;
    QString m_fileError;
    StagingWriter m_writer;
};

} // namespace sensors_analytics::internal
