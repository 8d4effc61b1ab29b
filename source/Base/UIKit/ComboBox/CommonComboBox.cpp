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
// The popup leaves 3 pixels between the combo box's last row of pixels and itself.
constexpr int kDropdownOffsetY = 4;
const char *const kStateProperty = "st";

} // namespace

CommonComboBox::CommonComboBox(QWidget *parent)
    : QWidget(parent)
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

    m_textLbl = new QLabel(QStringLiteral("TextLabel"), mainWidget);
    m_textLbl->setObjectName(QStringLiteral("ccbTextLbl"));
    row->addWidget(m_textLbl, 0, Qt::AlignVCenter);

    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    m_arrowLbl = new QLabel(mainWidget);
    m_arrowLbl->setObjectName(QStringLiteral("ccbArrowLbl"));
    m_arrowLbl->setFixedSize(8, 8);
    m_arrowLbl->setAlignment(Qt::AlignCenter);
    m_arrowLbl->setProperty(kStateProperty, QString());
    row->addWidget(m_arrowLbl, 0, Qt::AlignVCenter);
}

void CommonComboBox::setStrList(const QList<QString> &list, int index)
{
    m_strList = list;
    if (index < 0 || index >= m_strList.size())
        index = 0;
    setCurrentIndexImpl(index, false);
}

void CommonComboBox::setCurrentIndex(int index, bool notify)
{
    setCurrentIndexImpl(index, notify);
}

void CommonComboBox::setCurrentText(const QString &text, bool notify)
{
    if (m_strList.isEmpty())
        setCurrentIndexImpl(0, true);
    const int index = m_strList.indexOf(text);
    if (index >= 0)
        setCurrentIndexImpl(index, notify);
}

int CommonComboBox::currentIndex() const
{
    return m_strList.indexOf(m_currentText);
}

void CommonComboBox::setComboBoxActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    m_textLbl->setProperty(kStateProperty, active ? QString() : QStringLiteral("inactive"));
    QStyleHelper::updateStyle(m_textLbl, m_textLbl);
}

void CommonComboBox::setCurrentIndexImpl(int index, bool notify)
{
    if (m_strList.isEmpty()) {
        m_currentText.clear();
        m_textLbl->setText(m_currentText);
    }
    if (index < 0 || index >= m_strList.size())
        return;
    if (m_strList.at(index) == m_currentText)
        return;
    m_currentText = m_strList.at(index);
    showCurrentText();
    if (notify)
        emit currentChanged(index, m_currentText);
}

void CommonComboBox::showCurrentText()
{
    // The label's font comes from the style sheet, which applies on polish.
    m_textLbl->ensurePolished();
    const QFontMetrics metrics(m_textLbl->font());
    m_textLbl->setText(
        metrics.elidedText(m_currentText, Qt::ElideMiddle, width() - kWidthBesideText));
}

void CommonComboBox::updateDownArrowStyle(bool active)
{
    m_arrowLbl->setProperty(kStateProperty, active ? QStringLiteral("active") : QString());
    QStyleHelper::updateStyle(m_arrowLbl, m_arrowLbl);
}

void CommonComboBox::showDropdown()
{
    if (m_strList.isEmpty())
        return;
    auto *dropdown = new CommonComboBoxDropdown(nullptr);
    // The width first: the rows take it.
    dropdown->setFixedWidth(width());
    dropdown->setNoReplayWidget(this);
    dropdown->setStrList(m_strList, m_currentText);
    connect(dropdown, &CommonComboBoxDropdown::itemSelected, this,
        [this](int index) { setCurrentIndexImpl(index, true); });
    connect(dropdown, &QObject::destroyed, this, [this] { updateDownArrowStyle(false); });
    dropdown->move(mapToGlobal(QPoint(0, height() - 1)) + QPoint(0, kDropdownOffsetY));
    updateDownArrowStyle(true);
    dropdown->show();
}

void CommonComboBox::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A list set before the layout gave the box its width must not keep the old elision.
    if (!m_currentText.isEmpty())
        showCurrentText();
}

void CommonComboBox::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_active)
        showDropdown();
    QWidget::mousePressEvent(event);
}
