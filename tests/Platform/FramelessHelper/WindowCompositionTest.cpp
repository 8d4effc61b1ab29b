// Translucent windows where nothing composites: rounded kit dialogs get the mask of their
// card, drag images that should show nothing shrink to one pixel; the X11 question itself
// runs on an X server of its own (the X11 suite).
#include <gtest/gtest.h>

#include <QDrag>
#include <QFrame>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QTest>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>

#include "Base/UIKit/Dialog/CommonAlertDialog.h"
#include "Base/UIKit/Dialog/KitDialogChecks.h"
#include "Platform/FramelessHelper/WindowComposition.h"
#include "support/QtWaiters.h"

using FramelessHelper::WindowComposition;

namespace {

// Forces the answer to the compositing question for one test. Clearing it in the destructor covers
// the early return of a failed ASSERT too, so the forced answer can't reach a later test. Tests
// declare it before their window, which is therefore destroyed while the override still holds.
class CompositionOverride
{
public:
    explicit CompositionOverride(bool active)
    {
        WindowComposition::setCompositingOverrideForTest(active);
        WindowComposition::install();
    }
    ~CompositionOverride() { WindowComposition::setCompositingOverrideForTest(std::nullopt); }
    void set(bool active) { WindowComposition::setCompositingOverrideForTest(active); }
};

// An alert with a title and a message, ready to be shown more than once, that can report where its
// card lies.
struct AlertDialog : kitdialog::HeapDialog<CommonAlertDialog>
{
    AlertDialog()
    {
        // With this attribute on, a close would delete the dialog while the test still reads its
        // mask.
        dialog->setAttribute(Qt::WA_DeleteOnClose, false);
        dialog->setTitle(QStringLiteral("Title"));
        dialog->setMessage(QStringLiteral("A message"));
    }

    // The rounded card inside the dialog's margins, in the dialog's coordinates.
    QRect card() const
    {
        // A missing frame gives an empty rectangle, which the test using it asserts against before
        // it compares any points.
        auto *frame = child<QWidget>("frame");
        return frame ? QRect(frame->mapTo(dialog.data(), QPoint(0, 0)), frame->size()) : QRect();
    }
};

// A translucent window that paints a rounded card inside a margin.
class RoundedWindow : public QWidget
{
public:
    RoundedWindow()
    {
        setWindowFlag(Qt::FramelessWindowHint);
        setAttribute(Qt::WA_TranslucentBackground);
        // With the 10 px margin of paintEvent, 200 × 120 leaves a card of (10, 10, 180, 100), the
        // bounds expected of the mask.
        resize(200, 120);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(52, 55, 64));
        painter.drawRoundedRect(QRectF(rect()).adjusted(10, 10, -10, -10), 12, 12);
    }
};

// Painted all over with alpha 100 of 255, so it has no pixel that comes close to opaque.
class VeilWindow : public QWidget
{
public:
    VeilWindow()
    {
        setAttribute(Qt::WA_TranslucentBackground);
        resize(40, 40);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), QColor(0, 0, 0, 100));
    }
};

TEST(WindowCompositionTest, ARoundedDialogWithoutACompositorIsCutToItsCard)
{
    kitdialog::ScopedAppIcon icon;
    CompositionOverride override(false);
    AlertDialog alert;
    ASSERT_TRUE(alert.showAndWait());

    const QRegion mask = alert.dialog->mask();
    const QRect card = alert.card();
    ASSERT_FALSE(card.isEmpty());
    ASSERT_FALSE(mask.isEmpty());
    // The margin around the card and the card's rounded corners stay out; its edges are in.
    EXPECT_FALSE(mask.contains(QPoint(0, 0)));
    // QRect's bottomRight() is the last pixel inside the rectangle, so both corners tested here
    // belong to the card's rectangle and are left out only because of the rounding.
    EXPECT_FALSE(mask.contains(card.topLeft()));
    EXPECT_FALSE(mask.contains(card.bottomRight()));
    EXPECT_TRUE(mask.contains(card.center()));
    EXPECT_TRUE(mask.contains(QPoint(card.center().x(), card.top())));
    EXPECT_TRUE(mask.contains(QPoint(card.left(), card.center().y())));
    EXPECT_TRUE(mask.boundingRect().intersects(card));
    // Together with the edge points above, this ties the mask to the card: it reaches the edges
    // and never goes past them.
    EXPECT_TRUE(card.contains(mask.boundingRect()));
}

