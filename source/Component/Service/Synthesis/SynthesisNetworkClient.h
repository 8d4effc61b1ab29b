#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

#include "Base/Core/Network/QOVNetworkResult.h"
#include "Component/Service/Synthesis/SynthesisNetworkReply.h"

class NetworkDnsResolveClient;
class QHttpMultiPart;

// One multipart POST to an AI synthesis server (synthesis and parameter requests): the
// payloads travel as file parts, the token and selectors as form fields. The JSON reply
// becomes a SynthesisNetworkReply; failures show one error toast (when allowed). Per
// request the signals come in the order requestDidFinish, then any toast, then
// clientDidFinish, after which SynthesisNetworkEngine deletes the client on the next
// event-loop pass: do not keep the pointer past requestDidFinish. One request per client.
// GUI thread only.
class SynthesisNetworkClient : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isRequesting READ isRequesting WRITE setIsRequesting NOTIFY isRequestingChanged)
    Q_PROPERTY(bool shouldShowToast READ shouldShowToast WRITE setShouldShowToast NOTIFY
            shouldShowToastChanged)
    Q_PROPERTY(QString defaultErrorMessage READ defaultErrorMessage WRITE setDefaultErrorMessage
            NOTIFY defaultErrorMessageChanged)

public:
    // The fixed boundary of every request body.
    static inline const QByteArray kBoundary
        = QByteArrayLiteral("boundary_.oOo._7PNd+UDP4O1rMjDPLoQ/OIhPbEJ/AQO+");

    explicit SynthesisNetworkClient(QObject *parent = nullptr);
    ~SynthesisNetworkClient() override;

    // Filled by the caller before posting.
    QString url; // the full route URL
    QString token; // the AI-service token, form field "qov_token"
    QString flag = QStringLiteral(".qovs"); // form field "flag", and each file name's ending
    int pipelineBusiness = 0; // 0: synthesis ("2"), 1: parameters ("1"), else an empty field

    // A new form of the payloads as file parts plus the four fields; the caller owns it
    // until handing it to PostMultiPart.
    QHttpMultiPart *makeMultiPartContent(const QList<QByteArray> &payloads) const;
    // Sends body (taking it) to url; caller headers replace or add to the multipart content
    // type. timeoutMs is the transfer time-out.
    void PostMultiPart(const QJsonObject &headers, QHttpMultiPart *body, int timeoutMs);
    // Cancels the request (the connection is dropped): requestDidFinish never comes,
    // clientDidFinish follows at once. Nothing once the request has finished.
    void abort();

    // The central handling of a finished reply: one toast for a failure.
    void handleErrorCodeUnanimously(const SynthesisNetworkReply &reply);
    // An error toast over the window the user looks at, unless toasts are off.
    void showToast(const QString &text);

    bool isRequesting() const { return m_isRequesting; }
    void setIsRequesting(bool isRequesting);
    bool shouldShowToast() const { return m_shouldShowToast; }
    void setShouldShowToast(bool shouldShowToast);
    QString defaultErrorMessage() const { return m_defaultErrorMessage; }
    void setDefaultErrorMessage(const QString &defaultErrorMessage);

Q_SIGNALS:
    void isRequestingChanged();
    void shouldShowToastChanged();
    void defaultErrorMessageChanged();
    // On success the caller reads "data" from responceObject.
    void requestDidFinish(const QJsonObject &responceObject, const SynthesisNetworkReply &reply);
    void clientDidFinish(SynthesisNetworkClient *client);

public Q_SLOTS:
    void onRequestDidFinish(
        const QByteArray &body, const QOVNetworkResult &result, long long costTime);

private:
    NetworkDnsResolveClient *m_resolveClient = nullptr;
    bool m_shouldShowToast = true;
    QString m_defaultErrorMessage;
    bool m_isRequesting = false;
    bool m_registered = false;
    bool m_over = false; // answered or aborted
};
