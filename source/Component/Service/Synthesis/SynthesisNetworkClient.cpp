/*
 * Sends one multipart form to a synthesis server and reports the answer as a JSON object with a
 * status. The caller fills the public fields, builds the body and posts it; the transport's answer
 * is then read, signalled, perhaps shown as a toast, and the client is released. Answer and abort
 * both set m_over, so whichever comes first wins and the other does nothing. The engine that the
 * client registers with deletes it after clientDidFinish; a client without an engine deletes
 * itself.
 */
#include "Component/Service/Synthesis/SynthesisNetworkClient.h"

#include <QHttpMultiPart>
#include <QMetaEnum>
#include <QNetworkRequest>
#include <QUrl>

#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/QJson/QJsonHelper.h"
#include "Component/DnsResolveCenter/NetworkDnsResolveClient.h"
#include "Component/Router/QOVRouterToast.h"
#include "Component/Service/Synthesis/SynthesisNetworkEngine.h"
#include "Component/Service/Synthesis/internal/SynthesisReplyReader.h"

namespace {

QByteArray pipelineBusinessValue(int pipelineBusiness)
{
    switch (pipelineBusiness) {
    case 0:
        return QByteArrayLiteral("2");
    case 1:
        return QByteArrayLiteral("1");
    default:
        return {};
    }
}

// The name goes into the quoted parameter without escaping, so it must hold no quote or line
// break.
QHttpPart formField(const QByteArray &name, const QByteArray &value)
{
    QHttpPart part;
    part.setHeader(
        QNetworkRequest::ContentDispositionHeader, QByteArray("form-data; name=\"" + name + '"'));
    part.setBody(value);
    return part;
}

// Route URLs may carry credentials in their query or user info.
QString loggableUrl(const QUrl &url)
{
    return url.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
}

} // namespace

// The transport client has no parent, so this object must delete it, in abort or in the
// destructor. m_registered records who deletes this client at the end, so that exactly one side
// schedules it.
SynthesisNetworkClient::SynthesisNetworkClient(QObject *parent)
    : QObject(parent)
    , m_resolveClient(new NetworkDnsResolveClient(nullptr))
    , m_defaultErrorMessage(tr("网络请求失败，请重试"))
{
    SynthesisNetworkReply::registerMetaType();
    QOVNetworkResult::registerMetaType();
    if (SynthesisNetworkEngine *engine = SynthesisNetworkEngine::instance()) {
        engine->registerClient(this);
        m_registered = true;
    } else {
        QOV_LOG_WARN << "no client engine (teardown): the client deletes itself when done";
    }
    connect(m_resolveClient, &NetworkDnsResolveClient::requestDidFinish, this,
        &SynthesisNetworkClient::onRequestDidFinish);
}

SynthesisNetworkClient::~SynthesisNetworkClient()
{
    QOV_LOG_DEBUG;
    delete m_resolveClient;
    m_resolveClient = nullptr;
}

// Token, flag and pipelineBusiness are read here, not when posting, so they must be set before
// this call. The payloads are sent as given although the form declares zstd, so the caller has to
// compress them beforehand.
QHttpMultiPart *SynthesisNetworkClient::makeMultiPartContent(
    const QList<QByteArray> &payloads) const
{
    auto *multiPart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    multiPart->setBoundary(kBoundary);
    const QString disposition
        = QStringLiteral("form-data; name=%1; filename=%2; type=application/octet-stream");
    for (qsizetype i = 0; i < payloads.size(); ++i) {
        QHttpPart part;
        // With the default flag the names are "file0_.qovs", "file1_.qovs" and so on; the form
        // field is called "file" for each payload.
        const QString fileName = QStringLiteral("file%1_").arg(i) + flag;
        part.setHeader(QNetworkRequest::ContentDispositionHeader,
            disposition.arg(QStringLiteral("file"), fileName).toUtf8());
        part.setBody(payloads.at(i));
        multiPart->append(part);
    }
    multiPart->append(formField("pipeline_business", pipelineBusinessValue(pipelineBusiness)));
    multiPart->append(formField("compress_type", QByteArrayLiteral("zstd")));
    multiPart->append(formField("qov_token", token.toUtf8()));
    multiPart->append(formField("flag", flag.toUtf8()));
    return multiPart;
}

