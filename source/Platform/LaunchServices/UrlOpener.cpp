#include "Platform/LaunchServices/UrlOpener.h"

#include <QDesktopServices>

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
    return QDesktopServices::openUrl(url);
}

void UrlOpener::setUrlHandler(UrlHandler handler)
{
    urlHandler() = std::move(handler);
}
