#pragma once

#include <QString>

// Opens a singer-training page in the default browser, signed in by the one-time ticket the
// server gave with its link ("pc_token", then "cl", the distribution channel, when known).
// Only a page on the server's host opens; the ticket goes into https links only, and the
// login token into none. GUI thread only.
namespace SingerWebPageOpener {

// False when nothing was opened.
bool open(const QString &link, const QString &ticket);

} // namespace SingerWebPageOpener
