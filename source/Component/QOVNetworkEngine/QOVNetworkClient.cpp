/*
 * Runs one REST call or one download and reports its outcome through signals. A REST call passes
 * claim and then gate, which turns away secret paths on an unsuitable base URL and waits for the
 * token checker where the path needs it; send then builds URL, headers and body for
 * m_resolveClient. The answer arrives in onRequestDidFinish, which turns a transport error or an
 * envelope into a QOVNetworkReply, emits it and applies the shared handling of its code. Downloads
 * skip gate and that handling and keep their state in m_downloading and m_aborted. Both kinds end
 * with clientDidFinish, on which the engine schedules the deletion.
 */
#include "Component/QOVNetworkEngine/QOVNetworkClient.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QUrl>

#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/Network/NetworkPolicy.h"
#include "Base/Core/Network/NetworkTask.h"
#include "Base/Core/Network/internal/NetworkErrorText.h"
#include "Base/Core/QJson/QJsonHelper.h"
#include "Component/DnsResolveCenter/NetworkDnsResolveClient.h"
#include "Component/Plugin/Analytics/AnalyticsPlugin.h"
#include "Component/QOVNetworkEngine/QOVNetworkEngine.h"
#include "Component/QOVNetworkEngine/QOVNetworkTokenChecker.h"
#include "Component/QOVNetworkEngine/internal/ReplyEnvelope.h"
#include "Component/QOVNetworkEngine/internal/RequestQuery.h"
#include "Component/Router/QOVRouterToast.h"
#include "Feature/Login/LoginManager.h"

namespace {

const char *methodName(int method)
{
    // Indexed by the numeric value of Method, so the order must follow the enum: Put is 2 and
    // names[2] is "PUT". A new method needs an entry here as well as a case in send.
    static const char *const names[] = {"GET", "POST", "PUT", "DELETE"};
    return names[method];
}

QString urlTextFor(const QString &path)
{
    // Read afresh for each URL, so a server switch counts from the next one built. Without an
    // engine the text has no host: "api/vx/conf/client" becomes "/api/vx/conf/client".
    QOVNetworkEngine *engine = QOVNetworkEngine::instance();
    return (engine ? engine->getCurrentServerURL() : QString()) + QLatin1Char('/') + path;
}

} // namespace

QOVNetworkClient::QOVNetworkClient(QObject *parent)
    : QObject(parent)
    , m_defaultErrorMessage(QCoreApplication::translate("QOVNetworkClient", "网络请求失败，请重试"))
    , m_resolveClient(new NetworkDnsResolveClient)
{
    // No envelope is read beyond this size, so no reply is taken beyond it either.
    m_resolveClient->setMaxReplyBytes(ReplyEnvelope::kMaxBodyBytes);
    connect(m_resolveClient, &NetworkDnsResolveClient::requestDidFinish, this,
        &QOVNetworkClient::onRequestDidFinish);
    connect(m_resolveClient, &NetworkDnsResolveClient::downloadPorgessDidChange, this,
        &QOVNetworkClient::onDownloadPorgessDidChange);
    connect(m_resolveClient, &NetworkDnsResolveClient::downloadDidFinish, this,
        &QOVNetworkClient::onDownloadDidFinish);
    connect(m_resolveClient, &NetworkDnsResolveClient::downloadDidFail, this,
        &QOVNetworkClient::onDownloadDidFail);
    // Registering here connects the engine's slot ahead of those the caller adds to
    // clientDidFinish. That slot uses deleteLater, so the client is still alive when the later
    // ones run.
    if (QOVNetworkEngine *engine = QOVNetworkEngine::instance())
        engine->registerClient(this);
}

QOVNetworkClient::~QOVNetworkClient()
{
    QOV_LOG_DEBUG << "QOVNetworkClient destroyed";
    // Both helpers are created without a parent, so they must be released here. deleteLater lets a
    // signal that one of them is emitting return before the object goes.
    m_resolveClient->deleteLater();
    if (m_tokenChecker)
        m_tokenChecker->deleteLater();
}

void QOVNetworkClient::Get(const QString &path, const QJsonObject &params, int timeoutMs)
{
    // The claim comes before the gate, so a client that is still waiting for a token refresh or a
    // queued refusal already counts as taken.
    if (claim("Get"))
        gate(Method::Get, path, params, timeoutMs);
}

void QOVNetworkClient::Post(const QString &path, const QJsonObject &params, int timeoutMs)
{
    if (claim("Post"))
        gate(Method::Post, path, params, timeoutMs);
}

void QOVNetworkClient::Put(const QString &path, const QJsonObject &params, int timeoutMs)
{
    if (claim("Put"))
        gate(Method::Put, path, params, timeoutMs);
}

