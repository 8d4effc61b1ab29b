#include "Base/Core/Network/NetworkClient.h"

#include "Base/Core/Network/NetworkDeleteTask.h"
#include "Base/Core/Network/NetworkGetTask.h"
#include "Base/Core/Network/NetworkPostTask.h"
#include "Base/Core/Network/NetworkPutTask.h"

namespace {

// Starts a request task that answers through the client's requestDidFinish.
void run(NetworkClient *client, NetworkTask *task, const QHash<QByteArray, QByteArray> &headers)
{
    // Owned by the client, so that deleting the client cancels the exchange (its reply goes
    // with the task's network access manager) instead of letting it run on unheard.
    task->setParent(client);
    task->setAutoDelete(true);
    task->setMaxReplyBytes(client->maxReplyBytes());
    for (auto it = headers.cbegin(); it != headers.cend(); ++it)
        task->addRawHeader(it.key(), it.value());
    task->connectFinished(client,
        [client](const QByteArray &body, const QOVNetworkResult &result, long long costTime) {
            Q_EMIT client->requestDidFinish(body, result, costTime);
        });
    task->handle();
}

} // namespace

NetworkClient::NetworkClient(QObject *parent)
    : QObject(parent)
{
    QOVNetworkResult::registerMetaType();
}

void NetworkClient::Get(const QUrl &url, const QHash<QByteArray, QByteArray> &headers, int timeout)
{
    run(this, new NetworkGetTask(url, timeout), headers);
}

void NetworkClient::Post(const QUrl &url, const QHash<QByteArray, QByteArray> &headers,
    const QByteArray &body, int timeout)
{
    run(this, new NetworkPostTask(url, body, timeout), headers);
}

void NetworkClient::PostMultiPart(const QUrl &url, const QHash<QByteArray, QByteArray> &headers,
    QHttpMultiPart *multiPart, int timeout)
{
    run(this, new NetworkPostTask(url, multiPart, timeout), headers);
}

void NetworkClient::Put(const QUrl &url, const QHash<QByteArray, QByteArray> &headers,
    const QByteArray &body, int timeout)
{
    run(this, new NetworkPutTask(url, body, timeout), headers);
}

void NetworkClient::Delete(
    const QUrl &url, const QHash<QByteArray, QByteArray> &headers, int timeout)
{
    run(this, new NetworkDeleteTask(url, timeout), headers);
}

void NetworkClient::Download(const QUrl &url, const QString &filePath,
    const QHash<QByteArray, QByteArray> &headers, qint64 maxBytes)
{
    auto *task = new DownloadTask(
        url, filePath, headers, DownloadTask::kDefaultTransferTimeoutMs, maxBytes);
    task->setAutoDelete(true);
    task->connectFinished(this, [this, task](const QString &error, long long costTime) {
        m_downloads.removeAll(task);
        if (!error.isEmpty())
            Q_EMIT downloadDidFail(task->httpStatus(), task->networkError());
        Q_EMIT downloadDidFinish(error, costTime);
    });
    connect(
        task, &DownloadTask::progress, this, [this](long long bytesReceived, long long bytesTotal) {
            // An unknown (-1) or zero total says nothing about how far the download is.
            const float fraction = bytesTotal > 0
                ? static_cast<float>(static_cast<double>(bytesReceived) / bytesTotal)
                : 0.0F;
            Q_EMIT downloadPorgessDidChange(fraction);
        });
    if (m_downloadsAborted) {
        task->abort();
        return;
    }
    m_downloads.append(task);
    task->handle();
}

void NetworkClient::abortDownloads()
{
    m_downloadsAborted = true;
    const QList<QPointer<DownloadTask>> running = m_downloads;
    m_downloads.clear();
    for (const QPointer<DownloadTask> &task : running) {
        if (task)
            task->abort();
    }
}
