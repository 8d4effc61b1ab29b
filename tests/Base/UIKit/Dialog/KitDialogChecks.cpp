/*
 * Holds the checks that the dialog tests share: the frameless window setup, the parts of a waiting
 * dialog, dragging by the top bar and the kit cursor. The checks report through gtest, and a
 * failed ASSERT leaves only the helper, so the calling test goes on. Form checks expect a dialog
 * not yet shown, while the drag check shows the dialog itself.
 */
#include "Base/UIKit/Dialog/KitDialogChecks.h"

#include <QAbstractButton>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "Base/UIKit/ActivityIndicator/CommonActivityIndicator.h"
#include "Base/UIKit/Button/CommonButton.h"
#include "Base/UIKit/Cursor/CursorFactory.h"
#include "Base/UIKit/Navigator/Dialog/NavigatorDialog.h"
#include "Base/UIKit/WidgetDprChangeDetector/WidgetDprChangeDetector.h"
#include "Component/AppInfo/AppInfo.h"

namespace kitdialog {

// Keeps the current icon before replacing it, so the destructor can put it back for later tests.
// Create it before the dialog that is to be checked.
ScopedAppIcon::ScopedAppIcon()
    : m_previous(AppInfo::instance()->appIcon())
{
    // The product's logo is not part of this kit; any drawable icon shows the wiring.
    AppInfo::instance()->setAppIcon(QStringLiteral(":/res/Base/UIKit/Cursor/cursor_anchor.svg"));
}

ScopedAppIcon::~ScopedAppIcon()
{
    AppInfo::instance()->setAppIcon(m_previous);
}

// Queues the click for the next turn of the event loop, so it can be called just before a blocking
// exec(). A missing button is reported as a failure, but the dialog is then not closed from here.
void clickButtonLater(QWidget *dialog, const QString &buttonName)
{
    QPointer<QWidget> guard(dialog);
    QTimer::singleShot(0, dialog, [guard, buttonName]() {
        auto *button = guard ? guard->findChild<QAbstractButton *>(buttonName) : nullptr;
        if (!button) {
            ADD_FAILURE() << "no button " << buttonName.toStdString();
            return;
        }
        // The click may end the dialog, so nothing touches it afterwards.
        QTest::mouseClick(button, Qt::LeftButton);
    });
}

void expectFramelessDialogSetup(NavigatorDialog *dialog)
{
    EXPECT_TRUE(dialog->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(dialog->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_TRUE(dialog->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_EQ(dialog->windowModality(), Qt::ApplicationModal);
    EXPECT_FALSE(dialog->routerToastEnabled());
    EXPECT_EQ(dialog->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    EXPECT_EQ(dialog->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
    const QIcon appIcon(AppInfo::instance()->appIcon());
    // Without an icon, both sides of the comparison below could be empty images and match without
    // proving anything.
    EXPECT_FALSE(appIcon.isNull()) << "use ScopedAppIcon so that the icon can be compared";
    // QIcon has no equality operator, so both icons are drawn at 16 by 16 and their pixels
    // compared.
    EXPECT_EQ(dialog->windowIcon().pixmap(QSize(16, 16)).toImage(),
        appIcon.pixmap(QSize(16, 16)).toImage());

    auto *topbar = dialog->findChild<QWidget *>(QStringLiteral("topbar"));
    ASSERT_NE(topbar, nullptr);
    EXPECT_EQ(topbar->minimumHeight(), 32);
    EXPECT_EQ(topbar->maximumHeight(), 32);

    auto *fakeFrame = dialog->findChild<QFrame *>(QStringLiteral("fakeFrame"));
    ASSERT_NE(fakeFrame, nullptr);
    EXPECT_EQ(fakeFrame->parentWidget(), dialog);
    EXPECT_TRUE(fakeFrame->styleSheet().contains(QStringLiteral(
        "/*MovableWidgetHelperNS::MovableWidgetHelper::fakeNativeFrame begin*/#fakeFrame {")));
}

void expectStyledPanelFrames(QWidget *dialog, std::initializer_list<const char *> names)
{
    for (const char *name : names) {
        // Names the frame in the failure message. The first missing frame ends the check, so later
        // names are then not looked at.
        SCOPED_TRACE(name);
        auto *frame = dialog->findChild<QFrame *>(QString::fromLatin1(name));
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->frameShape(), QFrame::StyledPanel);
        EXPECT_EQ(frame->frameShadow(), QFrame::Raised);
    }
}

void expectWaitingDialogParts(QWidget *dialog)
{
    expectStyledPanelFrames(
        dialog, {"fakeFrame", "contentFrame", "iconFrame", "textFrame", "buttonframe"});
    auto *frame = dialog->findChild<QWidget *>(QStringLiteral("frame"));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->minimumWidth(), 389);
    EXPECT_EQ(frame->maximumWidth(), 388);

    auto *iconView = dialog->findChild<CommonActivityIndicator *>(QStringLiteral("iconView"));
    ASSERT_NE(iconView, nullptr);
    EXPECT_EQ(iconView->size(), QSize(44, 44));
    EXPECT_TRUE(iconView->text().isEmpty());
    auto *title = dialog->findChild<QLabel *>(QStringLiteral("titleLbl"));
    ASSERT_NE(title, nullptr);
    // The form's own text, which stands until the first show replaces it or hides the label.
    EXPECT_EQ(title->text(), "title");

    auto *cancel = dialog->findChild<CommonButton *>(QStringLiteral("cancelBtn"));
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->size(), QSize(116, 34));
    // Equal limits mean that the layout can neither stretch nor shrink the button.
    EXPECT_EQ(cancel->minimumSize(), cancel->maximumSize());
    EXPECT_EQ(cancel->title(), QString::fromUtf8("取消"));
    EXPECT_EQ(cancel->text(), QString::fromUtf8("取消"));
    EXPECT_EQ(cancel->style(), CommonButton::Secondary);
}

// Returns true only if the dialog moved by exactly the given distance. It also returns false
// without a top bar or if the window is not exposed in time.
bool topBarDragMovesDialog(NavigatorDialog *dialog, int dx, int dy)
{
    auto *topbar = dialog->findChild<QWidget *>(QStringLiteral("topbar"));
    if (!topbar)
        return false;
    // Starts away from the corner to leave room for moves to the left or up: a drag of (70, -20)
    // ends at (130, 30).
    dialog->move(60, 50);
    dialog->show();
    if (!QTest::qWaitForWindowExposed(dialog))
        return false;
    const QPoint before = dialog->pos();
    const QPoint grab(20, 10);
    QTest::mousePress(topbar, Qt::LeftButton, {}, grab);
    // Fixed in global coordinates before the move, because the bar travels with the dialog and
    // local positions shift under the pointer.
    const QPoint target = topbar->mapToGlobal(grab) + QPoint(dx, dy);
    QTest::mouseMove(topbar, topbar->mapFromGlobal(target));
    // Maps the target again, since the bar has moved by now. After a correct drag this is the grab
    // point (20, 10) once more; the old local position would point further on.
    QTest::mouseRelease(topbar, Qt::LeftButton, {}, topbar->mapFromGlobal(target));
    return dialog->pos() == before + QPoint(dx, dy);
}

void expectKitCursorAfterRatioChange(NavigatorDialog *dialog)
{
    // A different cursor comes first, so the bitmap cursor found below can only stem from the
    // signal.
    dialog->setCursor(Qt::IBeamCursor);
    // Sends the signal with the present ratio, which exercises the handler without a second
    // screen.
    emit dialog->dprChangeDetector()->devicePixelRatioChanged(
        dialog->devicePixelRatio(), dialog->screen());
    const QCursor cursor = dialog->cursor();
    ASSERT_EQ(cursor.shape(), Qt::BitmapCursor);
    const QCursor expected
        = CursorFactory::cursorFactory(CursorFactory::QovCustomCursors::Normal, dialog);
    EXPECT_DOUBLE_EQ(cursor.pixmap().devicePixelRatio(), dialog->devicePixelRatio());
    // Compares pixels, as the shape only says that some bitmap is set.
    EXPECT_EQ(cursor.pixmap().toImage(), expected.pixmap().toImage());
    EXPECT_EQ(cursor.hotSpot(), expected.hotSpot());
}

} // namespace kitdialog
