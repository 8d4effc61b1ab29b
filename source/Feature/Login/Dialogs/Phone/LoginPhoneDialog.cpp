#include "Feature/Login/Dialogs/Phone/LoginPhoneDialog.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "Base/Core/Log/QOVLog.h"
#include "Component/Plugin/Login/LoginPlugin.h"
#include "Component/QOVNetworkEngine/QOVNetworkReply.h"
#include "Component/Router/QOVRouterToast.h"
#include "Feature/Login/Fetchers/LoginCapchaCodeFetcher.h"
#include "Feature/Login/Fetchers/LoginPhoneSigner.h"
#include "Feature/Login/LoginManager.h"
#include "Feature/Login/Widgets/Agreement/LoginAgreementWidget.h"
#include "Feature/Login/Widgets/AreaCode/AreaCodeProjector.h"
#include "Feature/Login/Widgets/CapchaLineEdit.h"
#include "Feature/Login/Widgets/LoginCommonButton.h"
#include "Feature/Login/Widgets/LoginInputCheck.h"
#include "Feature/Login/Widgets/PhoneEditWidget.h"

namespace {

constexpr int kBlockWidth = 306;
constexpr int kRowHeight = 44;
constexpr int kSendButtonWidth = 114;
constexpr int kRowSpacing = 16;
constexpr int kDismissDelayMs = 10;

const char kStyleSheet[] = R"(
#blockFrame, #codeFrame, #othersFrame { border: none; background: transparent; }
#othersBtn { border: none; background: transparent; color: #9087F6; text-decoration: underline;
  font-size: 13px; }
#othersBtn:pressed { color: #719087F6; }
#footerFrame { background: #292C32; border: none; border-top: 1px solid #343740;
  border-bottom-left-radius: 10px; border-bottom-right-radius: 10px; }
)";

using LoginForm::namedFrame;
using LoginForm::tightLayout;

LoginCommonButton *commandButton(const char *name, QWidget *parent)
{
    auto *button = new LoginCommonButton(parent);
    // Before the style: the button's sheet selects by this name.
    button->setObjectName(QLatin1String(name));
    button->setFixedHeight(kRowHeight);
    button->setStyle(CommonButton::Primary);
    return button;
}

void showError(const QString &text)
{
    QOVRouterToast::show(text, QOVRouterToast::Error, 3.0, nullptr);
}

} // namespace

LoginPhoneDialog::LoginPhoneDialog(QWidget *parent)
    : LoginFrameDialog(parent)
{
    buildForm();

    m_sendSmsButton->setTitle(tr("发送验证码"));
    m_continueButton->setTitle(tr("继续"));
    m_othersButton->setText(tr("使用其他登录方式"));

    connect(m_phoneEdit, &PhoneEditWidget::areaCodeChanged, this,
        &LoginPhoneDialog::onAreaCodeChanged);
    connect(m_phoneEdit, &PhoneEditWidget::phoneChanged, this, &LoginPhoneDialog::onPhoneChanged);
    connect(m_capchaEdit, &CapchaLineEdit::textChanged, this, &LoginPhoneDialog::onCapchaChanged);
    connect(m_capchaEdit, &CapchaLineEdit::returnKeyPressed, this,
        &LoginPhoneDialog::onReturnKeyPressed);
    connect(m_sendSmsButton, &QPushButton::clicked, this, &LoginPhoneDialog::onSendSmsClicked);
    connect(m_continueButton, &QPushButton::clicked, this, &LoginPhoneDialog::onContinueClicked);
    connect(m_othersButton, &QPushButton::clicked, this, &LoginPhoneDialog::onOthersClicked);
    connect(m_agreeWidget, &LoginAgreementWidget::agreeStateChanged, this,
        &LoginPhoneDialog::onAgreeChanged);

    LoginPlugin *login = LoginPlugin::instance();
    m_phoneEdit->setPhone(login->lastLoginPhoneNumber());
    QString areaCode = login->lastLoginAreaCode();
    if (areaCode.isEmpty())
        areaCode = AreaCodeProjector().areaCodeOfSystemLocale();
    m_phoneEdit->setAreaCode(areaCode);

    updateContinueState();
    m_capchaEdit->clearFocus();

    if (!login->shouldShowGoogleLogin() && !login->shouldShowEmailLogin())
        m_othersFrame->hide();
}

