#pragma once

#include <QString>

#include "Feature/Login/Dialogs/internal/LoginDialogController.h"

class LoginConfigFetcher;
class LoginOptionsDialog;
class QOVNetworkReply;

// Shows the one login options window (Google, SMS, e-mail) once the sign-in options are held,
// passes browser results to it and its outcome to the login manager. GUI thread only.
class LoginOptionsController : public LoginDialogController
{
    Q_OBJECT

public:
    explicit LoginOptionsController(QObject *parent = nullptr);
    ~LoginOptionsController() override;

    // Shows the window (the login manager calls it right after creating the controller).
    void prepareToShowDialog();
    // Shows the window when the options are held, else fetches them first.
    void fetchLoginConfig();
    // "退出程序" asks the application to exit, "重试" fetches again.
    void showLoginConfigFetchRetryDialog(const QString &message);

    // Hand a result link to the open window; without one it is dropped. Links are secrets
    // and never logged.
    void handleGoogleLoginOpenUrl(const QString &url);
    void handleEmailLoginOpenUrl(const QString &url);

    // The open window, null when none.
    LoginOptionsDialog *dialog() const;

protected:
    LoginFrameDialog *createDialog() override;

private:
    void onConfigFetched(const QOVNetworkReply &reply);

    LoginConfigFetcher *m_configFetcher = nullptr;
};
