/*
 * Decides where a request may go, which secrets it may carry and which CAs vouch for its peer. The
 * refusal texts are built on the same tests as the yes/no answers, so an empty text means allowed.
 * applyTransportRules works on a request whose URL and headers are already set, adding loopback
 * CAs and removing secret headers. The CA list, the pending set-up and the logged header names are
 * shared between threads under one non-recursive mutex, so code holding it must not call a
 * function that locks it again.
 */
#include "Base/Core/Network/NetworkPolicy.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QMutex>
#include <QMutexLocker>
#include <QNetworkRequest>
#include <QSet>

#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/Network/internal/NetworkErrorText.h"

namespace {

QMutex s_lock;
QList<QSslCertificate> s_loopbackCas; // under s_lock
QFuture<void> s_pendingCaSetup; // under s_lock
QSet<QByteArray> s_reportedHeaders; // under s_lock: lower-case names already logged

// Whether the header's drop is the first of its name, so that it is logged once.
bool firstDropOf(const QByteArray &name)
{
    // Header names ignore case, so "Token" and "token" must share one entry.
    const QByteArray key = name.toLower();
    const QMutexLocker lock(&s_lock);
    if (s_reportedHeaders.contains(key))
        return false;
    s_reportedHeaders.insert(key);
    return true;
}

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

bool NetworkPolicy::allowsSecrets(const QUrl &url)
{
    const QString scheme = url.scheme();
    return url.isValid() && !url.host().isEmpty()
        && (scheme == QLatin1String("https") || scheme == QLatin1String("wss"));
}

QString NetworkPolicy::secretRefusal(const QUrl &url)
{
    if (allowsSecrets(url))
        return QString();
    const QString safe = url.isValid() ? NetworkErrorText::safeUrl(url) : QString();
    if (safe.isEmpty())
        return QCoreApplication::translate("NetworkPolicy", "Request refused: not a valid URL");
    return QCoreApplication::translate("NetworkPolicy",
        "Request to %1 refused: it carries a password, a code, a token or a credential, which "
        "go over https only")
        .arg(safe);
}

bool NetworkPolicy::isSecretHeader(const QByteArray &name)
{
    // What the program sends: the login token, and the storage credential with its signature.
    static const QByteArray names[] = {"token", "authorization", "x-qov-security-token"};
    for (const QByteArray &secret : names) {
        if (name.compare(secret, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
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
    QFuture<void> pending;
    {
        const QMutexLocker lock(&s_lock);
        // A default-constructed future counts as finished, so without a registered set-up the wait
        // returns at once. The set-up itself must not call this function, or it would wait for its
        // own end.
        pending = s_pendingCaSetup;
    }
    // Outside the lock: the set-up takes it to store what it read.
    pending.waitForFinished();
    const QMutexLocker lock(&s_lock);
    return s_loopbackCas;
}

void NetworkPolicy::setPendingLoopbackCaSetup(const QFuture<void> &setup)
{
    // Must run before the first reader, which otherwise finds the old future and does not wait for
    // this set-up.
    const QMutexLocker lock(&s_lock);
    s_pendingCaSetup = setup;
}

QSslConfiguration NetworkPolicy::tlsConfigurationFor(
    const QString &verifyName, const QSslConfiguration &base)
{
    // Tested before the CAs are fetched, so other hosts do not wait for a pending set-up.
    if (!isLoopbackHost(verifyName))
        return base;
    const QList<QSslCertificate> extra = loopbackCaCertificates();
    if (extra.isEmpty())
        return base;
    // No public CA certifies a loopback name, so the system's CAs are left out: reading them
    // is a folder of files on the GUI thread at the first request.
    QList<QSslCertificate> cas = base.caCertificates();
    bool added = false;
    for (const QSslCertificate &certificate : extra) {
        if (!cas.contains(certificate)) {
            cas.append(certificate);
            added = true;
        }
    }
    // With nothing new to trust, base goes back unchanged.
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
    // The cheap tests come first: the CA getter may block on the pending set-up.
    if (url.scheme() == QLatin1String("https") && isLoopbackHost(verifyName)
        && !loopbackCaCertificates().isEmpty())
        request.setSslConfiguration(tlsConfigurationFor(verifyName, request.sslConfiguration()));

    if (allowsSecrets(url))
        return;
    // A copy of the names, so removing headers inside the loop does not disturb it.
    const QList<QByteArray> names = request.rawHeaderList();
    for (const QByteArray &name : names) {
        if (!isSecretHeader(name))
            continue;
        // A null value removes the header.
        request.setRawHeader(name, QByteArray());
        if (firstDropOf(name))
            QOV_LOG_WARN << "not sending the" << QString::fromLatin1(name) << "header to"
                         << NetworkErrorText::safeUrl(url)
                         << ": secrets go over https only (logged once)";
    }
}
