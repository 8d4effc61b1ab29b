/*
 * Works out server addresses, DNS settings and the signing key from the environment and the
 * build's defaults. Most getters follow one path: read the variable, check it, and fall back to
 * the build's value when it is empty or unusable. Nothing is cached, so a changed variable shows
 * on the next call. installExtraCa differs in that it reads a file and hands its certificates to
 * NetworkPolicy, which keeps them for later requests.
 */
#include "Base/Core/Network/ServerEndpoints.h"

#include <QCryptographicHash>
#include <QFile>
#include <QHostAddress>
#include <QList>
#include <QSslCertificate>
#include <QUrl>

#include "Base/Core/File/CappedRead.h"
#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/Network/NetworkPolicy.h"
#include "QOVServersConfig.h"

namespace {

// A base URL is http(s), a host and maybe a port: the REST client appends "/" and a path.
QString normalizedBaseUrl(QString text)
{
    text = text.trimmed();
    while (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    const QUrl url(text, QUrl::StrictMode);
    const bool usable = url.isValid() && !url.host().isEmpty()
        && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"))
        && url.path().isEmpty() && !url.hasQuery() && !url.hasFragment()
        && url.userInfo().isEmpty();
    // An empty string marks the text as unusable; callers test for that.
    return usable ? text : QString();
}

QString baseUrlFor(const char *variable, const char *buildValue)
{
    const QString fromEnvironment = qEnvironmentVariable(variable);
    // A variable set to nothing counts as unset and brings no warning.
    if (!fromEnvironment.isEmpty()) {
        const QString url = normalizedBaseUrl(fromEnvironment);
        if (!url.isEmpty())
            return url;
        QOV_LOG_WARN << variable << "is not an http(s) URL of scheme, host and port; using"
                     << buildValue;
    }
    return QString::fromLatin1(buildValue);
}

QStringList splitList(const QString &text)
{
    QStringList items;
    const QStringList parts = text.split(QLatin1Char(','));
    for (const QString &part : parts) {
        const QString item = part.trimmed();
        // Empty items are dropped, so "a, ,b," gives "a" and "b".
        if (!item.isEmpty())
            items.append(item);
    }
    return items;
}

bool isUsableEndpoint(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    // Unlike a base URL, an endpoint may have a path and a query.
    return url.isValid() && !url.host().isEmpty() && url.userInfo().isEmpty()
        && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"));
}

} // namespace

QString ServerEndpoints::apiBaseUrl(int serverType)
{
    switch (serverType) {
    case Test:
        return baseUrlFor("QOV_SERVER_URL_TEST", QOV_SERVER_URL_TEST_DEFAULT);
    case Develop:
        return baseUrlFor("QOV_SERVER_URL_DEVELOP", QOV_SERVER_URL_DEVELOP_DEFAULT);
    default:
        return baseUrlFor("QOV_SERVER_URL", QOV_SERVER_URL_ONLINE_DEFAULT);
    }
}

QStringList ServerEndpoints::dohEndpoints()
{
    const QString fromEnvironment = qEnvironmentVariable("QOV_DOH_ENDPOINTS");
    if (!fromEnvironment.trimmed().isEmpty()) {
        QStringList endpoints;
        const QStringList items = splitList(fromEnvironment);
        for (const QString &item : items) {
            if (isUsableEndpoint(item))
                endpoints.append(item);
            else
                QOV_LOG_WARN << "QOV_DOH_ENDPOINTS: ignored an entry that is no http(s) URL";
        }
        // One usable entry is enough to replace the build's whole list; the two are not merged.
        if (!endpoints.isEmpty())
            return endpoints;
        QOV_LOG_WARN << "QOV_DOH_ENDPOINTS holds no usable endpoint; using the build's";
    }
    return splitList(QString::fromLatin1(QOV_DOH_ENDPOINTS_DEFAULT));
}

QString ServerEndpoints::imUrl()
{
    const auto isWebSocketUrl = [](const QUrl &url) {
        return url.isValid() && !url.host().isEmpty() && url.userInfo().isEmpty()
            && (url.scheme() == QLatin1String("wss") || url.scheme() == QLatin1String("ws"));
    };
    const QString fromEnvironment = qEnvironmentVariable("QOV_IM_URL").trimmed();
    if (!fromEnvironment.isEmpty()) {
        if (isWebSocketUrl(QUrl(fromEnvironment, QUrl::StrictMode)))
            return fromEnvironment;
        QOV_LOG_WARN << "QOV_IM_URL is not a ws(s) URL; ignored";
    }
    // Only QOV_SERVER_URL is consulted, not its test and develop variants, so the push channel
    // does not follow the server type.
    if (!qEnvironmentVariable("QOV_SERVER_URL").isEmpty()) {
        // An unusable value normalizes to an empty string, whose QUrl is invalid, and the build's
        // URL is used instead.
        QUrl url(normalizedBaseUrl(qEnvironmentVariable("QOV_SERVER_URL")), QUrl::StrictMode);
        if (url.isValid() && !url.host().isEmpty()) {
            url.setScheme(url.scheme() == QLatin1String("http") ? QStringLiteral("ws")
                                                                : QStringLiteral("wss"));
            url.setPath(QStringLiteral("/im/ws"));
            return url.toString();
        }
    }
    return QString::fromLatin1(QOV_IM_URL_DEFAULT);
}

QStringList ServerEndpoints::plainDnsServers()
{
    QStringList servers;
    const QStringList items = splitList(QString::fromLatin1(QOV_PLAIN_DNS_SERVERS_DEFAULT));
    for (const QString &item : items) {
        // Entries must be literal IP addresses; host names give a null address and are skipped
        // without a log line.
        if (!QHostAddress(item).isNull())
            servers.append(item);
    }
    return servers;
}

QByteArray ServerEndpoints::smsSignKey()
{
    // Read as raw bytes and not trimmed, so a stray space in the variable becomes part of the key.
    const QByteArray fromEnvironment = qgetenv("QOV_SMS_SIGN_KEY");
    return fromEnvironment.isEmpty() ? QByteArrayLiteral(QOV_SMS_SIGN_KEY_DEFAULT)
                                     : fromEnvironment;
}

void ServerEndpoints::installExtraCa()
{
    const QString path = qEnvironmentVariable("QOV_STANDIN_CA");
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        QOV_LOG_WARN << "QOV_STANDIN_CA: cannot read" << path << ":" << file.errorString();
        return;
    }
    // The cap keeps a wrongly named huge file from being loaded whole; no value means the file
    // went over it.
    const std::optional<QByteArray> pem = CappedRead::readWhole(file, kMaxCaFileBytes);
    if (!pem) {
        QOV_LOG_WARN << "QOV_STANDIN_CA:" << path << "is larger than" << kMaxCaFileBytes
                     << "bytes; no CA added";
        return;
    }
    // Data without a readable PEM certificate yields an empty list, not an error.
    const QList<QSslCertificate> added = QSslCertificate::fromData(*pem, QSsl::Pem);
    if (added.isEmpty()) {
        QOV_LOG_WARN << "QOV_STANDIN_CA:" << path << "holds no PEM certificate; no CA added";
        return;
    }

    // Trusted for loopback names only: whoever sets the variable must not be able to speak
    // for the production servers.
    QList<QSslCertificate> cas;
    for (const QSslCertificate &certificate : added) {
        // A certificate repeated in the bundle is stored and logged once.
        if (cas.contains(certificate))
            continue;
        cas.append(certificate);
        QOV_LOG_INFO << "trusting an extra CA from QOV_STANDIN_CA for this machine only:"
                     << certificate.subjectDisplayName() << "SHA-256"
                     << certificate.digest(QCryptographicHash::Sha256).toHex();
    }
    // Replaces the whole loopback list in one step; the early returns above leave the list as it
    // was.
    NetworkPolicy::setLoopbackCaCertificates(cas);
}
