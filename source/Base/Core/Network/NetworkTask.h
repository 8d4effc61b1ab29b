#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QUrl>

#include "Base/Core/Network/QOVNetworkResult.h"
#include "Base/Core/Task/Task.h"

class QNetworkRequest;

// One HTTP exchange. finished carries the response body (error bodies too), the result
// record and the elapsed milliseconds (0 on failure); error texts never hold the URL's query
// or user info. The body is read as it arrives and may not outgrow its cap: a reply that
// announces or brings more is aborted and finishes with kTooLargeError and no body. The
// network rule (NetworkPolicy) holds for the request and its redirects: a URL it refuses
// finishes at once, inside handle(), with kRefusedError and nothing is sent.
// Each task has its own network access manager. Build and start it on one thread (the GUI
// thread in practice); handle() may be called from any thread and the work then starts on
// the task's thread.
class NetworkTask : public Task<QByteArray, QOVNetworkResult, long long>
{
    Q_OBJECT

public:
    // The error of a request the network rule refuses.
    static constexpr QNetworkReply::NetworkError kRefusedError
        = QNetworkReply::ProtocolInvalidOperationError;
    // The error of a reply whose body is over the cap (no retry brings a smaller one).
    static constexpr QNetworkReply::NetworkError kTooLargeError = QNetworkReply::ProtocolFailure;
    // Far above any answer of the program's servers; callers that know better set their own.
    static constexpr qint64 kDefaultMaxReplyBytes = 32LL * 1024 * 1024;

    // transferTimeoutMs 0: no transfer time-out.
    NetworkTask(const QUrl &url, int transferTimeoutMs, QObject *parent = nullptr);
    ~NetworkTask() override;

    // Sends the request; the task runs once, a second call only logs.
    void handle() override;

    // Replaces a previous value of the same name; before handle().
    void addRawHeader(const QByteArray &name, const QByteArray &value);
    QUrl url() const;
    // The most body bytes the reply may bring; before handle().
    void setMaxReplyBytes(qint64 maxBytes);
    qint64 maxReplyBytes() const { return m_maxReplyBytes; }
    // The most body bytes held at once so far: read, or waiting in the reply to be read.
    qint64 bodyBytesHeld() const { return m_bodyBytesHeld; }

    // Sets the headers on request; "Host" (exactly so spelled) also becomes the name the
    // server's certificate is verified against. Any thread.
    static void applyHeadersOnRequest(
        QNetworkRequest &request, const QHash<QByteArray, QByteArray> &headers);

Q_SIGNALS:
    void callHandle(QPrivateSignal);

protected:
    // Sends request through manager with this kind's method.
    virtual QNetworkReply *excute(const QNetworkRequest &request, QNetworkAccessManager &manager)
        = 0;

private Q_SLOTS:
    void handleImpl();

private:
    // Takes what has arrived; false when that ended the task (the body outgrew its cap).
    bool readBody(QNetworkReply *reply);
    void refuseTooLarge(QNetworkReply *reply);
    void onReplyFinished(QNetworkReply *reply);

    QUrl m_url;
    int m_transferTimeoutMs;
    QPointer<QNetworkReply> m_reply; // in flight; owned by the thread's shared manager
    QHash<QByteArray, QByteArray> m_rawHeaders;
    qint64 m_maxReplyBytes = kDefaultMaxReplyBytes;
    qint64 m_bodyBytesHeld = 0;
    QByteArray m_body;
    QElapsedTimer m_clock;
    bool m_started = false;
};
