#pragma once

#include <QPoint>
#include <QRegion>
#include <QSize>

#include <optional>

class QDrag;
class QWidget;

namespace FramelessHelper {

// Translucent windows on a screen that does not composite. Without a compositing manager
// the X server shows a translucent window's transparent pixels black: rounded cards get
// black corners and the margins around them black bands. Such windows are cut to what they
// paint instead (a window mask), and drag images meant to show nothing shrink to one pixel
// under the pointer. GUI thread only.
class WindowComposition
{
public:
    // Whether translucent windows blend with what lies under them: on X11 while a
    // compositing manager owns the screen's _NET_WM_CM_S<n> selection; elsewhere always.
    static bool isCompositingActive();
    // Tests: forces the answer of isCompositingActive; nullopt asks the screen again.
    static void setCompositingOverrideForTest(std::optional<bool> active);

    // Watches every window of the application (once; needs the application object): a
    // translucent top-level window that is shown or resized while nothing composites gets
    // the mask of paintedRegion; a maximised or full-screen one, or one shown while
    // something composites, loses a mask set here. A mask of the window's own is left alone.
    static void install();
    static bool isInstalled();

    // What the watch does for one window, now.
    static void updateWindowShape(QWidget *window);
    // The part of the window it paints (almost) opaque, in its own coordinates; a graphics
    // effect on the window (a fade) is left out. Empty when it paints nothing of the kind.
    static QRegion paintedRegion(QWidget *window);

    // The drag image for a drag whose cursor shows what is dragged: transparent of size at
    // ratio with the hot spot where the screen composites; else one pixel at the pointer,
    // under the cursor, so that no black rectangle follows it.
    static void setInvisibleDragImage(QDrag *drag, QSize size, qreal ratio, QPoint hotSpot);
};

} // namespace FramelessHelper
