#pragma once

#include <QColor>
#include <QPointF>
#include <Qt>

class QWidget;

namespace FramelessHelper {

// The frameless-window kit's window operations on this platform: Qt's frameless windows,
// moved and resized by the platform where it offers that, else by following the mouse.
// GUI thread only.
class Utils
{
public:
    // Makes a top-level widget a frameless window with a translucent background, so that
    // it can draw its own rounded frame. Call before the window is shown.
    static void setFramelessWindow(QWidget *window);

    // The colour of a window's frame border while it is active or inactive, in the kit's
    // theme (FramelessManager::effectiveTheme).
    static QColor getFrameBorderColor(bool active);

    // Moves the window with the mouse, whose button was pressed at globalPos: the platform
    // carries the drag where it can; where it refuses, the window follows the mouse until
    // the button is released. False (and nothing happens) for a null, hidden or non-window
    // widget.
    static bool startSystemMove(QWidget *window, const QPointF &globalPos);
    // The same for resizing from the given edges: the opposite edges stay in place and the
    // size stays within the window's minimum and maximum. False also for no edges.
    static bool startSystemResize(QWidget *window, Qt::Edges edges, const QPointF &globalPos);

    // Whether a move or resize refused by the platform is following the mouse now.
    static bool isManualOperationActive();
};

} // namespace FramelessHelper
