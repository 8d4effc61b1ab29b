#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class LoginConfigFetcher;
class LoginOptionsDialog;
class QOVNetworkReply;

// Shows the one login options window (Google, SMS, e-mail) once the sign-in options are held,
// passes browser results to it and its outcome to the login manager. Closing the window with
// its own button asks the application to exit; every other way of closing it does not.
// GUI thread only.
class LoginOptionsController : public QObject
{
    Q_OBJECT

public:
    explicit LoginOptionsController(QObject *parent = nullptr);
    ~LoginOptionsController() override;

    // Shows the window (the login manager calls it right after creating the controller).
    void prepareToShowDialog();
    // Shows the window when the options are held, else fetches them first.
    void fetchLoginConfig();
    // Closes the other navigator windows, then raises the open window or makes a new one.
    void showDialog();
    // Closes, silently, every navigator window except the main studio window.
    void closeOtherDialogs();
    // "退出程序" asks the application to exit, "重试" fetches again.
    void showLoginConfigFetchRetryDialog(const QString &message);

    // Hand a result link to the open window; without one it is dropped. Links are secrets
    // and never logged.
    void handleGoogleLoginOpenUrl(const QString &url);
    void handleEmailLoginOpenUrl(const QString &url);

    // Closes the window when one is open; never asks to exit.
    void dismissDialog();

    // The open window, null when none.
    LoginOptionsDialog *dialog() const;

Q_SIGNALS:
    void loginSuccess();

public Q_SLOTS:
    void onCancelClicked();
    void onLoginSuccess();

private:
    void onConfigFetched(const QOVNetworkReply &reply);

    QPointer<LoginOptionsDialog> m_dialog;
    LoginConfigFetcher *m_configFetcher = nullptr;
};