LoginPhoneDialog::~LoginPhoneDialog()
{
    // A reply still under way goes with them.
    if (m_fetcher)
        m_fetcher->deleteLater();
    if (m_signer)
        m_signer->deleteLater();
}

void LoginPhoneDialog::buildForm()
{
    QVBoxLayout *frameLayout = buildFrame({"LoginPhoneDialog", kStyleSheet, tr("手机登录"),
        tr("通过短信验证码登录"), {0, 24, 0, 32}, false});
    QWidget *frame = frameLayout->parentWidget();

    QFrame *block = namedFrame("blockFrame", frame);
    block->setFixedWidth(kBlockWidth);
    auto *blockLayout = tightLayout<QVBoxLayout>(block, {}, kRowSpacing);
    m_phoneEdit = new PhoneEditWidget(block);
    m_phoneEdit->setObjectName(QStringLiteral("phoneEditWidget"));
    m_phoneEdit->setFixedHeight(kRowHeight);
    blockLayout->addWidget(m_phoneEdit);

    QFrame *codeRow = namedFrame("codeFrame", block);
    // The code boxes are drawn at a fixed pitch: a wider gap would leave the last box too
    // little room in a 306 px row beside the 114 px button.
    auto *codeLayout = tightLayout<QHBoxLayout>(codeRow, {}, 4);
    m_capchaEdit = new CapchaLineEdit(codeRow);
    m_capchaEdit->setObjectName(QStringLiteral("capchaWidget"));
    m_capchaEdit->setFixedHeight(kRowHeight);
    m_sendSmsButton = commandButton("sendSmsBtn", codeRow);
    m_sendSmsButton->setFixedWidth(kSendButtonWidth);
    codeLayout->addWidget(m_capchaEdit, 1);
    codeLayout->addWidget(m_sendSmsButton);
    blockLayout->addWidget(codeRow);

    m_continueButton = commandButton("continueBtn", block);
    blockLayout->addWidget(m_continueButton);

    m_othersFrame = namedFrame("othersFrame", block);
    auto *othersLayout = tightLayout<QHBoxLayout>(m_othersFrame, {}, 0);
    m_othersButton = new QPushButton(m_othersFrame);
    m_othersButton->setObjectName(QStringLiteral("othersBtn"));
    m_othersButton->setFlat(true);
    m_othersButton->setCursor(Qt::PointingHandCursor);
    m_othersButton->setFocusPolicy(Qt::NoFocus);
    othersLayout->addStretch();
    othersLayout->addWidget(m_othersButton);
    othersLayout->addStretch();
    blockLayout->addWidget(m_othersFrame);
    frameLayout->addWidget(block, 0, Qt::AlignHCenter);
    frameLayout->addStretch();

    QFrame *footer = namedFrame("footerFrame", frame);
    footer->setFixedHeight(64);
    auto *footerLayout = tightLayout<QHBoxLayout>(footer, {20, 0, 20, 0}, 0);
    m_agreeWidget = new LoginAgreementWidget(footer);
    m_agreeWidget->setObjectName(QStringLiteral("agreeWidget"));
    footerLayout->addWidget(m_agreeWidget);
    frameLayout->addWidget(footer);
    setAgreeWidget(m_agreeWidget);
}

void LoginPhoneDialog::setCountDownIntervalMs(int ms)
{
    m_countDownIntervalMs = ms;
    if (m_fetcher)
        m_fetcher->setCountIntervalMs(ms);
}

void LoginPhoneDialog::onAreaCodeChanged()
{
    updateContinueState();
}

void LoginPhoneDialog::onPhoneChanged()
{
    updateContinueState();
}

void LoginPhoneDialog::onCapchaChanged(const QString &text)
{
    Q_UNUSED(text)
    QOV_LOG_DEBUG << "phone login: code entry changed";
    updateContinueState();
}

void LoginPhoneDialog::onAgreeChanged(bool checked)
{
    Q_UNUSED(checked)
    updateContinueState();
}

void LoginPhoneDialog::updateContinueState()
{
    m_continueButton->setEnabled(!m_phoneEdit->phone().isEmpty() && !m_capchaEdit->text().isEmpty());
}

