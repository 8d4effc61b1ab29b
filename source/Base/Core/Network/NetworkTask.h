#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrl>

#include "Base/Core/Network/QOVNetworkResult.h"
#include "Base/Core/Task/Task.h"

class QNetworkRequest;

// One HTTP exchange. finished carries the response body (error bodies too), the result
// record and the elapsed milliseconds (0 on failure); error texts never hold the URL's query
// or user info. The network rule (NetworkPolicy) holds for the request and its redirects: a
// URL it refuses finishes at once, inside handle(), with kRefusedError and nothing is sent.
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

    // transferTimeoutMs 0: no transfer time-out.
    NetworkTask(const QUrl &url, int transferTimeoutMs, QObject *parent = nullptr);
    ~NetworkTask() override;

    // Sends the request; the task runs once, a second call only logs.
    void handle() override;

    // Replaces a previous value of the same name; before handle().
    void addRawHeader(const QByteArray &name, const QByteArray &value);
    QUrl url() const;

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
    void onReplyFinished(QNetworkReply *reply);

    QUrl m_url;
    int m_transferTimeoutMs;
    QNetworkAccessManager m_manager;
    QHash<QByteArray, QByteArray> m_rawHeaders;
    QElapsedTimer m_clock;
    bool m_started = false;
};
