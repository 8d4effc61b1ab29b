/*
 * These tests pin how a waiting dialog ends and who ended it. The cancel button, reject() and a
 * close from the window system emit cancelClicked, whereas a close by the program ends the wait
 * without it. The title is read once, at the first show. Checks of the form, the cancel button,
 * dragging and the cursor come from the shared kitdialog helpers.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>

#include <vector>

#include "Base/UIKit/Dialog/CommonLoadingDialog.h"
#include "Base/UIKit/Dialog/KitDialogChecks.h"
#include "Base/UIKit/Navigator/Navigator.h"
#include "support/ModalWatchdog.h"

namespace {

using LoadingFixture = kitdialog::HeapDialog<CommonLoadingDialog>;

TEST(CommonLoadingDialogTest, FormHasTheNamedWidgets)
{
    kitdialog::ScopedAppIcon icon;
    LoadingFixture f;
    CommonLoadingDialog *d = f.dialog;
    EXPECT_EQ(d->objectName(), "CommonLoadingDialog");
    EXPECT_EQ(d->size(), QSize(413, 211));
    kitdialog::expectFramelessDialogSetup(d);
    EXPECT_TRUE(d->title().isEmpty());
    // Looks at the bare form, so it must run before the dialog is shown.
    kitdialog::expectWaitingDialogParts(d);
}

TEST(CommonLoadingDialogTest, EmptyTitleShowsOnlyTheIndicatorAndCancel)
{
    LoadingFixture f;
    ASSERT_TRUE(f.showAndWait());
    EXPECT_FALSE(f.child<QLabel>("titleLbl")->isVisible());
    EXPECT_TRUE(f.child<QFrame>("iconFrame")->isVisible());
    EXPECT_EQ(f.child<QFrame>("iconFrame")->height(), 60);
    // The indicator measures 44 by 44 in the form and grows to 46 by 46 with the first show.
    EXPECT_EQ(f.child<QWidget>("iconView")->size(), QSize(46, 46));
    EXPECT_TRUE(f.child<QWidget>("cancelBtn")->isVisible());
    EXPECT_EQ(f.child<QWidget>("frame")->width(), 389);
}

TEST(CommonLoadingDialogTest, TitleIsReadOnlyAtTheFirstShow)
{
    LoadingFixture f;
    f.dialog->setTitle(QStringLiteral("Checking for updates"));
    ASSERT_TRUE(f.showAndWait());
    auto *label = f.child<QLabel>("titleLbl");
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->text(), "Checking for updates");

    QSignalSpy titleChanged(f.dialog.data(), &CommonLoadingDialog::titleChanged);
    // Were the title read again, this empty one would hide the label. Setting it twice also shows
    // that an equal value still emits.
    f.dialog->setTitle(QString());
    f.dialog->setTitle(QString());
    f.dialog->show();
    EXPECT_EQ(titleChanged.count(), 2);
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->text(), "Checking for updates");
    EXPECT_EQ(f.dialog->windowModality(), Qt::ApplicationModal);
}

TEST(CommonLoadingDialogTest, CancelButtonEmitsOnceAndExecAccepts)
{
    kitdialog::expectCancelButtonEmitsOnceAndExecAccepts<CommonLoadingDialog>();
}

TEST(CommonLoadingDialogTest, RejectEmitsCancelBeforeRejecting)
{
    LoadingFixture f;
    // Both handlers write to one list, so the check covers the order of the signals as well as
    // their number.
    std::vector<QString> order;
    QObject::connect(f.dialog, &CommonLoadingDialog::cancelClicked, f.dialog,
        [&]() { order.push_back(QStringLiteral("cancel")); });
    QObject::connect(f.dialog, &QDialog::rejected, f.dialog,
        [&]() { order.push_back(QStringLiteral("rejected")); });
    ASSERT_TRUE(f.showAndWait());
    f.dialog->reject();
    EXPECT_EQ(order, (std::vector<QString> {"cancel", "rejected"}));
}

// The program closing the dialog means the wait is over: nothing is cancelled.
TEST(CommonLoadingDialogTest, ProgramCloseEndsTheWaitWithoutCancel)
{
    using Close = void (*)(CommonLoadingDialog *);
    // Three ways for the program to close the dialog. The lambdas capture nothing and so convert
    // to plain function pointers.
    const Close closes[] = {
        [](CommonLoadingDialog *d) { d->close(); },
        [](CommonLoadingDialog *d) { d->silentClose(); },
        [](CommonLoadingDialog *d) {
            // A failed assertion leaves only this lambda. The dialog then stays open, and the
            // expectations in the loop report that too.
            ASSERT_EQ(Navigator::instance()->widgets().value(0).data(), d);
            Navigator::instance()->closeAllWindows();
        },
    };
    for (const Close &close : closes) {
        // Each way needs its own dialog, because closing deletes it.
        LoadingFixture f;
        QSignalSpy cancel(f.dialog.data(), &CommonLoadingDialog::cancelClicked);
        QSignalSpy finished(f.dialog.data(), &QDialog::finished);
        ASSERT_TRUE(f.showAndWait());
        close(f.dialog);
        EXPECT_EQ(cancel.count(), 0);
        // Exactly one, so closing must not finish the dialog a second time on its way to deletion.
        EXPECT_EQ(finished.count(), 1);
        EXPECT_TRUE(f.waitDeleted());
    }
}

TEST(CommonLoadingDialogTest, ProgramCloseEndsExecRejected)
{
    auto *dialog = new CommonLoadingDialog;
    QPointer<CommonLoadingDialog> guard(dialog);
    QSignalSpy cancel(dialog, &CommonLoadingDialog::cancelClicked);
    ModalWatchdog watchdog;
    // Fires once exec() runs its event loop. With the dialog as context, the call is dropped if
    // the dialog has gone by then.
    QTimer::singleShot(0, dialog, [dialog]() { dialog->close(); });
    EXPECT_EQ(dialog->exec(), QDialog::Rejected);
    EXPECT_FALSE(watchdog.fired());
    EXPECT_EQ(cancel.count(), 0);
    EXPECT_TRUE(guard.isNull());
}

// A close asked for by the window system comes from the user.
TEST(CommonLoadingDialogTest, WindowSystemCloseCancels)
{
    LoadingFixture f;
    QSignalSpy cancel(f.dialog.data(), &CommonLoadingDialog::cancelClicked);
    ASSERT_TRUE(f.showAndWait());
    // The native window exists only after the show, and the event below is sent to it and not to
    // the widget.
    ASSERT_NE(f.dialog->windowHandle(), nullptr);
    // What the platform delivers when the user closes the window (for example Alt+F4).
    QCloseEvent request;
    // Qt marks events from the window system as spontaneous, and this flag tells the user's close
    // from close() in code. Its setter is protected, hence the QTest helper.
    QSpontaneKeyEvent::setSpontaneous(&request);
    // Calls notify() directly because sendEvent() would clear the spontaneous flag again.
    QApplication::instance()->notify(f.dialog->windowHandle(), &request);
    EXPECT_EQ(cancel.count(), 1);
    EXPECT_TRUE(f.waitDeleted());
}

TEST(CommonLoadingDialogTest, TopBarDragsTheDialog)
{
    LoadingFixture f;
    EXPECT_TRUE(kitdialog::topBarDragMovesDialog(f.dialog, -30, 45));
}

TEST(CommonLoadingDialogDprTest, ShowsTheKitCursorAtItsRatio)
{
    LoadingFixture f;
    ASSERT_TRUE(f.showAndWait());
    EXPECT_EQ(f.dialog->cursor().shape(), Qt::BitmapCursor);
    kitdialog::expectKitCursorAfterRatioChange(f.dialog);
}

} // namespace
