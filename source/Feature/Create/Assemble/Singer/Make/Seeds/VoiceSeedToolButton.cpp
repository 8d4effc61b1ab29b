/*
 * Draws a text with a small triangle at its right and turns left presses into a signal. Two flags
 * steer it: enabled decides whether the triangle shows and whether hover and presses count, and
 * checked keeps the lit look and blocks further presses. Hover and setBtnChecked both go through
 * setLabelStyle, which changes the look and neither flag.
 */
#include "Feature/Create/Assemble/Singer/Make/Seeds/VoiceSeedToolButton.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "Base/Core/QStyle/QStyleHelper.h"

namespace {
// The selectors in both templates match the object names given in the constructor, so a renamed
// label would lose its style. The placeholder here is a colour, and in the next template it is the
// name of an SVG without its extension.
const QString kTextTemplate = QStringLiteral("#textLabel{color:%1;}");
const QString kIndicatorTemplate = QStringLiteral(
    "#indicatorLabel{image: url(:/res/Feature/Create/Assemble/PatternEdit/Toolbar/%1.svg);}");
} // namespace

VoiceSeedToolButton::VoiceSeedToolButton(QWidget *parent)
    : QWidget(parent)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    m_mainWid = new QWidget(this);
    m_mainWid->setObjectName(QStringLiteral("tbwMainWid"));
    m_mainWid->setAttribute(Qt::WA_StyledBackground);
    // The label's own style holds only its colour, which setLabelStyle replaces.
    m_mainWid->setStyleSheet(QStringLiteral("#tbwMainWid{background-color: #202226;}"
                                            "#textLabel{font-style: normal; font-weight: 400; "
                                            "font-size: 13px; line-height: 16px;}"));
    outer->addWidget(m_mainWid);

    auto *row = new QHBoxLayout(m_mainWid);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The expanding spacer takes the spare width, which keeps the text and triangle at the right
    // edge.
    row->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));

    m_textLabel = new QLabel(m_mainWid);
    m_textLabel->setObjectName(QStringLiteral("textLabel"));
    m_textLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_textLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_textLabel->setStyleSheet(kTextTemplate.arg(QStringLiteral("#80FFFFFF")));
    row->addWidget(m_textLabel);

    row->addItem(new QSpacerItem(4, 0, QSizePolicy::Fixed, QSizePolicy::Minimum));

    auto *frame = new QWidget(m_mainWid);
    frame->setObjectName(QStringLiteral("frame"));
    // The frame keeps its 8 pixels when setBtnEnabled hides the triangle inside it, so the text
    // does not shift.
    frame->setFixedSize(8, 8);
    auto *frameLayout = new QHBoxLayout(frame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    m_indicatorLabel = new QLabel(frame);
    m_indicatorLabel->setObjectName(QStringLiteral("indicatorLabel"));
    m_indicatorLabel->setFixedSize(6, 6);
    m_indicatorLabel->setStyleSheet(kIndicatorTemplate.arg(QStringLiteral("little_tri_gray")));
    frameLayout->addWidget(m_indicatorLabel, 0, Qt::AlignCenter);
    row->addWidget(frame);
}

void VoiceSeedToolButton::setBtnEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    m_indicatorLabel->setVisible(enabled);
}

void VoiceSeedToolButton::setBtnChecked(bool checked)
{
    if (checked == m_checked)
        return;
    m_checked = checked;
    // Unchecking always goes to the dim look, even with the pointer still over the button; the
    // next enter event lights it again.
    setLabelStyle(checked);
}

void VoiceSeedToolButton::setLabelStyle(bool lit)
{
    m_textLabel->setStyleSheet(
        kTextTemplate.arg(lit ? QStringLiteral("#FFFFFF") : QStringLiteral("#80FFFFFF")));
    m_indicatorLabel->setStyleSheet(kIndicatorTemplate.arg(
        lit ? QStringLiteral("little_tri_white") : QStringLiteral("little_tri_gray")));
    QStyleHelper::updateStyle(this, m_textLabel);
    QStyleHelper::updateStyle(this, m_indicatorLabel);
}

void VoiceSeedToolButton::setTextLabel(const QString &text)
{
    m_textLabel->setText(text);
    // The size hint depends on the text, so a surrounding layout has to be told to ask for it
    // again.
    updateGeometry();
}

QString VoiceSeedToolButton::getTextLabel() const
{
    return m_textLabel->text();
}

QSize VoiceSeedToolButton::sizeHint() const
{
    // The label's font comes from its style sheet, which applies at polish.
    m_textLabel->ensurePolished();
    const QFontMetrics metrics(m_textLabel->font());
    // The 12 extra pixels are the 4-pixel spacer plus the 8-pixel triangle frame: a text 50 pixels
    // wide gives a hint of 62 by 18.
    return QSize(metrics.boundingRect(m_textLabel->text()).width() + 12, 18);
}

void VoiceSeedToolButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_enabled && !m_checked) {
        event->accept();
        emit mousePressed();
        return;
    }
    // An ignored press travels on to the parent widget, so a disabled or checked button does not
    // swallow it.
    event->ignore();
}

void VoiceSeedToolButton::enterEvent(QEnterEvent *event)
{
    if (m_enabled && !m_checked)
        setLabelStyle(true);
    QWidget::enterEvent(event);
}

void VoiceSeedToolButton::leaveEvent(QEvent *event)
{
    // While checked, the look belongs to setBtnChecked, so moving the pointer away leaves the
    // button lit.
    if (m_enabled && !m_checked)
        setLabelStyle(false);
    QWidget::leaveEvent(event);
}
