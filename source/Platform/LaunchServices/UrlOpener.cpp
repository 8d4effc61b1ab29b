#include "Platform/LaunchServices/UrlOpener.h"

#include <QDesktopServices>

#include "Base/Core/Log/LogRedaction.h"
#include "Base/Core/Log/QOVLog.h"

#include <utility>

namespace {

UrlOpener::UrlHandler &urlHandler()
{
    static UrlOpener::UrlHandler s_handler;
    return s_handler;
}

} // namespace

bool UrlOpener::open(const QUrl &url)
{
    if (const UrlHandler &handler = urlHandler())
        return handler(url);
    // A desktop without a browser prints the link it was given; its query may hold a ticket.
    const QString query = url.query();
    if (query.isEmpty())
        return QDesktopServices::openUrl(url);
    const LogRedaction redaction(query, QStringLiteral("…"));
    return QDesktopServices::openUrl(url);
}

void UrlOpener::setUrlHandler(UrlHandler handler)
{
    urlHandler() = std::move(handler);
}

bool UrlOpener::openHttpsLink(const QString &link)
{
    const QUrl url(link, QUrl::StrictMode);
    // Anything else (file:, custom schemes, scripts, plain http) could start programs on this
    // machine or leak over the wire.
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty()) {
        QOV_LOG_WARN << "link not opened, no https address:" << url.scheme();
        return false;
    }
    if (!open(url)) {
        QOV_LOG_WARN << "the desktop did not take the link";
        return false;
    }
    return true;
}
