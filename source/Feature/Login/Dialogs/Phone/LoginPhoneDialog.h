#pragma once

#include <QPointer>
#include <QString>

#include "Feature/Login/Dialogs/internal/LoginFrameDialog.h"

class CapchaLineEdit;
class LoginAgreementWidget;
class LoginCapchaCodeFetcher;
class LoginCommonButton;
class LoginPhoneSigner;
class QFrame;
class QKeyEvent;
class QOVNetworkReply;
class QPushButton;
class PhoneEditWidget;

// The window that signs in with a mobile number and a texted four-digit code. It checks the
// input, asks for the code, counts the resend wait down and signs in; the number goes to
// the server without its spaces and dashes. Neither the number nor the code is ever
// logged. Frameless; deletes itself when closed. GUI thread only.
class LoginPhoneDialog : public LoginFrameDialog
{
    Q_OBJECT

public:
    explicit LoginPhoneDialog(QWidget *parent = nullptr);
    ~LoginPhoneDialog() override;

    // One step of the resend count-down; 1000 ms unless a test shortens it.
    void setCountDownIntervalMs(int ms);

public Q_SLOTS:
    void onAreaCodeChanged();
    void onPhoneChanged();
    void onCapchaChanged(const QString &text);
    void onSendSmsClicked();
    void onContinueClicked();
    void onReturnKeyPressed();
    void onOthersClicked();
    void onAgreeChanged(bool checked);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildForm();
    void updateContinueState();
    void updateCountDownStyle(int count);
    void displayCountingDown();
    void displayNoCountDown();
    void onSignInFinished(const QOVNetworkReply &reply);

    int m_countDownIntervalMs = 1000;
    QPointer<LoginCapchaCodeFetcher> m_fetcher;
    QPointer<LoginPhoneSigner> m_signer;

    PhoneEditWidget *m_phoneEdit = nullptr;
    CapchaLineEdit *m_capchaEdit = nullptr;
    LoginCommonButton *m_sendSmsButton = nullptr;
    LoginCommonButton *m_continueButton = nullptr;
    QFrame *m_othersFrame = nullptr;
    QPushButton *m_othersButton = nullptr;
    LoginAgreementWidget *m_agreeWidget = nullptr;
};
