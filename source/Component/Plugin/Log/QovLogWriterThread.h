#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QMutex>
#include <QString>
#include <QThread>
#include <QWaitCondition>

#include <atomic>

// Writes queued log entries, each as one encrypted segment and a line feed, into the log
// file. Entries are encrypted and written on this thread only. Every operation below may
// be called from any thread.
class QovLogWriterThread : public QThread
{
    Q_OBJECT

public:
    explicit QovLogWriterThread(QObject *parent = nullptr);
    // Stops the thread (writing what is queued) and closes the file.
    ~QovLogWriterThread() override;

    // Makes the folder with its missing parents and opens folder/fileName write-only
    // (truncated), closing the previous file after its queued entries went into it. False,
    // with nothing changed, when the folder cannot be made; false, with no file open, when
    // the file cannot be opened.
    bool setupLogFile(const QString &folder, const QString &fileName);

    // Queues the bytes unless they are empty or white space only; wakes the writer when
    // wakeAlways is set or 64 or more entries wait. While no file is open the queue is
    // dropped once it holds more than 10 MiB.
    void append(const QByteArray &bytes, bool wakeAlways);

    // Wakes the writer when entries wait.
    void asyncFlush();
    // Wakes the writer and returns once every entry queued before the call is in the file
    // (or no file is open, or the writer has stopped). Returns at once on the writer thread.
    void syncFlush();
    void wake();
    void wakeThenSync();
    // Closes the file.
    void cleanUp();
    // Stops the thread after a last cycle that writes every queued entry, and waits for it.
    void close();
    QString logFilePath() const;

protected:
    void run() override;

private:
    void writeCycle();
    void waitUntilHandled(quint64 target);

    QFile m_file;
    mutable QMutex m_fileMutex; // guards m_file and m_filePath
    QString m_filePath;
    std::atomic<bool> m_fileOpen {false};

    QList<QByteArray> m_queue;
    qsizetype m_queuedBytes = 0;
    QMutex m_queueMutex; // guards the queue, the counters and the wake flag
    QWaitCondition m_wakeCondition;
    QWaitCondition m_handledCondition;
    bool m_wakeRequested = false;
    quint64 m_appendedCount = 0; // entries ever queued
    quint64 m_handledCount = 0; // entries ever written or dropped
    bool m_runFinished = false;

    QMutex m_cycleMutex; // held by the writer for the whole of one write cycle
    QList<QByteArray> m_pending;
};
