#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QOVNetworkClient;
class QOVNetworkReply;

// One download of a synthesis result file into a given path, on the retry schedule of
// SVSRetry: a server error (5xx), a time-out or a reset is tried again, anything else
// (4xx, a file error, an empty file) is final. The AI token the result was requested with
// goes along in the "token" header, as the server hands a result only to its requester.
// Reports once through done, unless aborted. GUI thread only.
class SVSResultFetch : public QObject
{
    Q_OBJECT

public:
    // token: the synthesis request's AI token; empty: no "token" header. A file over maxBytes
    // is a final failure.
    SVSResultFetch(const QString &url, const QString &filePath, const QByteArray &token,
        qint64 maxBytes, QObject *parent);
    ~SVSResultFetch() override;

    void start();
    // Stops the transfer in flight or the pending retry; no done follows, no file stays.
    void abort();

    const QString &url() const { return m_url; }
    const QString &filePath() const { return m_filePath; }

    // Whether a failed download reply is worth another try.
    static bool isTransient(const QOVNetworkReply &reply);

    using Done = std::function<void(
        SVSResultFetch *fetch, int code, const QString &message, qint64 costTimeMs)>;
    // Starts a download owned by owner and listed in inFlight until it is done (taken off
    // the list before done runs).
    static void startInto(QObject *owner, QList<SVSResultFetch *> &inFlight, const QString &url,
        const QString &filePath, const QByteArray &token, qint64 maxBytes, Done done);
    // Aborts and disposes of every download listed.
    static void abortAll(QList<SVSResultFetch *> &inFlight);

Q_SIGNALS:
    // code 200: the file at filePath is complete and non-empty; otherwise a failure message.
    void done(int code, const QString &message, qint64 costTimeMs);

private:
    void attempt();
    void onDownloadDidFinish(const QOVNetworkReply &reply);

    QString m_url;
    QString m_filePath;
    QByteArray m_token;
    qint64 m_maxBytes;
    QPointer<QOVNetworkClient> m_client;
    int m_retries = 0;
    bool m_over = false;
};
