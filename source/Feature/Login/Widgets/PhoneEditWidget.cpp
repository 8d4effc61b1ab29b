#include "Feature/Login/Widgets/PhoneEditWidget.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPalette>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

#include "Base/Core/QStyle/QStyleHelper.h"
#include "Feature/Login/Widgets/AreaCode/AreaCodeControl.h"
#include "Feature/Login/Widgets/AreaCode/AreaCodeMenuWidget.h"
#include "Feature/Login/Widgets/AreaCode/AreaCodeProjector.h"
#include "Feature/Login/Widgets/PhoneLineEdit.h"

namespace {

constexpr const char *kFrameStyle
    = "#%1 {border-radius: 2px;border: 1px solid #343740;background: #292C32;}";
constexpr const char *kFocusedFrameStyle
    = "#%1 {border-radius: 2px;border: 1px solid #FFF;background: #292C32;}";
constexpr int kMenuGap = 2;

} // namespace

PhoneEditWidget::PhoneEditWidget(QWidget *parent)
    : QWidget(parent)
    , m_areaCode(AreaCodeProjector::kFallbackAreaCode)
{
    setUpForm();

    m_phoneLineEdit->setPlaceholderText(tr("请输入手机号"));
    QPalette palette = m_phoneLineEdit->palette();
    palette.setColor(QPalette::All, QPalette::PlaceholderText, QColor(0x63, 0x64, 0x67));
    m_phoneLineEdit->setPalette(palette);
    m_phoneLineEdit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9 -]*")), m_phoneLineEdit));

    connect(
        m_areaCodeControl, &AreaCodeControl::clicked, this, &PhoneEditWidget::onAreaCodeClicked);
    connect(m_phoneLineEdit, &PhoneLineEdit::focusChanged, this,
        &PhoneEditWidget::onPhoneEditFocusChanged);
    connect(m_phoneLineEdit, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_phone = text;
        emit phoneChanged();
    });
    setFocused(false);
}

PhoneEditWidget::~PhoneEditWidget()
{
    // The menu is a window of its own; it must not outlive the field it writes to.
    if (m_menu) {
        disconnect(m_menu, nullptr, this, nullptr);
        delete m_menu.data();
    }
}

void PhoneEditWidget::setUpForm()
{
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    m_frame = new QFrame(this);
    m_frame->setObjectName(QStringLiteral("phoneEditWidgetFrame"));
    outer->addWidget(m_frame);

    auto *layout = new QHBoxLayout(m_frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_areaCodeControl = new AreaCodeControl(m_frame);
    m_areaCodeControl->setObjectName(QStringLiteral("areaCodeCtrl"));
    m_areaCodeControl->setMinimumWidth(70);
    layout->addWidget(m_areaCodeControl);

    m_phoneLineEdit = new PhoneLineEdit(m_frame);
    m_phoneLineEdit->setObjectName(QStringLiteral("phoneLineEdit"));
    m_phoneLineEdit->setMinimumHeight(44);
    m_phoneLineEdit->setStyleSheet(
        QStringLiteral("#phoneLineEdit{border: none;padding-left: 14px;color: #FFFFFF;"
                       "font-size: 13px;background: #292C32;}"));
    layout->addWidget(m_phoneLineEdit, 1);
}

bool PhoneEditWidget::focused() const
{
    return m_focused;
}

void PhoneEditWidget::setFocused(bool focused)
{
    m_focused = focused;
    m_frame->setStyleSheet(
        QString::fromLatin1(focused ? kFocusedFrameStyle : kFrameStyle).arg(m_frame->objectName()));
    QStyleHelper::updateStyle(this, m_frame);
    emit focusedChanged();
}

QString PhoneEditWidget::areaCode() const
{
    return m_areaCode;
}

void PhoneEditWidget::setAreaCode(const QString &areaCode)
{
    m_areaCode = areaCode;
    m_areaCodeControl->setCode(areaCode);
}

QString PhoneEditWidget::phone() const
{
    return m_phone;
}

void PhoneEditWidget::setPhone(const QString &phone)
{
    m_phone = phone;
    if (m_phoneLineEdit->text() != phone)
        m_phoneLineEdit->setText(phone);
}

PhoneLineEdit *PhoneEditWidget::phoneLineEdit() const
{
    return m_phoneLineEdit;
}

void PhoneEditWidget::onAreaCodeClicked()
{
    m_areaCodeControl->setChecked(true);
    if (!m_menu) {
        m_menu = new AreaCodeMenuWidget();
        m_menu->setNoReplayForWidget(m_areaCodeControl);
        m_menu->initMenuContent();
        connect(m_menu, &AreaCodeMenuWidget::areaCodeSelected, this, [this](const QString &code) {
            m_areaCode = code;
            m_areaCodeControl->setCode(code);
            emit areaCodeChanged();
            if (m_menu)
                m_menu->close();
        });
        connect(m_menu, &QObject::destroyed, this, [this] {
            m_menu = nullptr;
            m_areaCodeControl->setChecked(false);
        });
    }
    m_menu->setCurrentItem(m_areaCodeControl->code());
    m_menu->move(
        m_areaCodeControl->mapToGlobal(QPoint(0, m_areaCodeControl->height() + kMenuGap - 1)));
    m_menu->show();
}

void PhoneEditWidget::onPhoneEditFocusChanged()
{
    setFocused(m_phoneLineEdit->hasFocus());
}
