#pragma once

#include <QtGlobal>

// Asks windows on the X display of DISPLAY to close the way a window manager's close button
// does: a WM_DELETE_WINDOW message to each viewable top-level window of the process.
namespace studiotest {

// How many windows of pid were asked; -1 when the display cannot be reached.
int askWindowsOfProcessToClose(qint64 pid);

} // namespace studiotest