// Shows one dialog three times, with the answer going from composited to not and back. The answer
// changes while the dialog is hidden, so each new show has to bring the mask in line with it,
// including taking away the one set before.
TEST(WindowCompositionTest, WithACompositorTranslucencyStaysAndAnEarlierMaskGoes)
{
    kitdialog::ScopedAppIcon icon;
    CompositionOverride override(true);
    AlertDialog alert;
    ASSERT_TRUE(alert.showAndWait());
    EXPECT_TRUE(alert.dialog->mask().isEmpty());
    EXPECT_TRUE(alert.dialog->testAttribute(Qt::WA_TranslucentBackground));

    alert.dialog->hide();
    override.set(false);
    ASSERT_TRUE(alert.showAndWait());
    EXPECT_FALSE(alert.dialog->mask().isEmpty());

    // The compositor came back (a window manager restarted with one).
    alert.dialog->hide();
    override.set(true);
    ASSERT_TRUE(alert.showAndWait());
    EXPECT_TRUE(alert.dialog->mask().isEmpty());
}

TEST(WindowCompositionTest, TheMaskFollowsAResizeAndGoesWhenMaximised)
{
    CompositionOverride override(false);
    RoundedWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The bounds are the card's and not the window's: 200 - 20 by 120 - 20.
    EXPECT_EQ(window.mask().boundingRect(), QRect(10, 10, 180, 100));

    window.resize(300, 200);
    // The mask may follow the resize only after some events, so it is polled. The margin stays at
    // 10, which makes the card 280 × 180.
    ASSERT_TRUE(qovtest::waitUntil([&window] {
        return window.mask().boundingRect() == QRect(10, 10, 280, 180);
    })) << window.size().width()
        << " " << window.mask().boundingRect().width();

    window.showMaximized();
    ASSERT_TRUE(qovtest::waitUntil([&window] { return window.mask().isEmpty(); }));
}

TEST(WindowCompositionTest, AWindowsOwnMaskAndOpaqueWindowsAreLeftAlone)
{
    CompositionOverride override(false);
    RoundedWindow shaped;
    const QRegion own(QRect(0, 0, 50, 50), QRegion::Ellipse);
    // Set before the first show, so the window arrives with a mask already. Its 50 × 50 ellipse
    // differs from the card's region, and replacing it would fail the comparison.
    shaped.setMask(own);
    shaped.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shaped));
    EXPECT_EQ(shaped.mask(), own);

    QWidget opaque;
    opaque.resize(100, 100);
    opaque.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&opaque));
    EXPECT_TRUE(opaque.mask().isEmpty());
}

TEST(WindowCompositionTest, PaintedRegionKeepsOnlyWhatIsAlmostOpaque)
{
    RoundedWindow window;
    // The window is never shown here: the region has to come from rendering the widget, not from
    // the screen.
    const QRegion painted = WindowComposition::paintedRegion(&window);
    EXPECT_EQ(painted.boundingRect(), QRect(10, 10, 180, 100));
    // A 12 px corner: its outermost pixel is transparent, a pixel 12 px in is painted.
    EXPECT_FALSE(painted.contains(QPoint(10, 10)));
    // The arc of the top left corner has its centre at 10 + 12 = 22 on both axes, well inside the
    // painted area, while (100, 10) lies on the straight part of the top edge.
    EXPECT_TRUE(painted.contains(QPoint(22, 22)));
    EXPECT_TRUE(painted.contains(QPoint(100, 10)));

    // Half-transparent all over: nothing to cut to.
    VeilWindow veil;
    EXPECT_TRUE(WindowComposition::paintedRegion(&veil).isEmpty());
}

