#pragma once

#include <QString>

// Opens one of the user's web pages in the browser, signed in by the one-time ticket the
// server gave with the page's link: the address is the link with "pc_token" = ticket (when
// there is one) and the channel's "cl". The page must be on the server's own host, and a
// ticket travels over TLS only; the login token never goes into an address. GUI thread only.
namespace UserWebPageOpener {

// The address to open; empty when the link is not on the server's host, or a ticket would
// travel without TLS.
QString pageAddress(const QString &link, const QString &ticket);
// Opens pageAddress; false when it is refused or the desktop did not take it. pageName only
// names the page in the log.
bool open(const QString &link, const QString &ticket, const char *pageName);

} // namespace UserWebPageOpener
