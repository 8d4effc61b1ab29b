#include "Base/Core/Network/NetworkTask.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslError>
#include <QStringList>

#include <utility>

#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/Network/NetworkPolicy.h"
#include "Base/Core/Network/internal/NetworkErrorText.h"
#include "Base/Core/Network/internal/ReplySizeLimit.h"
#include "Base/Core/Network/internal/ThreadNetworkAccess.h"

NetworkTask::NetworkTask(const QUrl &url, int transferTimeoutMs, QObject *parent)
    : Task<QByteArray, QOVNetworkResult, long long>(parent)
    , m_url(url)
    , m_transferTimeoutMs(transferTimeoutMs)
{
    QOVNetworkResult::registerMetaType();
    connect(this, &NetworkTask::callHandle, this, &NetworkTask::handleImpl);
}

NetworkTask::~NetworkTask()
{
    // The reply belongs to the thread's shared manager: a task that goes first takes its
    // request with it.
    if (QNetworkReply *reply = m_reply.data()) {
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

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

void NetworkTask::setMaxReplyBytes(qint64 maxBytes)
{
    m_maxReplyBytes = qMax<qint64>(0, maxBytes);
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
    QNetworkReply *reply
        = excute(request, *ThreadNetworkAccess::manager(request.sslConfiguration()));
    m_reply = reply;
    reply->setReadBufferSize(ReplySizeLimit::kReadBufferBytes);
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] {
        // Refused before a byte of the body is taken.
        if (ReplySizeLimit::announcesMoreThan(*reply, m_maxReplyBytes))
            refuseTooLarge(reply);
    });
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] { readBody(reply); });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { onReplyFinished(reply); });
    connect(reply, &QNetworkReply::sslErrors, reply, [](const QList<QSslError> &errors) {
        QStringList texts;
        for (const QSslError &error : errors)
            texts << error.errorString();
        QOV_LOG_DEBUG << "NetworkTask Failed SslHandshakeFailedError"
                      << texts.join(QStringLiteral("; "));
    });
}

bool NetworkTask::readBody(QNetworkReply *reply)
{
    // An aborted reply (time-out) is closed and has nothing left to read.
    if (!reply->isOpen())
        return true;
    const qint64 available = reply->bytesAvailable();
    m_bodyBytesHeld = qMax(m_bodyBytesHeld, m_body.size() + available);
    if (available > m_maxReplyBytes - m_body.size()) {
        refuseTooLarge(reply);
        return false;
    }
    m_body += reply->readAll();
    return true;
}

void NetworkTask::refuseTooLarge(QNetworkReply *reply)
{
    // Its finished would report a failure of its own.
    m_reply.clear();
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
    m_clock.invalidate();
    m_body.clear();
    const QString errorText = tr("回复超过 %1 字节的上限，已中止").arg(m_maxReplyBytes);
    QOV_LOG_WARN << "NetworkTask Failed" << NetworkErrorText::errorName(kTooLargeError)
                 << m_url.host() << errorText;
    finish(QByteArray(), QOVNetworkResult {kTooLargeError, errorText}, 0);
}

void NetworkTask::onReplyFinished(QNetworkReply *reply)
{
    if (!readBody(reply))
        return;
    const long long elapsedMs = m_clock.elapsed();
    m_clock.invalidate();
    m_reply.clear();
    reply->deleteLater();

    // A reply aborted on a time-out keeps no part of its body.
    const QByteArray body = reply->isOpen() ? std::exchange(m_body, QByteArray()) : QByteArray();
    m_body.clear();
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
