#pragma once

#include <functional>

#include <QString>
#include <QUrl>

// Hands links and files to the desktop's default handler. Every link the program opens for
// the user goes through here, so that tests can record them instead of starting a browser.
// GUI thread only.
class UrlOpener
{
public:
    using UrlHandler = std::function<bool(const QUrl &)>;

    // Opens the URL with the handler set, else with the desktop's default handler; false
    // when it could not be handed over.
    static bool open(const QUrl &url);
    // Opens a link from text the program did not write (server notes, release notes) only
    // when it is an https address with a host; false, with nothing opened, otherwise.
    static bool openHttpsLink(const QString &link);

    // Replaces the default handler; an empty handler restores it.
    static void setUrlHandler(UrlHandler handler);
};
