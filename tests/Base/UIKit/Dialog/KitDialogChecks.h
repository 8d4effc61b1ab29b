#pragma once

#include <QDialog>
#include <QPointer>
#include <QSignalSpy>
#include <QString>
#include <QTest>

#include <gtest/gtest.h>

#include <initializer_list>

#include "support/ModalWatchdog.h"
#include "support/QtWaiters.h"

class NavigatorDialog;
class QWidget;

// Checks shared by the tests of the kit's frameless dialogs. GUI thread only.
namespace kitdialog {

// A heap dialog (it deletes itself on close) that the test removes if it is still there.
template <typename Dialog>
struct HeapDialog
{
    HeapDialog()
        : dialog(new Dialog)
    { }
    ~HeapDialog() { delete dialog.data(); }

    template <typename T>
    T *child(const char *name) const
    {
        return dialog->template findChild<T *>(QString::fromLatin1(name));
    }

    bool showAndWait()
    {
        dialog->show();
        return QTest::qWaitForWindowExposed(dialog.data());
    }

    bool waitDeleted()
    {
        return qovtest::waitUntil([this]() { return dialog.isNull(); });
    }

    QPointer<Dialog> dialog;
};

// Gives AppInfo a drawable application icon while it lives.
class ScopedAppIcon
{
public:
    ScopedAppIcon();
    ~ScopedAppIcon();
    ScopedAppIcon(const ScopedAppIcon &) = delete;
    ScopedAppIcon &operator=(const ScopedAppIcon &) = delete;

private:
    QString m_previous;
};

// Clicks the button with that object name inside dialog once the event loop runs (for
// example inside exec()); a missing button fails the test.
void clickButtonLater(QWidget *dialog, const QString &buttonName);

// The window set-up every kit dialog shares: frameless, translucent, application-modal,
// deleted on close, router toasts off, a 32 px top bar, the faked native frame on
// "fakeFrame" and the application icon (made under a ScopedAppIcon).
void expectFramelessDialogSetup(NavigatorDialog *dialog);

// Each of the named children is a QFrame with the styled-panel shape and a raised shadow.
void expectStyledPanelFrames(QWidget *dialog, std::initializer_list<const char *> names);

// The parts a waiting dialog (loading or progress) has before its first show: the 389-wide
// "frame", the 44 px activity indicator, the placeholder title and the grey 116 x 34 cancel
// button.
void expectWaitingDialogParts(QWidget *dialog);

// Runs exec() on a new waiting dialog and clicks its cancel button: cancelClicked once, the
// dialog accepted (never rejected) and deleted.
template <typename Dialog>
void expectCancelButtonEmitsOnceAndExecAccepts()
{
    auto *dialog = new Dialog;
    QPointer<Dialog> guard(dialog);
    QSignalSpy cancel(dialog, &Dialog::cancelClicked);
    QSignalSpy accepted(dialog, &QDialog::accepted);
    QSignalSpy rejected(dialog, &QDialog::rejected);
    ModalWatchdog watchdog;
    clickButtonLater(dialog, QStringLiteral("cancelBtn"));
    const int result = dialog->exec();
    EXPECT_FALSE(watchdog.fired());
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(cancel.count(), 1);
    EXPECT_EQ(accepted.count(), 1);
    EXPECT_EQ(rejected.count(), 0);
    EXPECT_TRUE(guard.isNull());
}

// Shows dialog, drags its top bar by (dx, dy) and tells whether the dialog moved by that.
bool topBarDragMovesDialog(NavigatorDialog *dialog, int dx, int dy);

// After the dialog's ratio is reported, the dialog shows the kit's ordinary cursor at its
// device pixel ratio.
void expectKitCursorAfterRatioChange(NavigatorDialog *dialog);

} // namespace kitdialog
