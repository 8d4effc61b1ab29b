#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include "Base/Core/Network/DownloadTask.h"
#include "Base/Core/Network/QOVNetworkResult.h"
#include "Component/QOVNetworkEngine/QOVNetworkReply.h"

class NetworkDnsResolveClient;
class QOVNetworkTokenChecker;

// One call to the product's REST server. Create it with new, optionally set the toast
// switch, the default error message or extraHeaders, connect to requestDidFinish (or the
// download signals) and start exactly one request; a second one is ignored with a warning.
// The caller's slot runs first, then the central handling of the reply code (login
// manager, error toast), and clientDidFinish comes last on every path, after which the
// engine deletes the client. Never delete it yourself. Header values, parameters, bodies
// and URL queries are never logged. A reply body over ReplyEnvelope::kMaxBodyBytes ends
// the request as a network failure. A path of QOVNetworkEngine::getSecretApis goes to an
// https base URL only; elsewhere nothing is sent and the request ends, on the next turn of
// the event loop, as a network failure (code 0, the refusal in the message) with its toast.
// GUI thread only.
class QOVNetworkClient : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool shouldShowToast READ shouldShowToast WRITE setShouldShowToast NOTIFY
            shouldShowToastChanged)
    Q_PROPERTY(QString defaultErrorMessage READ defaultErrorMessage WRITE setDefaultErrorMessage
            NOTIFY defaultErrorMessageChanged)

public:
    explicit QOVNetworkClient(QObject *parent = nullptr);
    ~QOVNetworkClient() override;

    // path is relative to the API base, without a leading "/" ("api/vx/user/info"). Get and
    // Delete put params into the query, Post and Put send them as the JSON body.
    void Get(const QString &path, const QJsonObject &params, int timeoutMs);
    void Post(const QString &path, const QJsonObject &params, int timeoutMs);
    void Put(const QString &path, const QJsonObject &params, int timeoutMs);
    void Delete(const QString &path, const QJsonObject &params, int timeoutMs);
    // A full URL (any host the network rule allows) into a local file; no token check, no
    // toast, and only the given headers (none of the common ones, nor extraHeaders). A body
    // over maxBytes fails the download.
    void Download(const QString &remoteFileURL, const QString &destinationFilePath,
        qint64 maxBytes = DownloadTask::kDefaultMaxBytes,
        const QHash<QByteArray, QByteArray> &headers = {});
    // Stops this client's download: the partial file is discarded and downloadDidFinish never
    // comes; clientDidFinish still does (at once, or once a route lookup in progress ends).
    // Nothing for a request or a finished download.
    void abort();

    bool shouldShowToast() const;
    void setShouldShowToast(bool shouldShowToast);
    QString defaultErrorMessage() const;
    void setDefaultErrorMessage(const QString &defaultErrorMessage);

    // Laid over the common headers, replacing one of the same name. Before the request.
    QJsonObject extraHeaders;
    // The full URL text of the latest request (Get: with its query); never log it whole.
    QString requestUrl;

Q_SIGNALS:
    void requestDidFinish(const QJsonObject &responceObject, const QOVNetworkReply &reply);
    void downloadPorgessDidChange(float progress);
    void downloadDidFinish(const QOVNetworkReply &reply);
    void defaultErrorMessageChanged();
    void clientDidFinish(QOVNetworkClient *client);
    void shouldShowToastChanged();

private Q_SLOTS:
    void onRequestDidFinish(
        const QByteArray &responceObject, const QOVNetworkResult &result, qint64 costTime);
    void onDownloadPorgessDidChange(float progress);
    void onDownloadDidFinish(QString error, qint64 costTime);
    void onDownloadDidFail(int httpStatus, int networkError);

private:
    enum class Method { Get, Post, Put, Delete };

    // False, with a warning, when this client has already been given a request.
    bool claim(const char *what);
    // True, with the failure under way, when path carries secrets and the base URL is not
    // https.
    bool refuseSecretRoute(const QString &path);
    void gate(Method method, const QString &path, const QJsonObject &params, int timeoutMs);
    void send(Method method, const QString &path, const QJsonObject &params, int timeoutMs);
    void requestGet(const QString &path, const QJsonObject &params, int timeoutMs);
    void requestPost(const QString &path, const QJsonObject &params, int timeoutMs);
    void requestPut(const QString &path, const QJsonObject &params, int timeoutMs);
    void requestDelete(const QString &path, const QJsonObject &params, int timeoutMs);
    void requestDownload(const QString &remoteFileURL, const QString &destinationFilePath,
        qint64 maxBytes, const QHash<QByteArray, QByteArray> &headers);
    void getNewChecker();
    // The common headers, then Content-Type (Post), then extraHeaders, as raw bytes.
    QHash<QByteArray, QByteArray> buildHeaders(bool jsonBody) const;
    void handleErrorCodeUnanimously(const QOVNetworkReply &reply);
    void showToast(QOVNetworkReply::ErrorCode code, const QString &text);

    bool m_shouldShowToast = true;
    QString m_defaultErrorMessage;
    bool m_started = false;
    bool m_downloading = false;
    bool m_aborted = false;
    int m_downloadHttpStatus = 0;
    int m_downloadNetworkError = 0;
    QOVNetworkTokenChecker *m_tokenChecker = nullptr;
    NetworkDnsResolveClient *m_resolveClient = nullptr;
};