void QOVNetworkClient::Delete(const QString &path, const QJsonObject &params, int timeoutMs)
{
    if (claim("Delete"))
        gate(Method::Delete, path, params, timeoutMs);
}

void QOVNetworkClient::Download(const QString &remoteFileURL, const QString &destinationFilePath,
    qint64 maxBytes, const QHash<QByteArray, QByteArray> &headers)
{
    if (claim("Download"))
        requestDownload(remoteFileURL, destinationFilePath, maxBytes, headers);
}

void QOVNetworkClient::abort()
{
    if (!m_downloading || m_aborted)
        return;
    // Set before the call below, because the end of the download may be reported from inside it,
    // and onDownloadDidFinish must already see the flag to leave out downloadDidFinish.
    m_aborted = true;
    QOV_LOG_DEBUG << "download aborted";
    m_resolveClient->abortDownloads();
}

bool QOVNetworkClient::claim(const char *what)
{
    // A second request would leave the first one's answer to the wrong caller, or none.
    if (m_started) {
        QOV_LOG_WARN << what << "ignored: this client already serves a request; make a new one";
        return false;
    }
    // Not set back after the answer, so a finished client cannot serve another request.
    m_started = true;
    return true;
}

bool QOVNetworkClient::refuseSecretRoute(const QString &path)
{
    // The whole path is compared, so it must be spelled as in the list, without a leading slash or
    // a query.
    if (!QOVNetworkEngine::getSecretApis().contains(path))
        return false;
    const QString urlText = urlTextFor(path);
    const QString refusal = NetworkPolicy::secretRefusal(QUrl(urlText, QUrl::TolerantMode));
    if (refusal.isEmpty())
        return false;
    QOV_LOG_WARN << path << "not sent:" << refusal;
    // onRequestDidFinish takes reply.url from this member, and on this route none of the request
    // methods runs to fill it.
    requestUrl = urlText;
    // As late as a reply would come: the caller has finished starting the request.
    QMetaObject::invokeMethod(
        this,
        [this, refusal] {
            // Going through the usual reply slot gives a refusal the same analytics event, toast
            // and clientDidFinish as a network failure. Since this is the context object, the
            // queued call is dropped if the client is destroyed first.
            onRequestDidFinish(
                QByteArray(), QOVNetworkResult {NetworkTask::kRefusedError, refusal}, 0);
        },
        Qt::QueuedConnection);
    return true;
}

void QOVNetworkClient::gate(
    Method method, const QString &path, const QJsonObject &params, int timeoutMs)
{
    // Before the token check: a refresh it started would be refused the same way.
    if (refuseSecretRoute(path))
        return;
    // A path may be in both lists: "api/vx/auth/token" has to pass the test above and then goes
    // out without a token check.
    if (QOVNetworkEngine::getNoTokenRequiredApis().contains(path)) {
        send(method, path, params, timeoutMs);
        return;
    }
    getNewChecker();
    // Connected before check runs, because the checker answers from inside check when no refresh
    // is needed, and the request is then sent before gate returns. The arguments are captured by
    // value since a refresh may answer long after the caller's references have ended.
    connect(m_tokenChecker, &QOVNetworkTokenChecker::checkDidFinish, this,
        [this, method, path, params, timeoutMs](const QOVNetworkReply &reply) {
            if (reply.code == QOVNetworkReply::Success) {
                send(method, path, params, timeoutMs);
                return;
            }
            // The refresh's own client has shown its toast and told the login manager.
            Q_EMIT requestDidFinish(QJsonObject(), reply);
            Q_EMIT clientDidFinish(this);
        });
    m_tokenChecker->check();
}

void QOVNetworkClient::send(
    Method method, const QString &path, const QJsonObject &params, int timeoutMs)
{
    QOV_LOG_INFO << methodName(static_cast<int>(method)) << path;
    switch (method) {
    case Method::Get:
        requestGet(path, params, timeoutMs);
        break;
    case Method::Post:
        requestPost(path, params, timeoutMs);
        break;
    case Method::Put:
        requestPut(path, params, timeoutMs);
        break;
    case Method::Delete:
        requestDelete(path, params, timeoutMs);
        break;
    }
}

void QOVNetworkClient::requestGet(const QString &path, const QJsonObject &params, int timeoutMs)
{
    QString urlText = urlTextFor(path);
    const QString query = restQueryText(params);
    // The query is added to the text itself, so requestUrl and later reply.url contain the
    // parameters.
    if (!query.isEmpty())
        urlText += QLatin1Char('?') + query;
    requestUrl = urlText;
    m_resolveClient->Get(QUrl(urlText, QUrl::TolerantMode), buildHeaders(false), timeoutMs);
}

