#include "Base/Core/Network/NetworkPolicy.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QMutex>
#include <QMutexLocker>
#include <QNetworkRequest>

#include "Base/Core/Network/internal/NetworkErrorText.h"

namespace {

QMutex s_lock;
QList<QSslCertificate> s_loopbackCas; // under s_lock

} // namespace

bool NetworkPolicy::allowsUrl(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme();
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme != QLatin1String("http"))
        return false;
    return isLoopbackHost(url.host());
}

QString NetworkPolicy::refusal(const QUrl &url)
{
    if (allowsUrl(url))
        return QString();
    const QString safe = url.isValid() ? NetworkErrorText::safeUrl(url) : QString();
    if (safe.isEmpty())
        return QCoreApplication::translate("NetworkPolicy", "Request refused: not a valid URL");
    return QCoreApplication::translate("NetworkPolicy",
        "Request to %1 refused: only https, or plain http to this machine, is allowed")
        .arg(safe);
}

void NetworkPolicy::restrictRedirects(QNetworkRequest &request)
{
    request.setAttribute(
        QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
}

bool NetworkPolicy::isLoopbackHost(const QString &host)
{
    return host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0
        || QHostAddress(host).isLoopback();
}

void NetworkPolicy::setLoopbackCaCertificates(const QList<QSslCertificate> &certificates)
{
    const QMutexLocker lock(&s_lock);
    s_loopbackCas = certificates;
}

QList<QSslCertificate> NetworkPolicy::loopbackCaCertificates()
{
    const QMutexLocker lock(&s_lock);
    return s_loopbackCas;
}

QSslConfiguration NetworkPolicy::tlsConfigurationFor(
    const QString &verifyName, const QSslConfiguration &base)
{
    if (!isLoopbackHost(verifyName))
        return base;
    const QList<QSslCertificate> extra = loopbackCaCertificates();
    if (extra.isEmpty())
        return base;
    QList<QSslCertificate> cas = base.caCertificates();
    if (cas.isEmpty()) {
        // No CA named: Qt loads the system's on demand, which naming any CA ends, so they are
        // named too. Read once: it is a folder of files.
        static const QList<QSslCertificate> system = QSslConfiguration::systemCaCertificates();
        cas = system;
    }
    bool added = false;
    for (const QSslCertificate &certificate : extra) {
        if (!cas.contains(certificate)) {
            cas.append(certificate);
            added = true;
        }
    }
    if (!added)
        return base;
    QSslConfiguration configuration = base;
    configuration.setCaCertificates(cas);
    return configuration;
}

void NetworkPolicy::applyTransportRules(QNetworkRequest &request)
{
    const QUrl url = request.url();
    const QString verifyName
        = request.peerVerifyName().isEmpty() ? url.host() : request.peerVerifyName();
    if (url.scheme() == QLatin1String("https") && isLoopbackHost(verifyName)
        && !loopbackCaCertificates().isEmpty())
        request.setSslConfiguration(tlsConfigurationFor(verifyName, request.sslConfiguration()));
}
