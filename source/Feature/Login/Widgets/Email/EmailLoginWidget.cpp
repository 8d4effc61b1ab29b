#include "Feature/Login/Widgets/Email/EmailLoginWidget.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

#include "Component/Plugin/Login/LoginInfoDataModel.h"
#include "Component/Plugin/Login/LoginInfoEmailDataModel.h"
#include "Component/Plugin/Login/LoginInfoRegisterDataModel.h"
#include "Component/Plugin/Login/LoginPlugin.h"
#include "Feature/Login/Widgets/LoginCommonButton.h"
#include "Feature/Login/Widgets/internal/LoginPageOpener.h"

namespace {

constexpr int kFieldHeight = 44;

constexpr const char *kStyle
    = "#addressLineEdit, #passwordLineEdit{background: #292C32;border: 1px solid #343740;"
      "border-radius: 2px;color: #FFFFFF;font-size: 13px;padding-left: 14px;}"
      "#addressLineEdit:focus, #passwordLineEdit:focus{border: 1px solid #FFFFFF;}"
      "#forgotBtn, #signUpBtn{color: #9087F6;text-decoration: underline;border: none;"
      "background: transparent;font-size: 13px;padding: 0px;text-align: left;}"
      "#signUpLbl{color: #696B6F;font-size: 13px;background: transparent;}"
      "QFrame{background: transparent;border: none;}";

QFrame *makeRow(const char *name, QBoxLayout *column, QWidget *parent)
{
    auto *row = new QFrame(parent);
    row->setObjectName(QString::fromLatin1(name));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    column->addWidget(row);
    return row;
}

QLineEdit *makeField(const char *name, QFrame *row)
{
    auto *field = new QLineEdit(row);
    field->setObjectName(QString::fromLatin1(name));
    field->setMinimumHeight(kFieldHeight);
    QPalette palette = field->palette();
    palette.setColor(QPalette::All, QPalette::PlaceholderText, QColor(0x69, 0x6B, 0x6F));
    field->setPalette(palette);
    row->layout()->addWidget(field);
    return field;
}

QPushButton *makeLink(const char *name, QFrame *row)
{
    auto *button = new QPushButton(row);
    button->setObjectName(QString::fromLatin1(name));
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    row->layout()->addWidget(button);
    return button;
}

} // namespace

EmailLoginWidget::EmailLoginWidget(QWidget *parent)
    : QWidget(parent)
{
    setUpForm();
    m_passwordLineEdit->setEchoMode(QLineEdit::Password);
    m_passwordLineEdit->setMaxLength(kPasswordMaxLength);

    connect(m_addressLineEdit, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (text == m_address)
            return;
        m_address = text;
        emit addressChanged();
    });
    connect(m_passwordLineEdit, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (text == m_password)
            return;
        m_password = text;
        emit passwordChanged();
    });
    connect(m_continueButton, &QPushButton::clicked, this, &EmailLoginWidget::onContinueClicked);
}

void EmailLoginWidget::setUpForm()
{
    setStyleSheet(QString::fromLatin1(kStyle));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    QFrame *addressRow = makeRow("addressFrame", column, this);
    m_addressLineEdit = makeField("addressLineEdit", addressRow);
    m_addressLineEdit->setPlaceholderText(tr("邮箱"));

    QFrame *passwordRow = makeRow("passwordFrame", column, this);
    m_passwordLineEdit = makeField("passwordLineEdit", passwordRow);
    m_passwordLineEdit->setPlaceholderText(tr("密码"));

    QFrame *forgotRow = makeRow("forgotFrame", column, this);
    QPushButton *forgot = makeLink("forgotBtn", forgotRow);
    forgot->setText(tr("忘记密码？"));
    static_cast<QHBoxLayout *>(forgotRow->layout())->addStretch(1);
    connect(forgot, &QPushButton::clicked, this, &EmailLoginWidget::onForgotClicked);

    QFrame *continueRow = makeRow("continueFrame", column, this);
    m_continueButton = new LoginCommonButton(continueRow);
    m_continueButton->setObjectName(QStringLiteral("continueBtn"));
    m_continueButton->setMinimumHeight(kFieldHeight);
    m_continueButton->setStyle(CommonButton::Primary);
    m_continueButton->setTitle(tr("继续"));
    continueRow->layout()->addWidget(m_continueButton);

    m_signUpFrame = makeRow("signUpFrame", column, this);
    auto *signUpLabel = new QLabel(m_signUpFrame);
    signUpLabel->setObjectName(QStringLiteral("signUpLbl"));
    signUpLabel->setText(tr("还没有账号？"));
    m_signUpFrame->layout()->addWidget(signUpLabel);
    QPushButton *signUp = makeLink("signUpBtn", m_signUpFrame);
    signUp->setText(tr("注册"));
    static_cast<QHBoxLayout *>(m_signUpFrame->layout())->addStretch(1);
    connect(signUp, &QPushButton::clicked, this, &EmailLoginWidget::onSignUpClicked);
}

QString EmailLoginWidget::address() const
{
    return m_address;
}

void EmailLoginWidget::setAddress(const QString &address)
{
    // The field's change stores the text and reports it.
    if (address != m_address)
        m_addressLineEdit->setText(address);
}

QString EmailLoginWidget::password() const
{
    return m_password;
}

void EmailLoginWidget::setPassword(const QString &password)
{
    // As for the address; the field cuts a longer text to its limit, and the limited text
    // is what is kept.
    if (password != m_password)
        m_passwordLineEdit->setText(password);
}

bool EmailLoginWidget::shouldShowRegister() const
{
    return m_shouldShowRegister;
}

void EmailLoginWidget::setShouldShowRegister(bool show)
{
    if (show == m_shouldShowRegister)
        return;
    m_shouldShowRegister = show;
    m_signUpFrame->setVisible(show);
    emit shouldShowRegisterChanged();
}

LoginCommonButton *EmailLoginWidget::continueButton() const
{
    return m_continueButton;
}

void EmailLoginWidget::onForgotClicked()
{
    const LoginInfoDataModel *info = LoginPlugin::instance()->infoDataModel();
    if (!info || !info->email())
        return;
    openPage(Page::PasswordReset, info->email()->passwordResetAddress());
}

void EmailLoginWidget::onContinueClicked()
{
    emit continueClicked();
}

void EmailLoginWidget::onSignUpClicked()
{
    const LoginInfoDataModel *info = LoginPlugin::instance()->infoDataModel();
    if (!info || !info->registerInfo())
        return;
    openPage(Page::Register, info->registerInfo()->address());
}

void EmailLoginWidget::setPageOpener(PageOpener opener)
{
    m_pageOpener = std::move(opener);
}

void EmailLoginWidget::openPage(Page page, const QString &address)
{
    if (m_pageOpener)
        m_pageOpener(page, address);
    else
        openLoginPage(address);
}
