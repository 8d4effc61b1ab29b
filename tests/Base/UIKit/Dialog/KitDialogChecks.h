#pragma once

#include <QString>

class NavigatorDialog;
class QWidget;

// Checks shared by the tests of the kit's frameless dialogs. GUI thread only.
namespace kitdialog {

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

// Shows dialog, drags its top bar by (dx, dy) and tells whether the dialog moved by that.
bool topBarDragMovesDialog(NavigatorDialog *dialog, int dx, int dy);

// After the dialog's ratio is reported, the dialog shows the kit's ordinary cursor at its
// device pixel ratio.
void expectKitCursorAfterRatioChange(NavigatorDialog *dialog);

} // namespace kitdialog