TEST(WindowCompositionTest, AnInvisibleDragImageIsOnePixelUnderThePointerWithoutACompositor)
{
    QWidget source;
    struct Case
    {
        bool compositing;
        QSize pixmapSize;
        QPoint hotSpot;
    } cases[] = {
        {true, QSize(120, 60), QPoint(30, 20)},
        {false, QSize(1, 1), QPoint(0, 0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.compositing);
        WindowComposition::setCompositingOverrideForTest(c.compositing);
        QDrag drag(&source);
        // 60 × 30 at a pixel ratio of 2.0 makes a pixmap of 120 × 60 device pixels, and the hot
        // spot is kept as given. Without compositing the pixmap is a single pixel, so its hot spot
        // can only be (0, 0).
        WindowComposition::setInvisibleDragImage(&drag, QSize(60, 30), 2.0, QPoint(30, 20));
        EXPECT_EQ(drag.pixmap().size(), c.pixmapSize);
        EXPECT_EQ(drag.hotSpot(), c.hotSpot);
        // Pixel (10, 10) exists only in the large pixmap.
        if (c.compositing) {
            EXPECT_EQ(drag.pixmap().toImage().pixelColor(10, 10).alpha(), 0);
        }
    }
    // Cleared by hand, as this test has no CompositionOverride; the loop has no ASSERT that could
    // return before this.
    WindowComposition::setCompositingOverrideForTest(std::nullopt);
}

// --- on an X server of its own, without a window manager ----------------------------------

xcb_atom_t internAtom(xcb_connection_t *connection, const QByteArray &name)
{
    // The 0 stands for only_if_exists being off, so the server creates the atom if nobody has used
    // the name yet. The reply is allocated by xcb and freed here; a failed request gives
    // XCB_ATOM_NONE.
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection,
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.constData()),
        nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

TEST(WindowCompositionX11Test, AnOwnerOfTheScreensCompositingSelectionMeansACompositor)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server (run under xvfb-run with QT_QPA_PLATFORM=xcb)";
    // A plain X server: nobody composites.
    EXPECT_FALSE(WindowComposition::isCompositingActive());

    // Another client takes the selection as a compositing manager does.
    int screenNumber = 0;
    // A connection separate from Qt's, so to the server the selection's owner is another client.
    // xcb_connect also reports the default screen's number, needed for the atom's name.
    xcb_connection_t *manager = xcb_connect(nullptr, &screenNumber);
    ASSERT_EQ(xcb_connection_has_error(manager), 0);
    const xcb_setup_t *setup = xcb_get_setup(manager);
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
    // xcb has no access to a screen by index, so the iterator is stepped to it.
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    const xcb_window_t owner = xcb_generate_id(manager);
    // Selections are owned by windows. This one is input-only and is never mapped; it exists just
    // to be the owner.
    xcb_create_window(manager, XCB_COPY_FROM_PARENT, owner, screens.data->root, 0, 0, 1, 1, 0,
        XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    // Each screen has its own selection: screen 0 gives _NET_WM_CM_S0.
    const xcb_atom_t selection
        = internAtom(manager, "_NET_WM_CM_S" + QByteArray::number(screenNumber));
    xcb_set_selection_owner(manager, owner, selection, XCB_CURRENT_TIME);
    // Requests without a reply sit in a buffer. Asking for the input focus and waiting for the
    // answer sends them, and as the server handles a connection's requests in order, the selection
    // is owned once the reply is here. The answer itself is not used.
    std::free(xcb_get_input_focus_reply(manager, xcb_get_input_focus(manager), nullptr));
    EXPECT_TRUE(WindowComposition::isCompositingActive());

    // It went away.
    xcb_disconnect(manager);
    // The server drops the ownership when it handles the disconnect, which may be after the call
    // has returned, hence the wait.
    ASSERT_TRUE(qovtest::waitUntil([] { return !WindowComposition::isCompositingActive(); }));
}

} // namespace
