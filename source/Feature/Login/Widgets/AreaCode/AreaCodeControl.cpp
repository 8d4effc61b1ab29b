/*
 * Shows a dialling code with an arrow and works as a toggle. The label's text is the source of the
 * code: setCode() writes it with a plus sign and code() reads it back without. A press flips the
 * checked state, which picks the arrow picture, and then tells the owner, who can read the new
 * state in its slot.
 */
#include "Feature/Login/Widgets/AreaCode/AreaCodeControl.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

#include "Base/Core/QStyle/QStyleHelper.h"
#include "Feature/Login/Widgets/AreaCode/AreaCodeProjector.h"

namespace {

constexpr const char *kArrowGray
    = "#%1{image:url(://res/Base/UIKit/Common/Combobox/common_combobox_downarrow_gray.svg)}";
constexpr const char *kArrowWhite
    = "#%1{image:url(://res/Base/UIKit/Common/Combobox/common_combobox_downarrow_white.svg)}";

} // namespace

AreaCodeControl::AreaCodeControl(QWidget *parent)
    : QWidget(parent)
    , m_code(AreaCodeProjector::kFallbackAreaCode)
{
    // Builds the labels that setChecked() then styles, so the order matters.
    setUpForm();
    setChecked(false);
}

void AreaCodeControl::setUpForm()
{
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("areaCodeControlFrame"));
    frame->setStyleSheet(QStringLiteral(
        "#areaCodeControlFrame{background-color: #292C32;border: none;"
        "border-right: 1px solid #343740;border-top-left-radius: 2px;"
        "border-bottom-left-radius: 2px;}"
        "#areaCodeLbl{color: #FFFFFF;font-size: 13px;font-weight: bold;background: transparent;}"));
    outer->addWidget(frame);

    auto *layout = new QHBoxLayout(frame);
    layout->setContentsMargins(14, 0, 10, 0);
    layout->setSpacing(10);

    m_codeLabel = new QLabel(frame);
    m_codeLabel->setObjectName(QStringLiteral("areaCodeLbl"));
    m_codeLabel->setText(QStringLiteral("+%1").arg(m_code));
    layout->addWidget(m_codeLabel);

    m_arrowLabel = new QLabel(frame);
    m_arrowLabel->setObjectName(QStringLiteral("areaCodeTag"));
    m_arrowLabel->setFixedSize(8, 8);
    layout->addWidget(m_arrowLabel);
    layout->addStretch(1);
}

QString AreaCodeControl::code() const
{
    // "+86" gives "86". m_code is refreshed from the label even in this const method, which is why
    // it is mutable. After setCode("") the label holds "+", so the result is empty and the
    // fallback is not used.
    const QString shown = m_codeLabel->text();
    if (shown.isEmpty())
        return AreaCodeProjector::kFallbackAreaCode;
    m_code = shown.mid(1);
    return m_code;
}

void AreaCodeControl::setCode(const QString &code)
{
    m_code = code;
    m_codeLabel->setText(QStringLiteral("+%1").arg(code));
    emit codeChanged();
}

bool AreaCodeControl::checked() const
{
    return m_checked;
}

void AreaCodeControl::setChecked(bool checked)
{
    m_checked = checked;
    // The object name fills %1, so the rule reads "#areaCodeTag{image:...}" and applies to the
    // arrow alone.
    m_arrowLabel->setStyleSheet(
        QString::fromLatin1(checked ? kArrowWhite : kArrowGray).arg(m_arrowLabel->objectName()));
    QStyleHelper::updateStyle(this, m_arrowLabel);
    emit checkedChanged();
}

void AreaCodeControl::mousePressEvent(QMouseEvent *event)
{
    // The state changes before clicked() goes out, so a slot that calls checked() sees the value
    // after the press. Accepting the event keeps the press from reaching the parent widget.
    setChecked(!m_checked);
    emit clicked();
    event->accept();
}
