#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class LoginCommonButton;
class QFrame;
class QLineEdit;

// The e-mail sign-in form of the login options window: address, password, the
// forgot-password and sign-up links and the continue button. It signs in nobody: continue
// only reports, and the window reads the texts. GUI thread only.
class EmailLoginWidget : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString address READ address WRITE setAddress NOTIFY addressChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
    Q_PROPERTY(bool shouldShowRegister READ shouldShowRegister WRITE setShouldShowRegister NOTIFY
            shouldShowRegisterChanged)

public:
    static constexpr int kPasswordMaxLength = 20;

    explicit EmailLoginWidget(QWidget *parent = nullptr);

    // As typed, not trimmed.
    QString address() const;
    void setAddress(const QString &address);
    QString password() const;
    void setPassword(const QString &password);
    bool shouldShowRegister() const;
    // Shows or hides the sign-up row.
    void setShouldShowRegister(bool show);
    LoginCommonButton *continueButton() const;

    enum class Page { PasswordReset, Register };
    // Opens the page of a link with the configuration's address. Without one the page opens
    // straight in the browser; the sign-in window routes it through its browser sign-in.
    using PageOpener = std::function<void(Page page, const QString &address)>;
    void setPageOpener(PageOpener opener);

signals:
    void addressChanged();
    void passwordChanged();
    void continueClicked();
    void shouldShowRegisterChanged();

public slots:
    void onForgotClicked();
    void onContinueClicked();
    void onSignUpClicked();

private:
    void setUpForm();
    void openPage(Page page, const QString &address);

    QString m_address;
    QString m_password;
    bool m_shouldShowRegister = true;
    QLineEdit *m_addressLineEdit = nullptr;
    QLineEdit *m_passwordLineEdit = nullptr;
    LoginCommonButton *m_continueButton = nullptr;
    QFrame *m_signUpFrame = nullptr;
    PageOpener m_pageOpener;
};
