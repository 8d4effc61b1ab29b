#pragma once

#include <QObject>
#include <QPointer>

class LoginFrameDialog;

// Keeps one sign-in window of a kind: shows or raises it and passes its outcome on. Closing
// the window with its own button asks the application to exit; every other way of closing
// it does not. GUI thread only.
class LoginDialogController : public QObject
{
    Q_OBJECT

public:
    ~LoginDialogController() override;

    // Closes the other navigator windows, then raises the open window or makes a new one.
    void showDialog();
    // Closes, silently, every navigator window except the main studio window and this one's.
    void closeOtherDialogs();
    // Closes the window when one is open; never asks to exit.
    void dismissDialog();

Q_SIGNALS:
    void loginSuccess();

public Q_SLOTS:
    void onLoginSuccess();
    void onCancelClicked();

protected:
    explicit LoginDialogController(QObject *parent);
    virtual LoginFrameDialog *createDialog() = 0;
    LoginFrameDialog *openDialog() const;

private:
    // Clears itself when the window deletes itself.
    QPointer<LoginFrameDialog> m_dialog;
};
