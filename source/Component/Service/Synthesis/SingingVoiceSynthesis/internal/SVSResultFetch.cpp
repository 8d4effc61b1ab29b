/*
 * Downloads one result file, repeating the transfer after passing failures until it succeeds,
 * fails for good or is aborted. Each attempt uses a fresh network client, whose answer either
 * schedules the next attempt or emits done. The m_over flag closes the fetch: it is set before
 * done is emitted and checked on every later entry, so a late answer or a pending retry has no
 * effect. The static helpers tie fetches to an owner and its list.
 */
#include "Component/Service/Synthesis/SingingVoiceSynthesis/internal/SVSResultFetch.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QNetworkReply>

#include "Base/Core/Log/QOVLog.h"
#include "Component/QOVNetworkEngine/QOVNetworkClient.h"
#include "Component/QOVNetworkEngine/QOVNetworkReply.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSRetry.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/internal/SVSRequestSupport.h"

SVSResultFetch::SVSResultFetch(const QString &url, const QString &filePath,
    const QByteArray &token, qint64 maxBytes, QObject *parent)
    : QObject(parent)
    , m_url(url)
    , m_filePath(filePath)
    , m_token(token)
    , m_maxBytes(maxBytes)
{ }

SVSResultFetch::~SVSResultFetch()
{
    abort();
}

// The list is captured by reference, so it must live as long as owner can receive done. The fetch
// leaves the list before the callback runs, which lets the callback start another download into
// the same list.
void SVSResultFetch::startInto(QObject *owner, QList<SVSResultFetch *> &inFlight,
    const QString &url, const QString &filePath, const QByteArray &token, qint64 maxBytes,
    Done done)
{
    auto *fetch = new SVSResultFetch(url, filePath, token, maxBytes, owner);
    inFlight.append(fetch);
    connect(fetch, &SVSResultFetch::done, owner,
        [&inFlight, fetch, done = std::move(done)](
            int code, const QString &message, qint64 costTimeMs) {
            inFlight.removeAll(fetch);
            fetch->deleteLater();
            done(fetch, code, message, costTimeMs);
        });
    fetch->start();
}

void SVSResultFetch::abortAll(QList<SVSResultFetch *> &inFlight)
{
    // Works on a copy and empties the list first, so that nothing an abort sets off can change the
    // list being walked.
    const QList<SVSResultFetch *> fetches = inFlight;
    inFlight.clear();
    for (SVSResultFetch *fetch : fetches) {
        fetch->abort();
        fetch->deleteLater();
    }
}

void SVSResultFetch::start()
{
    attempt();
}

void SVSResultFetch::abort()
{
    if (m_over)
        return;
    m_over = true;
    if (QOVNetworkClient *client = m_client.data()) {
        // Disconnected before the abort, so that a finish signal sent by the abort cannot come
        // back here.
        client->disconnect(this);
        client->abort();
    }
    m_client = nullptr;
}

// The network error is looked at before the status, so a connection closed after a 200 status line
// is still retried. Otherwise the status decides: 503 is retried, 404 is final.
bool SVSResultFetch::isTransient(const QOVNetworkReply &reply)
{
    switch (reply.networkError) {
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError: // a transfer time-out
    case QNetworkReply::RemoteHostClosedError: // a reset, also after the status line
        return true;
    default:
        return reply.httpStatus >= 500 && reply.httpStatus <= 599;
    }
}

void SVSResultFetch::attempt()
{
    // A retry scheduled before an abort ends here.
    if (m_over)
        return;
    auto *client = new QOVNetworkClient; // the network engine disposes of it
    client->setShouldShowToast(false);
    m_client = client;
    connect(client, &QOVNetworkClient::downloadDidFinish, this,
        [this](const QOVNetworkReply &reply) { onDownloadDidFinish(reply); });
    QHash<QByteArray, QByteArray> headers;
    if (!m_token.isEmpty())
        headers.insert(QByteArrayLiteral("token"), m_token);
    client->Download(m_url, m_filePath, m_maxBytes, headers);
}

void SVSResultFetch::onDownloadDidFinish(const QOVNetworkReply &reply)
{
    if (m_over)
        return;
    m_client = nullptr;
    if (reply.code != QOVNetworkReply::Success) {
        if (isTransient(reply) && m_retries < SVSRetry::MaxRetries) {
            // Counted before scheduling, so the first retry is number 1; with the first attempt
            // there are at most MaxRetries + 1 transfers.
            ++m_retries;
            QOV_LOG_INFO << "result download failed (status" << reply.httpStatus << "error"
                         << reply.networkError << "), retry" << m_retries << "of"
                         << SVSRequestSupport::safeUrl(m_url);
            SVSRetry::schedule(this, m_retries, [this] { attempt(); });
            return;
        }
        m_over = true;
        Q_EMIT done(reply.code, reply.message, 0);
        return;
    }
    // The client has checked the length the answer announced; an empty file is no result.
    if (QFileInfo(m_filePath).size() <= 0) {
        // QFileInfo also gives size 0 for a file that does not exist, so a missing file ends here
        // too.
        m_over = true;
        QFile::remove(m_filePath);
        Q_EMIT done(QOVNetworkReply::NoVerdict, tr("下载的文件为空"), 0);
        return;
    }
    m_over = true;
    Q_EMIT done(QOVNetworkReply::Success, QString(), reply.costTime);
}
