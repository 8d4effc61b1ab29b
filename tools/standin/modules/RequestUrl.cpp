#include "modules/RequestUrl.h"

namespace standin {

std::optional<QString> RequestUrl::host(const HttpRequest &request)
{
    const QByteArray header = request.header("Host");
    if (header.isEmpty() || header.size() > 255)
        return std::nullopt;
    for (const char c : header) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')
            || (c >= '0' && c <= '9') || c == '.' || c == '-' || c == ':' || c == '[' || c == ']';
        if (!plain)
            return std::nullopt;
    }
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setAuthority(QString::fromLatin1(header), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return std::nullopt;
    QString name = url.host(QUrl::FullyEncoded);
    if (name.contains(QLatin1Char(':')))
        name = QLatin1Char('[') + name + QLatin1Char(']');
    return name;
}

std::optional<QUrl> RequestUrl::base(
    const HttpRequest &request, const QString &scheme, quint16 port)
{
    const std::optional<QString> name = host(request);
    if (!name)
        return std::nullopt;
    QUrl url;
    url.setScheme(scheme);
    url.setAuthority(*name, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    if (port != 0)
        url.setPort(port);
    return url;
}

std::optional<QUrl> RequestUrl::base(const HttpRequest &request)
{
    return base(
        request, request.tls ? QStringLiteral("https") : QStringLiteral("http"), request.localPort);
}

} // namespace standin
