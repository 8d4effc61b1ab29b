#include "Base/UIKit/ComboBox/CommonComboBox.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "Base/Core/QStyle/QStyleHelper.h"
#include "Base/UIKit/ComboBox/CommonComboBoxDropdown.h"

namespace {

// Margins and the arrow beside the text.
constexpr int kWidthBesideText = 28;
const char *const kStateProperty = "st";

} // namespace

CommonComboBox::CommonComboBox(QWidget *parent)
    : ComboBoxBase(parent, kStateProperty)
{
    setUpForm();
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
}

void CommonComboBox::setUpForm()
{
    resize(284, 58);
    setStyleSheet(QStringLiteral(
        "#ccbMainWidget{border: 1px solid #343740;border-radius: 4px;background-color: #202226;}"
        "#ccbArrowLbl{border: none;background: transparent;"
        "image: url(:/res/Base/UIKit/Common/Combobox/common_combobox_downarrow_gray.svg);}"
        "#ccbArrowLbl[st=\"active\"]{border: none;background: transparent;"
        "image: url(:/res/Base/UIKit/Common/Combobox/common_combobox_downarrow_white.svg);}"
        "#ccbTextLbl{color: #FFFFFF;font-weight: 400;font-size: 13px;line-height: 16px;}"
        "#ccbTextLbl[st=\"inactive\"]{color: #4DFFFFFF;font-weight: 400;font-size: 13px;"
        "line-height: 16px;}"));

    auto *verticalLayout = new QVBoxLayout(this);
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    auto *mainWidget = new QWidget(this);
    mainWidget->setObjectName(QStringLiteral("ccbMainWidget"));
    verticalLayout->addWidget(mainWidget);

    auto *row = new QHBoxLayout(mainWidget);
    row->setSpacing(0);
    row->setContentsMargins(8, 0, 12, 0);

    auto *textLbl = new QLabel(QStringLiteral("TextLabel"), mainWidget);
    textLbl->setObjectName(QStringLiteral("ccbTextLbl"));
    row->addWidget(textLbl, 0, Qt::AlignVCenter);

    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    QLabel *arrowLbl = makeArrowLabel(mainWidget, QStringLiteral("ccbArrowLbl"));
    arrowLbl->setProperty(kStateProperty, QString());
    row->addWidget(arrowLbl, 0, Qt::AlignVCenter);
    setLabels(textLbl, arrowLbl);
}

void CommonComboBox::setCurrentIndex(int index, bool notify)
{
    setCurrentIndexImpl(index, notify);
}

void CommonComboBox::setCurrentText(const QString &text, bool notify)
{
    selectText(text, notify);
}

void CommonComboBox::setComboBoxActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    textLabel()->setProperty(kStateProperty, active ? QString() : QStringLiteral("inactive"));
    QStyleHelper::updateStyle(textLabel(), textLabel());
}

void CommonComboBox::showCurrentText()
{
    // The label's font comes from the style sheet, which applies on polish.
    QLabel *label = textLabel();
    label->ensurePolished();
    const QFontMetrics metrics(label->font());
    label->setText(metrics.elidedText(currentText(), Qt::ElideMiddle, width() - kWidthBesideText));
}

ComboBoxDropdownBase *CommonComboBox::createDropdown()
{
    return new CommonComboBoxDropdown(nullptr);
}

void CommonComboBox::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A list set before the layout gave the box its width must not keep the old elision.
    if (!currentText().isEmpty())
        showCurrentText();
}

void CommonComboBox::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_active)
        showDropdown();
    QWidget::mousePressEvent(event);
}
