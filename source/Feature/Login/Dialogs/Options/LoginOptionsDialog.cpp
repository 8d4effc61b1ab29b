#include "Feature/Login/Dialogs/Options/LoginOptionsDialog.h"

#include <QCloseEvent>
#include <QColor>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <optional>

#include "Base/Core/Log/QOVLog.h"
#include "Component/Plugin/Login/LoginInfoDataModel.h"
#include "Component/Plugin/Login/LoginInfoGoogleDataModel.h"
#include "Component/Plugin/Login/LoginPlugin.h"
#include "Component/QOVNetworkEngine/QOVNetworkReply.h"
#include "Component/Router/QOVRouterToast.h"
#include "Feature/Login/Fetchers/LoginEmailSigner.h"
#include "Feature/Login/Fetchers/LoginEmailWebSigner.h"
#include "Feature/Login/Fetchers/LoginGoogleSigner.h"
#include "Feature/Login/LoginManager.h"
#include "Feature/Login/Widgets/Agreement/LoginAgreementWidget.h"
#include "Feature/Login/Widgets/LoginCommonButton.h"
#include "Feature/Login/Widgets/LoginInputCheck.h"

namespace {

constexpr int kBlockWidth = 306;
constexpr int kRowHeight = 44;
constexpr int kDismissDelayMs = 10;

const char kStyleSheet[] = R"(
#LoginOptionsDialog { background: transparent; }
#googleFrame, #phoneFrame, #orFrame, #emailFrame { border: none; background: transparent; }
#googleBtn, #phoneBtn { background: #FFFFFF; color: #000000; border: none; border-radius: 8px;
  font-size: 14px; }
#googleBtn:pressed, #phoneBtn:pressed { background: #E6E6E6; }
#orLbl { color: #696B6F; font-size: 13px; background: transparent; }
#agreeFrame { background: #292C32; border: none; border-top: 1px solid #343740;
  border-bottom-left-radius: 10px; border-bottom-right-radius: 10px; }
)";

using LoginForm::namedFrame;
using LoginForm::tightLayout;

// A white row button in its own centring frame.
QPushButton *rowButton(const char *frameName, const char *buttonName, QWidget *parent,
    QVBoxLayout *column, QFrame **frameOut)
{
    QFrame *frame = namedFrame(frameName, parent);
    auto *layout = tightLayout<QHBoxLayout>(frame);
    auto *button = new QPushButton(frame);
    button->setObjectName(QLatin1String(buttonName));
    button->setFixedSize(kBlockWidth, kRowHeight);
    button->setCursor(Qt::PointingHandCursor);
    auto *shadow = new QGraphicsDropShadowEffect(button);
    shadow->setBlurRadius(12);
    shadow->setOffset(0, 2);
    shadow->setColor(QColor(0, 0, 0, 60));
    button->setGraphicsEffect(shadow);
    layout->addWidget(button, 0, Qt::AlignHCenter);
    column->addWidget(frame);
    *frameOut = frame;
    return button;
}

void showToast(const QString &text, QOVRouterToast::Style style)
{
    QOVRouterToast::show(text, style, 3.0, nullptr);
}

} // namespace

LoginOptionsDialog::LoginOptionsDialog(QWidget *parent)
    : LoginFrameDialog(parent)
    , m_webRequest(new LoginWebRequest(this))
{
    buildForm();

    m_googleButton->setText(tr("通过Google账号登录"));
    m_phoneButton->setText(tr("通过短信验证码登录"));

    connect(m_googleButton, &QPushButton::clicked, this, &LoginOptionsDialog::onGoogleClicked);
    connect(m_phoneButton, &QPushButton::clicked, this, &LoginOptionsDialog::onPhoneClicked);
    connect(m_emailWidget, &EmailLoginWidget::continueClicked, this,
        &LoginOptionsDialog::onEmailContinueClicked);
    m_emailWidget->setPageOpener([this](EmailLoginWidget::Page page, const QString &address) {
        onEmailPageRequested(page, address);
    });
    connect(m_webRequest, &LoginWebRequest::resultReceived, this, &LoginOptionsDialog::onWebResult);

    applyLoginOptions();
}

LoginOptionsDialog::~LoginOptionsDialog()
{
    m_webRequest->close();
    // A reply still under way goes with them.
    for (QObject *signer : {static_cast<QObject *>(m_googleSigner),
             static_cast<QObject *>(m_emailSigner), static_cast<QObject *>(m_emailWebSigner)}) {
        if (signer)
            signer->deleteLater();
    }
}

