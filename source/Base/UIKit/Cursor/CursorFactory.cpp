/*
 * Turns a cursor kind into a QCursor: a table gives the image resource, size and hot spot, QIcon
 * draws the image at the asked pixel ratio, and the pixmap is wrapped in a new cursor. The pixmaps
 * sit in one process-wide hash keyed by kind and ratio, which both overloads share because the
 * device overload only reads a ratio and calls the other. Wait leaves this path before the table
 * is consulted and is drawn afresh by WaitCursorManager, so it never enters the hash.
 */
#include "Base/UIKit/Cursor/CursorFactory.h"

#include <QCoreApplication>
#include <QHash>
#include <QIcon>
#include <QPaintDevice>
#include <QPair>
#include <QPixmap>

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Core/Log/QOVLog.h"
#include "Base/UIKit/Cursor/WaitCursorManager.h"

namespace {

// Size and hot spot are in device-independent pixels, so one entry serves every ratio: at ratio 2
// a 32 by 32 image is drawn at 64 by 64 while a hot spot of (16, 16) stays as it is.
struct CursorImage
{
    // Points at a string literal, so nothing has to be freed.
    const char *resource;
    QSize size;
    QPoint hotSpot;
};

// Returns false for kinds that have no image of their own.
bool lookUp(CursorFactory::QovCustomCursors kind, CursorImage *out)
{
    using C = CursorFactory::QovCustomCursors;
    const QSize s32(32, 32);
    switch (kind) {
    // Anchor and Arrow have the same value as Normal and land here; a label of their own would be
    // a duplicate case and not compile.
    case C::Normal:
        *out = {":/res/Base/UIKit/Cursor/cursor_anchor.svg", s32, {11, 8}};
        return true;
    case C::Painter:
        *out = {":/res/Base/UIKit/Cursor/cursor_painter.svg", s32, {8, 24}};
        return true;
    case C::Brush:
        *out = {":/res/Base/UIKit/Cursor/cursor_brush.svg", s32, {8, 24}};
        return true;
    case C::Eraser:
        *out = {":/res/Base/UIKit/Cursor/cursor_eraser.svg", s32, {8, 24}};
        return true;
    case C::Vibrato:
        *out = {":/res/Base/UIKit/Cursor/cursor_vibrato.svg", s32, {7, 0}};
        return true;
    case C::SizeVer:
        *out = {":/res/Base/UIKit/Cursor/cursor_smooth.svg", s32, {16, 16}};
        return true;
    case C::Zoom:
        *out = {":/res/Base/UIKit/Cursor/cursor_zoom.svg", s32, {14, 14}};
        return true;
    case C::StrechLeft:
        *out = {":/res/Base/UIKit/Cursor/cursor_strech_left.svg", s32, {16, 16}};
        return true;
    case C::StrechRight:
        *out = {":/res/Base/UIKit/Cursor/cursor_strech_right.svg", s32, {16, 16}};
        return true;
    case C::Scissors:
        *out = {":/res/Base/UIKit/Cursor/cursor_scissors.svg", s32, {10, 7}};
        return true;
    // The one image asked for at 24 by 24, so its centre is (12, 12) where the 32 by 32 images
    // have (16, 16).
    case C::OpenHand:
        *out = {":/res/Base/UIKit/Cursor/cursor_openhand.svg", QSize(24, 24), {12, 12}};
        return true;
    case C::CloseHand:
        *out = {":/res/Base/UIKit/Cursor/cursor_closehand.svg", s32, {16, 16}};
        return true;
    case C::Cross:
        *out = {":/res/Base/UIKit/Cursor/cursor_line_cross.svg", s32, {16, 16}};
        return true;
    case C::Forbidden:
        *out = {":/res/Base/UIKit/Cursor/cursor_forbidden.svg", s32, {11, 8}};
        return true;
    case C::Add:
        // Relative resource names resolve from the resource root.
        *out = {":res/Base/UIKit/Cursor/cursor_add.svg", s32, {11, 8}};
        return true;
    case C::Clone:
        *out = {":res/Base/UIKit/Cursor/cursor_clone.svg", s32, {7, 8}};
        return true;
    case C::SplitVer:
        *out = {":/res/Base/UIKit/Cursor/cursor_split_ver.svg", s32, {16, 16}};
        return true;
    case C::SplitHor:
        *out = {":/res/Base/UIKit/Cursor/cursor_split_hor.svg", s32, {16, 16}};
        return true;
    case C::SplitUp:
        *out = {":/res/Base/UIKit/Cursor/cursor_split_up.svg", s32, {16, 16}};
        return true;
    case C::SplitDown:
        *out = {":/res/Base/UIKit/Cursor/cursor_split_down.svg", s32, {16, 16}};
        return true;
    // Named instead of using a default, so a compiler can warn when a new enumerator has no case.
    // A number outside the enum also ends at the return below, with out left untouched.
    case C::Invalid:
    case C::Wait:
        break;
    }
    return false;
}

// Pixmaps must go while the application object still lives: emptied as it goes.
QHash<QPair<int, double>, QPixmap> &drawnCursors()
{
    // The hash itself is never deleted, so no static destructor touches it at exit; only its
    // pixmaps are dropped, by a routine Qt runs while the application object is being destroyed.
    // That routine may call drawnCursors because it runs long after this initialiser has finished.
    static auto *const drawn = [] {
        auto *hash = new QHash<QPair<int, double>, QPixmap>;
        qAddPostRoutine([] { drawnCursors().clear(); });
        return hash;
    }();
    return *drawn;
}

} // namespace