void QOVNetworkClient::requestPost(const QString &path, const QJsonObject &params, int timeoutMs)
{
    requestUrl = urlTextFor(path);
    m_resolveClient->Post(QUrl(requestUrl, QUrl::TolerantMode), buildHeaders(true),
        QJsonDocument(params).toJson(QJsonDocument::Indented), timeoutMs);
}

void QOVNetworkClient::requestPut(const QString &path, const QJsonObject &params, int timeoutMs)
{
    requestUrl = urlTextFor(path);
    m_resolveClient->Put(QUrl(requestUrl, QUrl::TolerantMode), buildHeaders(false),
        QJsonDocument(params).toJson(QJsonDocument::Indented), timeoutMs);
}

void QOVNetworkClient::requestDelete(const QString &path, const QJsonObject &params, int timeoutMs)
{
    requestUrl = urlTextFor(path);
    QUrl url(requestUrl, QUrl::TolerantMode);
    const QString query = restQueryText(params);
    // Unlike in requestGet, the query goes into url only; requestUrl and reply.url stay without
    // the parameters.
    if (!query.isEmpty())
        url.setQuery(query);
    m_resolveClient->Delete(url, buildHeaders(false), timeoutMs);
}

void QOVNetworkClient::requestDownload(const QString &remoteFileURL,
    const QString &destinationFilePath, qint64 maxBytes,
    const QHash<QByteArray, QByteArray> &headers)
{
    QOV_LOG_DEBUG << "download" << NetworkErrorText::safeUrl(QUrl(remoteFileURL)) << "to"
                  << destinationFilePath;
    // abort and onDownloadDidFinish do nothing while this is false, so it is set before the
    // download can report its end.
    m_downloading = true;
    m_resolveClient->Download(remoteFileURL, destinationFilePath, maxBytes, headers);
}

void QOVNetworkClient::getNewChecker()
{
    // A replaced checker is released, and the new one starts without connections, so a single
    // answer cannot trigger send twice.
    if (m_tokenChecker)
        m_tokenChecker->deleteLater();
    m_tokenChecker = new QOVNetworkTokenChecker;
}

QHash<QByteArray, QByteArray> QOVNetworkClient::buildHeaders(bool jsonBody) const
{
    QOVNetworkEngine *engine = QOVNetworkEngine::instance();
    QJsonObject headers = engine ? engine->getCommonHeaders() : QJsonObject();
    if (jsonBody)
        headers.insert(QStringLiteral("Content-Type"), QStringLiteral("application/json"));
    // insert replaces the value of an equal key, so extraHeaders wins: a "lan" entry there takes
    // the place of the common one. Keys are case-sensitive, so "Lan" would be added beside "lan".
    for (auto it = extraHeaders.constBegin(); it != extraHeaders.constEnd(); ++it)
        headers.insert(it.key(), it.value());
    return QJsonHelper::toQHashByteArray(headers);
}

void QOVNetworkClient::onRequestDidFinish(
    const QByteArray &responceObject, const QOVNetworkResult &result, qint64 costTime)
{
    const QString errorName = NetworkErrorText::errorName(result.error);
    QOV_LOG_INFO << "reply:" << errorName;

    QOVNetworkReply reply;
    reply.costTime = costTime;
    reply.url = requestUrl;

    if (result.error != QNetworkReply::NoError) {
        const QUrl url(requestUrl, QUrl::TolerantMode);
        const QString reason = NetworkErrorText::redacted(result.errorString, {url});
        AnalyticsPlugin::event(QStringLiteral("NetworkError"),
            {{QStringLiteral("error_code"), errorName}, {QStringLiteral("fail_reason"), reason}});
        // NoVerdict is 0, which the shared handling shows as a toast but does not pass to
        // LoginManager, so a transport failure is not reported there as a login problem.
        reply.code = QOVNetworkReply::NoVerdict;
        // The arg call with three arguments fills all places in one pass, so a "%1" inside reason
        // stays plain text.
        reply.message = QStringLiteral("%1(%2):(%3)").arg(m_defaultErrorMessage, errorName, reason);
        reply.timestamp = 0;
        Q_EMIT requestDidFinish(QJsonObject(), reply);
        handleErrorCodeUnanimously(reply);
        Q_EMIT clientDidFinish(this);
        return;
    }

    const ReplyEnvelope envelope = ReplyEnvelope::read(responceObject);
    // ErrorCode has int as its fixed underlying type, so a code without an enumerator survives the
    // cast: 500 stays 500 for the caller and takes the default branch of the shared handling.
    reply.code = static_cast<QOVNetworkReply::ErrorCode>(envelope.code);
    reply.timestamp = envelope.timestamp;
    if (reply.code == QOVNetworkReply::Success) {
        // Slots must look at reply.code before the object: with 200 they get envelope.data, with
        // another code envelope.object.
        Q_EMIT requestDidFinish(envelope.data, reply);
    } else {
        reply.message = envelope.error;
        // Without a verdict text the caller and the toast would show nothing at all.
        if (reply.code == QOVNetworkReply::NoVerdict && reply.message.isEmpty())
            reply.message = m_defaultErrorMessage;
        Q_EMIT requestDidFinish(envelope.object, reply);
    }
    handleErrorCodeUnanimously(reply);
    Q_EMIT clientDidFinish(this);
}