void LoginOptionsDialog::buildForm()
{
    QVBoxLayout *column = buildFrame({"LoginOptionsDialog", kStyleSheet, tr("登录"),
        tr("登录您的账号"), {0, 16, 0, 28}, true});
    QWidget *frame = column->parentWidget();

    m_googleButton = rowButton("googleFrame", "googleBtn", frame, column, &m_googleFrame);
    m_googleButton->setIcon(QIcon(QStringLiteral(":/res/Feature/Login/google_logo.svg")));
    m_googleButton->setIconSize(QSize(24, 24));
    column->addSpacing(16);
    QFrame *phoneFrame = nullptr;
    m_phoneButton = rowButton("phoneFrame", "phoneBtn", frame, column, &phoneFrame);

    m_orFrame = namedFrame("orFrame", frame);
    auto *orLayout = tightLayout<QHBoxLayout>(m_orFrame, {0, 16, 0, 16});
    auto *orLabel = new QLabel(tr("或"), m_orFrame);
    orLabel->setObjectName(QStringLiteral("orLbl"));
    orLayout->addWidget(orLabel, 0, Qt::AlignHCenter);
    column->addWidget(m_orFrame);

    m_emailFrame = namedFrame("emailFrame", frame);
    auto *emailLayout = tightLayout<QHBoxLayout>(m_emailFrame);
    m_emailWidget = new EmailLoginWidget(m_emailFrame);
    m_emailWidget->setObjectName(QStringLiteral("emailLoginWidget"));
    m_emailWidget->setFixedWidth(kBlockWidth);
    emailLayout->addWidget(m_emailWidget, 0, Qt::AlignHCenter);
    column->addWidget(m_emailFrame);

    column->addStretch();

    QFrame *footer = namedFrame("agreeFrame", frame);
    auto *footerLayout = tightLayout<QHBoxLayout>(footer, {24, 12, 24, 12});
    auto *agreeWidget = new LoginAgreementWidget(footer);
    agreeWidget->setObjectName(QStringLiteral("agreeWidget"));
    footerLayout->addWidget(agreeWidget);
    column->addWidget(footer);
    setAgreeWidget(agreeWidget);
}

void LoginOptionsDialog::applyLoginOptions()
{
    LoginPlugin *login = LoginPlugin::instance();
    if (const LoginInfoDataModel *info = login->infoDataModel()) {
        QOV_LOG_DEBUG << "sign-in options:" << info->toJsonString(QJsonDocument::Compact);
    }
    const bool email = login->shouldShowEmailLogin();
    m_googleFrame->setVisible(login->shouldShowGoogleLogin());
    m_orFrame->setVisible(email);
    m_emailFrame->setVisible(email);
    m_emailWidget->setShouldShowRegister(login->shouldShowRegister());
    m_emailWidget->setAddress(login->lastLoginEmail());
}

LoginWebRequest *LoginOptionsDialog::webRequest() const
{
    return m_webRequest;
}

void LoginOptionsDialog::onGoogleClicked()
{
    if (!checkIsAgreed())
        return;
    const LoginInfoDataModel *info = LoginPlugin::instance()->infoDataModel();
    const QString address = info && info->google() ? info->google()->address() : QString();
    startWebRequest(LoginWebRequest::GoogleSignIn, address);
}

void LoginOptionsDialog::onEmailPageRequested(EmailLoginWidget::Page page, const QString &address)
{
    // Registration and password reset end in a sign-in made in the browser.
    if (!checkIsAgreed())
        return;
    startWebRequest(page == EmailLoginWidget::Page::Register ? LoginWebRequest::Register
                                                             : LoginWebRequest::PasswordReset,
        address);
}

void LoginOptionsDialog::startWebRequest(LoginWebRequest::Purpose purpose, const QString &address)
{
    if (!m_webRequest->start(purpose, address))
        showToast(tr("无法打开登录页面"), QOVRouterToast::Error);
}

void LoginOptionsDialog::onPhoneClicked()
{
    LoginManager::instance()->showLoginPhoneDialog();
    QTimer::singleShot(
        kDismissDelayMs, this, [] { LoginManager::instance()->dismissLoginOptionsDialog(); });
}

