#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <memory>

#include "Base/Core/Task/Task.h"

class QNetworkReply;
class QSaveFile;

// Streams the body of a GET into a file. finished carries an error text (empty on success;
// never the URL's query or user info) and the elapsed milliseconds (0 on failure). The target
// file is replaced only by a complete download; a failed one leaves no file behind and an
// existing one untouched. A body over the cap (maxBytes) fails the same way, with
// networkError() NetworkTask::kTooLargeError: refused on its announced length before it is
// read, or on the first byte past the cap, which is never written. The network rule
// (NetworkPolicy) holds for the request and its redirects: a URL it refuses finishes at
// once, inside handle(), and nothing is sent.
// Each task has its own network access manager. Build and start it on one thread (the GUI
// thread in practice); handle() may be called from any thread and the work then starts on
// the task's thread.
class DownloadTask : public Task<QString, long long>
{
    Q_OBJECT

public:
    static constexpr int kDefaultTransferTimeoutMs = 30000;
    // Pictures, the region table, the voice-mix library: a few megabytes at most. Larger
    // downloads (synthesis results, upgrade packages) name their own cap.
    static constexpr qint64 kDefaultMaxBytes = 64LL * 1024 * 1024;

    // A transfer that stalls for transferTimeoutMs fails; 0: it may stall forever.
    DownloadTask(const QUrl &url, const QString &filePath,
        const QHash<QByteArray, QByteArray> &rawHeaders,
        int transferTimeoutMs = kDefaultTransferTimeoutMs, qint64 maxBytes = kDefaultMaxBytes,
        QObject *parent = nullptr);
    ~DownloadTask() override;

    // Starts the download; the task runs once, a second call only logs.
    void handle() override;

    QHash<QByteArray, QByteArray> rawHeaders() const;
    qint64 maxBytes() const { return m_maxBytes; }

    // Stops the download: the partial file is discarded and the task finishes at once with an
    // error text. Nothing once it has finished.
    void abort();
    // Once finished with an error: the answer's HTTP status (0 without an answer) and the
    // QNetworkReply::NetworkError of the failure (0: none, e.g. a file error).
    int httpStatus() const { return m_httpStatus; }
    int networkError() const { return m_networkError; }

Q_SIGNALS:
    // Emitted after the bytes received so far are in the file; total -1 while unknown.
    void progress(long long bytesReceived, long long bytesTotal);
    void callHandle(QPrivateSignal);

private Q_SLOTS:
    void handleImpl();

private:
    // Writes what has arrived; false when that ended the task (the body outgrew its cap).
    bool writeBuffered(QNetworkReply *reply);
    // Ends the transfer without finishing the task: the partial file is discarded and the
    // reply (when there is one) aborted without its own report.
    void dropTransfer(QNetworkReply *reply);
    void refuseTooLarge(QNetworkReply *reply);
    void onReplyFinished(QNetworkReply *reply);

    QUrl m_url;
    QString m_filePath;
    QNetworkAccessManager m_manager;
    QHash<QByteArray, QByteArray> m_rawHeaders;
    int m_transferTimeoutMs;
    qint64 m_maxBytes;
    std::unique_ptr<QSaveFile> m_file;
    QPointer<QNetworkReply> m_reply;
    qint64 m_bytesWritten = 0;
    int m_httpStatus = 0;
    int m_networkError = 0;
    QString m_writeError; // the file's error text once a write failed
    QElapsedTimer m_clock;
    bool m_started = false;
};
