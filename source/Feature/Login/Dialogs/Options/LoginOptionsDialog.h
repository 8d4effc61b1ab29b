#pragma once

#include <QString>

#include <optional>

#include "Feature/Login/Dialogs/internal/LoginFrameDialog.h"
#include "Feature/Login/Fetchers/LoginWebRequest.h"
#include "Feature/Login/Widgets/Email/EmailLoginWidget.h"

class LoginEmailSigner;
class LoginEmailWebSigner;
class LoginGoogleSigner;
class QCloseEvent;
class QFrame;
class QKeyEvent;
class QOVNetworkReply;
class QPushButton;

// The first sign-in window: Google in the browser, the switch to the SMS window and the
// e-mail sign-in. The rows follow the server's sign-in options as they were when the window
// was built. A browser sign-in (Google, registration, password reset) counts only as the
// result of the one request this window started; the request ends with the window. Every
// message is a toast. GUI thread only.
class LoginOptionsDialog : public LoginFrameDialog
{
    Q_OBJECT

public:
    explicit LoginOptionsDialog(QWidget *parent = nullptr);
    ~LoginOptionsDialog() override;

    // A result link (loopback callback or "qovstudio://" link) of the browser sign-in; a link
    // that is not the pending request's is dropped without a word. Links are never logged.
    void onRecieveGoogleLoginResult(const QString &url);
    void onRecieveEmailLoginResult(const QString &url);

    // True when the agreement is ticked; otherwise shakes it and says so.
    bool checkIsAgreed();

    // The browser sign-in this window started; never null.
    LoginWebRequest *webRequest() const;

public Q_SLOTS:
    void onGoogleClicked();
    void onPhoneClicked();
    void onEmailContinueClicked();
    void onReturnKeyPressed();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildForm();
    void applyLoginOptions();
    void onWebResult(const QString &url);
    void onEmailPageRequested(EmailLoginWidget::Page page, const QString &address);
    void startWebRequest(LoginWebRequest::Purpose purpose, const QString &address);
    // The end of every sign-in road; the e-mail roads give the continue button's state back.
    void onSignInFinished(const QOVNetworkReply &reply, std::optional<bool> continueEnabled);
    LoginGoogleSigner *googleSigner();
    LoginEmailWebSigner *emailWebSigner();

    LoginWebRequest *m_webRequest = nullptr;
    LoginGoogleSigner *m_googleSigner = nullptr;
    LoginEmailSigner *m_emailSigner = nullptr;
    LoginEmailWebSigner *m_emailWebSigner = nullptr;

    QFrame *m_googleFrame = nullptr;
    QPushButton *m_googleButton = nullptr;
    QPushButton *m_phoneButton = nullptr;
    QFrame *m_orFrame = nullptr;
    QFrame *m_emailFrame = nullptr;
    EmailLoginWidget *m_emailWidget = nullptr;
};