void LoginOptionsDialog::onEmailContinueClicked()
{
    const QString address = m_emailWidget->address().trimmed();
    const QString password = m_emailWidget->password();
    if (address.isEmpty()) {
        showToast(tr("请输入您的账号"), QOVRouterToast::Error);
        return;
    }
    if (password.isEmpty()) {
        showToast(tr("请输入您的密码"), QOVRouterToast::Error);
        return;
    }
    if (!LoginInputCheck::isEmailAddress(address)) {
        showToast(tr("请填写正确的邮箱"), QOVRouterToast::Error);
        return;
    }
    if (!LoginInputCheck::isPasswordLongEnough(password)) {
        showToast(tr("密码错误!"), QOVRouterToast::Error);
        return;
    }
    if (!checkIsAgreed())
        return;

    showToast(tr("邮箱登录中，请稍后"), QOVRouterToast::Normal);
    LoginCommonButton *continueButton = m_emailWidget->continueButton();
    const bool wasEnabled = continueButton->isEnabled();
    continueButton->setEnabled(false);
    if (!m_emailSigner) {
        m_emailSigner = new LoginEmailSigner;
        connect(m_emailSigner, &LoginEmailSigner::signInFinished, this,
            [this, wasEnabled](
                const QOVNetworkReply &reply) { onSignInFinished(reply, wasEnabled); });
    }
    m_emailSigner->email = address;
    m_emailSigner->password = password;
    m_emailSigner->signIn();
}

void LoginOptionsDialog::onReturnKeyPressed()
{
    QOV_LOG_DEBUG << "return key in the login options window";
    if (LoginPlugin::instance()->shouldShowEmailLogin() && m_emailWidget->isVisible()
        && m_emailWidget->continueButton()->isEnabled()) {
        onEmailContinueClicked();
    }
}

void LoginOptionsDialog::onWebResult(const QString &url)
{
    if (m_webRequest->purpose() == LoginWebRequest::GoogleSignIn)
        onRecieveGoogleLoginResult(url);
    else
        onRecieveEmailLoginResult(url);
}

void LoginOptionsDialog::onSignInFinished(
    const QOVNetworkReply &reply, std::optional<bool> continueEnabled)
{
    if (reply.code == QOVNetworkReply::Success) {
        Q_EMIT loginSuccess();
        return;
    }
    showToast(reply.message, QOVRouterToast::Error);
    if (continueEnabled)
        m_emailWidget->continueButton()->setEnabled(*continueEnabled);
}

LoginGoogleSigner *LoginOptionsDialog::googleSigner()
{
    if (!m_googleSigner) {
        m_googleSigner = new LoginGoogleSigner;
        m_googleSigner->setWebRequest(m_webRequest);
        connect(m_googleSigner, &LoginBrowserSigner::signInDidFinish, this,
            [this](const QOVNetworkReply &reply) { onSignInFinished(reply, std::nullopt); });
    }
    return m_googleSigner;
}

LoginEmailWebSigner *LoginOptionsDialog::emailWebSigner()
{
    if (!m_emailWebSigner) {
        m_emailWebSigner = new LoginEmailWebSigner;
        m_emailWebSigner->setWebRequest(m_webRequest);
        const bool wasEnabled = m_emailWidget->continueButton()->isEnabled();
        connect(m_emailWebSigner, &LoginBrowserSigner::signInDidFinish, this,
            [this, wasEnabled](
                const QOVNetworkReply &reply) { onSignInFinished(reply, wasEnabled); });
    }
    return m_emailWebSigner;
}

void LoginOptionsDialog::onRecieveGoogleLoginResult(const QString &url)
{
    LoginGoogleSigner *signer = googleSigner();
    // Only a link of the pending request starts a request; any other is dropped unseen.
    if (signer->signIn(url) && signer->isRequesting())
        showToast(tr("Google登录中，请稍后"), QOVRouterToast::Normal);
}

void LoginOptionsDialog::onRecieveEmailLoginResult(const QString &url)
{
    LoginCommonButton *continueButton = m_emailWidget->continueButton();
    const bool wasEnabled = continueButton->isEnabled();
    LoginEmailWebSigner *signer = emailWebSigner();
    continueButton->setEnabled(false);
    if (!signer->signIn(url)) {
        continueButton->setEnabled(wasEnabled);
        return;
    }
    if (signer->isRequesting())
        showToast(tr("邮箱登录中，请稍后"), QOVRouterToast::Normal);
}

bool LoginOptionsDialog::checkIsAgreed()
{
    if (isAgreedElseShake())
        return true;
    showToast(tr("请先勾选同意条款"), QOVRouterToast::Error);
    return false;
}

void LoginOptionsDialog::keyPressEvent(QKeyEvent *event)
{
    LoginFrameDialog::keyPressEvent(event);
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        onReturnKeyPressed();
}

void LoginOptionsDialog::closeEvent(QCloseEvent *event)
{
    // Results of the browser count only while this window is there to take them.
    m_webRequest->close();
    LoginFrameDialog::closeEvent(event);
}
