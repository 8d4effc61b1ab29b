#include "Base/Core/Network/NetworkTask.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslError>
#include <QStringList>

#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/Network/NetworkPolicy.h"
#include "Base/Core/Network/internal/NetworkErrorText.h"

NetworkTask::NetworkTask(const QUrl &url, int transferTimeoutMs, QObject *parent)
    : Task<QByteArray, QOVNetworkResult, long long>(parent)
    , m_url(url)
    , m_transferTimeoutMs(transferTimeoutMs)
    , m_manager(this)
{
    QOVNetworkResult::registerMetaType();
    connect(this, &NetworkTask::callHandle, this, &NetworkTask::handleImpl);
}

NetworkTask::~NetworkTask() = default;

void NetworkTask::handle()
{
    Q_EMIT callHandle(QPrivateSignal());
}

void NetworkTask::addRawHeader(const QByteArray &name, const QByteArray &value)
{
    m_rawHeaders.insert(name, value);
}

QUrl NetworkTask::url() const
{
    return m_url;
}

void NetworkTask::applyHeadersOnRequest(
    QNetworkRequest &request, const QHash<QByteArray, QByteArray> &headers)
{
    for (auto it = headers.cbegin(); it != headers.cend(); ++it) {
        request.setRawHeader(it.key(), it.value());
        // The url may name an address the caller resolved itself; the certificate must
        // still match the host name.
        if (it.key() == "Host")
            request.setPeerVerifyName(QString::fromUtf8(it.value()));
    }
}

void NetworkTask::handleImpl()
{
    // A second run would finish a task twice, after an auto-deleting one is gone.
    if (m_started) {
        QOV_LOG_WARN << "Cannot restart task repeatedly!";
        return;
    }
    m_started = true;

    const QString refusal = NetworkPolicy::refusal(m_url);
    if (!refusal.isEmpty()) {
        QOV_LOG_WARN << refusal;
        finish(QByteArray(), QOVNetworkResult {kRefusedError, refusal}, 0);
        return;
    }

    QNetworkRequest request(m_url);
    request.setTransferTimeout(m_transferTimeoutMs);
    NetworkPolicy::restrictRedirects(request);
    applyHeadersOnRequest(request, m_rawHeaders);
    NetworkPolicy::applyTransportRules(request);

    m_clock.start();
    QNetworkReply *reply = excute(request, m_manager);
    connect(reply, &QNetworkReply::finished, &m_manager, [this, reply] { onReplyFinished(reply); });
    connect(reply, &QNetworkReply::sslErrors, reply, [](const QList<QSslError> &errors) {
        QStringList texts;
        for (const QSslError &error : errors)
            texts << error.errorString();
        QOV_LOG_DEBUG << "NetworkTask Failed SslHandshakeFailedError"
                      << texts.join(QStringLiteral("; "));
    });
}

void NetworkTask::onReplyFinished(QNetworkReply *reply)
{
    const long long elapsedMs = m_clock.elapsed();
    m_clock.invalidate();
    reply->deleteLater();

    // An aborted reply (time-out) is closed and has nothing left to read.
    const QByteArray body = reply->isOpen() ? reply->readAll() : QByteArray();
    if (reply->error() != QNetworkReply::NoError) {
        // Qt's texts quote the URL, whose query may carry tokens.
        const QString errorText
            = NetworkErrorText::redacted(reply->errorString(), {m_url, reply->url()});
        QOV_LOG_DEBUG << "NetworkTask Failed" << NetworkErrorText::errorName(reply->error())
                      << m_url.host() << errorText;
        finish(body, QOVNetworkResult {reply->error(), errorText}, 0);
        return;
    }
    finish(body, QOVNetworkResult {}, elapsedMs);
}
