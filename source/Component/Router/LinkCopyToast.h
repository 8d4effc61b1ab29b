#pragma once

#include <QUrl>

// For a link the desktop did not take (no browser here): puts it on the clipboard and says
// so in a toast that shows it, so that the user can paste it into a browser of their own.
// GUI thread only.
namespace LinkCopyToast {

// The link must carry nothing secret: it stays on the clipboard and on screen.
void show(const QUrl &link);

} // namespace LinkCopyToast
