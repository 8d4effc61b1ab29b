#include "Platform/ObjectStorage/OssClient.h"

#include <QDateTime>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include "Base/Core/File/CappedRead.h"
#include "Base/Core/Network/NetworkPolicy.h"
#include "Platform/ObjectStorage/ObjectUrl.h"
#include "Platform/ObjectStorage/internal/OssErrorParser.h"
#include "Platform/ObjectStorage/internal/RequestSigner.h"
#include "Platform/ObjectStorage/internal/StreamDevice.h"

#include <istream>

namespace AlibabaCloud::OSS {

namespace {

PutObjectOutcome clientError(const char *code, const QString &message)
{
    return PutObjectOutcome(OssError(code, message.toStdString()));
}

QString fromUtf8(const std::string &text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

OssClient::OssClient(const std::string &endpoint, const std::string &accessKeyId,
    const std::string &accessKeySecret, const std::string &securityToken,
    const ClientConfiguration &configuration)
    : m_endpoint(endpoint)
    , m_accessKeyId(accessKeyId)
    , m_accessKeySecret(accessKeySecret)
    , m_securityToken(securityToken)
    , m_configuration(configuration)
{ }

PutObjectOutcome OssClient::PutObject(const PutObjectRequest &request) const
{
    QString key = fromUtf8(request.Key());
    while (key.startsWith(QLatin1Char('/')))
        key.remove(0, 1);
    const QString bucket = fromUtf8(request.Bucket());
    const QUrl url = objectUrl(fromUtf8(m_endpoint), bucket, key);
    if (!url.isValid())
        return clientError(
            "ClientError:InvalidArgument", QStringLiteral("no usable endpoint, bucket or key"));
    const QString refusal = NetworkPolicy::refusal(url);
    if (!refusal.isEmpty())
        return clientError("ClientError:Refused", refusal);
    // Without its credential the upload could only be refused, after the whole body went to
    // whoever holds the port.
    if (!NetworkPolicy::allowsSecrets(url))
        return clientError(
            "ClientError:Refused", QStringLiteral("storage credentials are sent over https only"));
    if (m_accessKeyId.empty() || m_accessKeySecret.empty())
        return clientError("ClientError:InvalidArgument", QStringLiteral("no credential"));

    const std::shared_ptr<std::iostream> stream = request.Body();
    if (!stream || !*stream)
        return clientError("ClientError:RequestBodyNotReadable",
            QStringLiteral("the content stream cannot be read"));
    const auto digest = internal::RequestSigner::digestStream(*stream);
    if (!digest)
        return clientError("ClientError:RequestBodyNotReadable",
            QStringLiteral("the content stream cannot be read"));

    // The server checks the date against its own wall clock, so this is the real time even
    // when the program's validity clock is pinned.
    const QByteArray date = QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toUtf8();
    const QByteArray token = QByteArray::fromStdString(m_securityToken);
    const QByteArray signature
        = internal::RequestSigner::hmacSha256Hex(QByteArray::fromStdString(m_accessKeySecret),
            internal::RequestSigner::stringToSign(
                "PUT", bucket.toUtf8(), key.toUtf8(), digest->sha256Hex, date, token));
    if (signature.isEmpty())
        return clientError(
            "ClientError:SigningFailed", QStringLiteral("the request cannot be signed"));

    QNetworkRequest networkRequest(url);
    NetworkPolicy::restrictRedirects(networkRequest);
    networkRequest.setTransferTimeout(m_configuration.noProgressTimeoutMs);
    networkRequest.setHeader(QNetworkRequest::ContentTypeHeader, "application/octet-stream");
    networkRequest.setHeader(QNetworkRequest::ContentLengthHeader, digest->size);
    networkRequest.setRawHeader("x-qov-date", date);
    networkRequest.setRawHeader("x-qov-security-token", token);
    networkRequest.setRawHeader("x-qov-content-sha256", digest->sha256Hex);
    networkRequest.setRawHeader("Authorization",
        internal::RequestSigner::authorization(
            QByteArray::fromStdString(m_accessKeyId), signature));
    NetworkPolicy::applyTransportRules(networkRequest);

    internal::StreamDevice device(stream, digest->size);
    if (!device.open(QIODevice::ReadOnly))
        return clientError("ClientError:RequestBodyNotReadable",
            QStringLiteral("the content stream cannot be read"));

    // A manager of this thread: the calling pool thread runs its own loop until the answer.
    QNetworkAccessManager manager;
    QEventLoop loop;
    QNetworkReply *reply = manager.put(networkRequest, &device);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Replies of the storage server are small; a larger one is not buffered, only refused.
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply] {
        if (reply->bytesAvailable() > internal::OssErrorParser::kMaxBodyBytes)
            reply->abort();
    });
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Bounded: error bodies of the storage server are small JSON objects.
    const QByteArray body
        = CappedRead::readAtMost(*reply, internal::OssErrorParser::kMaxBodyBytes + 1);
    const QNetworkReply::NetworkError networkError = reply->error();
    const QString errorText = reply->errorString();
    delete reply;

    if (status >= 200 && status < 300 && networkError == QNetworkReply::NoError)
        return PutObjectOutcome();
    if (status > 0)
        return PutObjectOutcome(internal::OssErrorParser::parse(status, body));
    if (networkError == QNetworkReply::OperationCanceledError)
        return clientError("NetworkError:Timeout", QStringLiteral("the upload made no progress"));
    // The error text can name the URL; the URL holds no secret (the credential travels in
    // headers only).
    return clientError("NetworkError", errorText);
}

} // namespace AlibabaCloud::OSS
