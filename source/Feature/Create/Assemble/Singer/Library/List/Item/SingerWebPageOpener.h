#pragma once

#include <QString>

// Opens a singer-training page in the default browser, signed in: the link gets "pc_token"
// (the login token) and then "cl" (the distribution channel, when known). The token goes
// into https links only, and into no log line. GUI thread only.
namespace SingerWebPageOpener {

// The address that would be opened; empty when the link may not carry the token.
QString signedInAddress(const QString &link);
// False when nothing was opened.
bool open(const QString &link);

} // namespace SingerWebPageOpener
