#pragma once

#include <QObject>
#include <QPointer>

class LoginPhoneDialog;

// Shows the one phone sign-in window and passes its outcome to the login manager. Closing
// the window with its own button asks the application to exit; every other way of closing it
// does not. GUI thread only.
class LoginPhoneController : public QObject
{
    Q_OBJECT

public:
    explicit LoginPhoneController(QObject *parent = nullptr);
    ~LoginPhoneController() override;

    // Shows the window (the login manager calls it right after creating the controller).
    void prepareToShowDialog();
    // Closes the other navigator windows, then raises the open window or makes a new one.
    void showDialog();
    // Closes, silently, every navigator window except the main studio window.
    void closeOtherDialogs();
    // Closes the window when one is open; never asks to exit.
    void dismissDialog();

    // The open window, null when none.
    LoginPhoneDialog *dialog() const;

Q_SIGNALS:
    void loginSuccess();

public Q_SLOTS:
    void onLoginSuccess();
    void onCancelClicked();

private:
    QPointer<LoginPhoneDialog> m_dialog;
};
