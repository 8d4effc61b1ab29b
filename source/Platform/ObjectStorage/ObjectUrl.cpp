#include "Platform/ObjectStorage/ObjectUrl.h"

#include <QHostAddress>

namespace AlibabaCloud::OSS {

QUrl objectUrl(const QString &endpoint, const QString &bucket, const QString &key)
{
    const QString trimmedEndpoint = endpoint.trimmed();
    QString trimmedKey = key;
    while (trimmedKey.startsWith(QLatin1Char('/')))
        trimmedKey.remove(0, 1);
    if (trimmedEndpoint.isEmpty() || bucket.isEmpty() || trimmedKey.isEmpty())
        return {};

    // "host:9000" would read as scheme "host"; only a "://" marks a scheme.
    const QString text = trimmedEndpoint.contains(QLatin1String("://"))
        ? trimmedEndpoint
        : QStringLiteral("https://") + trimmedEndpoint;
    const QUrl base(text, QUrl::StrictMode);
    if (!base.isValid() || base.host().isEmpty() || !base.userInfo().isEmpty())
        return {};

    QUrl url;
    url.setScheme(base.scheme().toLower());
    url.setPort(base.port());
    const QString host = base.host();
    const bool pathStyle = !QHostAddress(host).isNull() || host == QLatin1String("localhost");
    if (pathStyle) {
        url.setHost(host);
        url.setPath(QLatin1Char('/') + bucket + QLatin1Char('/') + trimmedKey, QUrl::DecodedMode);
    } else {
        url.setHost(bucket + QLatin1Char('.') + host);
        url.setPath(QLatin1Char('/') + trimmedKey, QUrl::DecodedMode);
    }
    return url.isValid() ? url : QUrl();
}

} // namespace AlibabaCloud::OSS