void LoginPhoneDialog::onSendSmsClicked()
{
    const QString shown = m_phoneEdit->phone();
    if (!LoginInputCheck::isPhoneNumberLongEnough(shown)) {
        showError(tr("请填写正确的手机号"));
        return;
    }
    if (!isAgreedElseShake()) {
        showError(tr("请先勾选同意条款"));
        return;
    }
    m_capchaEdit->clearTexts();
    if (!m_fetcher) {
        m_fetcher = new LoginCapchaCodeFetcher;
        m_fetcher->setCountIntervalMs(m_countDownIntervalMs);
        connect(m_fetcher, &LoginCapchaCodeFetcher::countDownChanged, this,
            &LoginPhoneDialog::updateCountDownStyle);
        connect(m_fetcher, &LoginCapchaCodeFetcher::countFinished, this,
            &LoginPhoneDialog::displayNoCountDown);
        connect(m_fetcher, &LoginCapchaCodeFetcher::fetchCompleted, this,
            &LoginPhoneDialog::displayCountingDown);
    }
    m_fetcher->areaCode = m_phoneEdit->areaCode();
    m_fetcher->phoneNumber = LoginInputCheck::normalizedPhoneNumber(shown);
    m_fetcher->fetch();
}

void LoginPhoneDialog::displayCountingDown()
{
    m_sendSmsButton->setEnabled(false);
}

void LoginPhoneDialog::updateCountDownStyle(int count)
{
    m_sendSmsButton->setTitle(tr("重新发送(%1)").arg(count));
}

void LoginPhoneDialog::displayNoCountDown()
{
    m_sendSmsButton->setEnabled(true);
    m_sendSmsButton->setTitle(tr("发送验证码"));
}

void LoginPhoneDialog::onContinueClicked()
{
    const QString shown = m_phoneEdit->phone();
    const QString code = m_capchaEdit->text();
    if (!LoginInputCheck::isPhoneNumberLongEnough(shown)) {
        showError(tr("请填写正确的手机号"));
        return;
    }
    if (code.isEmpty()) {
        showError(tr("请填写验证码"));
        return;
    }
    if (!LoginInputCheck::isCapchaCode(code)) {
        showError(tr("验证码错误"));
        return;
    }
    if (!isAgreedElseShake()) {
        showError(tr("请先勾选同意条款"));
        return;
    }
    QOVRouterToast::show(tr("手机登录中，请稍后"), QOVRouterToast::Normal, 3.0, nullptr);
    m_continueButton->setEnabled(false);
    if (!m_signer) {
        m_signer = new LoginPhoneSigner;
        connect(m_signer, &LoginPhoneSigner::signInFinished, this,
            &LoginPhoneDialog::onSignInFinished);
    }
    m_signer->areaCode = m_phoneEdit->areaCode();
    // The form the code was texted to, so that the code matches and the stored number is one
    // the server knows.
    m_signer->phoneNumber = LoginInputCheck::normalizedPhoneNumber(shown);
    m_signer->code = code;
    m_signer->signIn();
}

void LoginPhoneDialog::onSignInFinished(const QOVNetworkReply &reply)
{
    if (reply.code == QOVNetworkReply::Success) {
        Q_EMIT loginSuccess();
        return;
    }
    QOV_LOG_INFO << "Phone Sign In Failed";
    // A refused code is spent or void: the server's message (shown by the request layer)
    // asks for it again, and the user types it afresh. Nothing is resent from here.
    if (reply.code == QOVNetworkReply::RequestRejected)
        m_capchaEdit->clearTexts();
    else
        updateContinueState();
}

void LoginPhoneDialog::onReturnKeyPressed()
{
    QOV_LOG_DEBUG << "phone login: return key";
    if (m_continueButton->isEnabled())
        onContinueClicked();
}

void LoginPhoneDialog::keyPressEvent(QKeyEvent *event)
{
    LoginFrameDialog::keyPressEvent(event);
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        onReturnKeyPressed();
}

void LoginPhoneDialog::onOthersClicked()
{
    LoginManager::instance()->showLoginOptionsDialog();
    QTimer::singleShot(
        kDismissDelayMs, this, [] { LoginManager::instance()->dismissLoginPhoneDialog(); });
}
