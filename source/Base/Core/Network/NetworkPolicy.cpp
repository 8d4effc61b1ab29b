#include "Base/Core/Network/NetworkPolicy.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QNetworkRequest>

#include "Base/Core/Network/internal/NetworkErrorText.h"

bool NetworkPolicy::allowsUrl(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme();
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme != QLatin1String("http"))
        return false;
    const QString host = url.host();
    return host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0
        || QHostAddress(host).isLoopback();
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

void NetworkPolicy::applyTransportRules(QNetworkRequest &request)
{
    Q_UNUSED(request);
}