void QOVNetworkClient::onDownloadPorgessDidChange(float progress)
{
    QOV_LOG_DEBUG << "下载进度" << progress;
    Q_EMIT downloadPorgessDidChange(progress);
}

void QOVNetworkClient::onDownloadDidFail(int httpStatus, int networkError)
{
    // Only kept for onDownloadDidFinish, which copies both values into a failed reply. They must
    // arrive before it runs, or the reply carries 0 for both.
    m_downloadHttpStatus = httpStatus;
    m_downloadNetworkError = networkError;
}

void QOVNetworkClient::onDownloadDidFinish(QString error, qint64 costTime)
{
    if (!m_downloading)
        return; // answered already
    // Cleared before a signal goes out, so a repeated finish, or an abort called from a slot,
    // finds nothing left to do.
    m_downloading = false;
    if (m_aborted) {
        Q_EMIT clientDidFinish(this);
        return;
    }
    QOVNetworkReply reply;
    if (!error.isEmpty()) {
        QOV_LOG_DEBUG << "下载失败" << error;
        reply.code = QOVNetworkReply::NoVerdict;
        reply.message = QCoreApplication::translate("QOVNetworkClient", "资源下载失败");
        reply.costTime = 0;
        reply.httpStatus = m_downloadHttpStatus;
        reply.networkError = m_downloadNetworkError;
    } else {
        QOV_LOG_DEBUG << "下载完成";
        reply.code = QOVNetworkReply::Success;
        reply.costTime = costTime;
    }
    Q_EMIT downloadDidFinish(reply);
    Q_EMIT clientDidFinish(this);
}

void QOVNetworkClient::handleErrorCodeUnanimously(const QOVNetworkReply &reply)
{
    // The listed codes use the reply's own message. An unlisted one, such as 500, gets a fixed
    // text in the toast, while the caller has already received the server's message.
    const int code = reply.code;
    switch (code) {
    case 200:
        return;
    case 0:
    case 400:
    case 435:
    case 436:
    case 450:
    case 451:
    case 520:
        showToast(reply.code, reply.message);
        return;
    case 429:
    case 430:
    case 431:
    case 432:
    case 434:
        // The five codes of this group are also in getNoToastRequiredCodes, so showToast drops the
        // text and the response is left to LoginManager.
        showToast(reply.code, reply.message);
        if (LoginManager *login = LoginManager::instance())
            login->handleNetworkErrorCode(reply.code);
        return;
    default:
        showToast(reply.code, QCoreApplication::translate("QOVNetworkClient", "未知错误"));
        return;
    }
}

void QOVNetworkClient::showToast(QOVNetworkReply::ErrorCode code, const QString &text)
{
    // Silences the toast only; LoginManager is still told about its codes.
    if (!m_shouldShowToast)
        return;
    // 435 ends here: its case calls showToast, but the code is in this list, so only the caller
    // learns of it.
    if (QOVNetworkEngine::getNoToastRequiredCodes().contains(code))
        return;
    QOVRouterToast::show(text, QOVRouterToast::Error, 3.0, nullptr);
}

bool QOVNetworkClient::shouldShowToast() const
{
    return m_shouldShowToast;
}

void QOVNetworkClient::setShouldShowToast(bool shouldShowToast)
{
    // An equal value emits nothing, so two properties bound to each other do not keep triggering
    // one another.
    if (m_shouldShowToast == shouldShowToast)
        return;
    m_shouldShowToast = shouldShowToast;
    Q_EMIT shouldShowToastChanged();
}

QString QOVNetworkClient::defaultErrorMessage() const
{
    return m_defaultErrorMessage;
}

void QOVNetworkClient::setDefaultErrorMessage(const QString &defaultErrorMessage)
{
    // The text is read when a failure is reported, not when the request starts, so a change still
    // counts while the request runs.
    if (m_defaultErrorMessage == defaultErrorMessage)
        return;
    m_defaultErrorMessage = defaultErrorMessage;
    Q_EMIT defaultErrorMessageChanged();
}