QCursor CursorFactory::cursorFactory(QovCustomCursors cursorType, double devicePixelRatio)
{
    // Must come before the lookup: lookUp returns false for Wait, which would then be reported as
    // an error and become an arrow.
    if (cursorType == QovCustomCursors::Wait) {
        QOV_LOG_WARN << "cursorFactory has been called with QovCustomCursors::Wait. It may not "
                        "fit your actual needs since it will only be a static cursor. To get an "
                        "animated wait cursor, please use WaitCursorManager instead.";
        return WaitCursorManager::constructWaitCursor(devicePixelRatio, 0);
    }

    CursorImage image;
    if (!lookUp(cursorType, &image)) {
        A_ASSERT(cursorType != QovCustomCursors::Invalid);
        // Reported without stopping: a wrong cursor must not take the user's work down.
        qov_unreachable_online(__FILE__, __LINE__);
        return QCursor(Qt::ArrowCursor);
    }

    // Every splitter handle and menu asks for its cursor as it is built: each image is
    // parsed and drawn once per ratio.
    QHash<QPair<int, double>, QPixmap> &drawn = drawnCursors();
    // The ratio is compared exactly, so 1.25 and 1.5 get separate entries. Aliases share one,
    // since Arrow and Normal are both 0.
    const QPair<int, double> key(static_cast<int>(cursorType), devicePixelRatio);
    auto found = drawn.constFind(key);
    if (found == drawn.constEnd()) {
        const QIcon icon(QString::fromLatin1(image.resource));
        // insert returns the position of the new entry, so found is valid below whether or not the
        // pixmap was already there.
        found = drawn.insert(
            key, icon.pixmap(image.size, devicePixelRatio, QIcon::Normal, QIcon::Off));
    }
    return QCursor(*found, image.hotSpot.x(), image.hotSpot.y());
}

QCursor CursorFactory::cursorFactory(QovCustomCursors cursorType, QPaintDevice *device)
{
    // The ratio is read once, at this call. A cursor does not follow its device to another screen,
    // so the caller has to ask again when the ratio changes, as DialogCardForm does.
    return cursorFactory(cursorType, device ? device->devicePixelRatio() : 1.0);
}