void SynthesisNetworkClient::PostMultiPart(
    const QJsonObject &headers, QHttpMultiPart *body, int timeoutMs)
{
    // The body was handed over with the call, so it is deleted even when nothing is sent.
    if (m_over || !m_resolveClient) {
        QOV_LOG_WARN << "request not sent: the client has finished";
        delete body;
        return;
    }
    setIsRequesting(true);

    // The header must name the boundary that the body really uses, or the server cannot split the
    // parts. It is quoted below because it contains "/", which a bare MIME parameter value may not
    // hold.
    const QByteArray boundary = body ? body->boundary() : kBoundary;
    QJsonObject requestHeaders;
    requestHeaders.insert(QStringLiteral("content-type"),
        QStringLiteral("multipart/form-data; boundary=\"%1\"").arg(QString::fromLatin1(boundary)));
    // Inserted after the default, so a caller's "content-type" entry replaces it.
    for (auto it = headers.constBegin(); it != headers.constEnd(); ++it)
        requestHeaders.insert(it.key(), it.value());

    const QUrl requestUrl(url, QUrl::TolerantMode);
    QOV_LOG_INFO << "request url = " + loggableUrl(requestUrl);
    m_resolveClient->PostMultiPart(
        requestUrl, QJsonHelper::toQHashByteArray(requestHeaders), body, timeoutMs);
}

void SynthesisNetworkClient::abort()
{
    if (m_over)
        return;
    // Set before the transport is deleted, so that an answer arriving from here on is ignored.
    m_over = true;
    QOV_LOG_INFO << "request aborted";
    // The transport's requests go with it, and with them their connections.
    delete m_resolveClient;
    m_resolveClient = nullptr;
    setIsRequesting(false);
    Q_EMIT clientDidFinish(this);
    if (!m_registered)
        deleteLater();
}

void SynthesisNetworkClient::onRequestDidFinish(
    const QByteArray &body, const QOVNetworkResult &result, long long costTime)
{
    if (m_over)
        return;
    // Set before any signal goes out: a slot that calls abort during requestDidFinish then does
    // nothing, and clientDidFinish is not sent twice.
    m_over = true;
    setIsRequesting(false);

    // The lookup gives null for a value the enum has no name for; the number is logged then.
    const char *errorName
        = QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(result.error);
    QOV_LOG_DEBUG << "QNetworkReply::NetworkError = "
            + (errorName ? QString::fromLatin1(errorName) : QString::number(result.error))
                  << result.errorString;

    // Judged by the body alone: a failed transfer that still brought a JSON reply counts
    // as that reply.
    const SynthesisReplyReader::Outcome outcome
        = SynthesisReplyReader::read(body, costTime, m_defaultErrorMessage, tr("未知错误"));
    SynthesisNetworkReply reply = outcome.reply;
    // The reader sees only the body, so the transport's error is added here for the receivers of
    // the signal.
    reply.networkError = result.error;
    Q_EMIT requestDidFinish(outcome.object, reply);
    handleErrorCodeUnanimously(reply);
    Q_EMIT clientDidFinish(this);
    if (!m_registered)
        deleteLater();
}

// The codes 0, 402 and 429 show the reply's own message; any other failure, such as 500, shows a
// general text instead. Code 200 shows nothing.
void SynthesisNetworkClient::handleErrorCodeUnanimously(const SynthesisNetworkReply &reply)
{
    switch (reply.code) {
    case 200:
        return;
    case 0:
    case 402:
    case 429:
        showToast(reply.message);
        return;
    default:
        showToast(tr("未知错误"));
        return;
    }
}

void SynthesisNetworkClient::showToast(const QString &text)
{
    if (!m_shouldShowToast)
        return;
    QOVRouterToast::show(text, QOVRouterToast::Error, 3.0, nullptr);
}

// Signals only a real change, so aborting a client that was never posted sends no
// isRequestingChanged.
void SynthesisNetworkClient::setIsRequesting(bool isRequesting)
{
    if (m_isRequesting == isRequesting)
        return;
    m_isRequesting = isRequesting;
    Q_EMIT isRequestingChanged();
}

void SynthesisNetworkClient::setShouldShowToast(bool shouldShowToast)
{
    if (m_shouldShowToast == shouldShowToast)
        return;
    m_shouldShowToast = shouldShowToast;
    Q_EMIT shouldShowToastChanged();
}

// The text is used when the answer is read, so a change still counts while the request is running.
void SynthesisNetworkClient::setDefaultErrorMessage(const QString &defaultErrorMessage)
{
    if (m_defaultErrorMessage == defaultErrorMessage)
        return;
    m_defaultErrorMessage = defaultErrorMessage;
    Q_EMIT defaultErrorMessageChanged();
}
