#include "Base/UIKit/ComboBox/WrappedComboBox.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QStyle>
#include <QVBoxLayout>

#include "Base/Core/QStyle/QStyleHelper.h"
#include "Base/UIKit/ComboBox/WrappedComboBoxDropdown.h"

namespace {

// The popup leaves 3 pixels between the combo box's last row of pixels and itself.
constexpr int kDropdownOffsetY = 4;
const char *const kStateProperty = "style";

} // namespace

WrappedComboBox::WrappedComboBox(QWidget *parent)
    : QWidget(parent)
{
    setUpForm();
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    m_textLbl->setText(QString());
}

void WrappedComboBox::setUpForm()
{
    resize(370, 58);
    setStyleSheet(QStringLiteral("QFrame{\nborder:none;\n}"));

    auto *verticalLayout = new QVBoxLayout(this);
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    auto *comboWidget = new QWidget(this);
    comboWidget->setObjectName(QStringLiteral("wcbComboWidget"));
    comboWidget->setStyleSheet(QStringLiteral(
        "#wcbComboWidget{border-radius: 2px;border: 1px solid #343740;background: #292C32;}"));
    verticalLayout->addWidget(comboWidget);

    auto *row = new QHBoxLayout(comboWidget);
    row->setSpacing(14);
    row->setContentsMargins(14, 0, 0, 0);

    m_titleLbl = new QLabel(QStringLiteral("title"), comboWidget);
    m_titleLbl->setObjectName(QStringLiteral("wcbTitleLbl"));
    m_titleLbl->setMinimumWidth(60);
    m_titleLbl->setStyleSheet(QStringLiteral(
        "#wcbTitleLbl{color: #696B6F;text-align: center;font-size: 13px;font-style: normal;"
        "font-weight: 400;line-height: normal;}"));
    row->addWidget(m_titleLbl, 0, Qt::AlignVCenter);

    m_comboFrame = new QFrame(comboWidget);
    m_comboFrame->setObjectName(QStringLiteral("wcbComboFrame"));
    m_comboFrame->setFrameShape(QFrame::StyledPanel);
    m_comboFrame->setFrameShadow(QFrame::Raised);
    row->addWidget(m_comboFrame);

    // The style's spacing and right margin, no other margins.
    auto *frameRow = new QHBoxLayout(m_comboFrame);
    frameRow->setContentsMargins(
        0, 0, m_comboFrame->style()->pixelMetric(QStyle::PM_LayoutRightMargin), 0);

    m_textLbl = new QLabel(QStringLiteral("TextLabel"), m_comboFrame);
    m_textLbl->setObjectName(QStringLiteral("wcbTextLbl"));
    m_textLbl->setStyleSheet(QStringLiteral(
        "#wcbTextLbl{color: #FFFFFF;font-weight: 400;font-size: 13px;line-height: 16px;}"));
    frameRow->addWidget(m_textLbl, 0, Qt::AlignVCenter);

    frameRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    m_arrowLbl = new QLabel(m_comboFrame);
    m_arrowLbl->setObjectName(QStringLiteral("wcbArrowLbl"));
    m_arrowLbl->setFixedSize(8, 8);
    m_arrowLbl->setAlignment(Qt::AlignCenter);
    m_arrowLbl->setStyleSheet(QStringLiteral(
        "#wcbArrowLbl{border: none;background: transparent;"
        "image: url(:/res/Base/UIKit/Common/Combobox/common_combobox_downarrow_gray.svg);}"
        "#wcbArrowLbl[style=\"active\"]{border: none;background: transparent;"
        "image: url(:/res/Base/UIKit/Common/Combobox/common_combobox_downarrow_white.svg);}"));
    frameRow->addWidget(m_arrowLbl, 0, Qt::AlignVCenter);
}

void WrappedComboBox::setStrList(const QList<QString> &list, int index)
{
    m_strList = list;
    if (index < 0 || index >= m_strList.size())
        index = 0;
    setCurrentIndexImpl(index, false);
}

void WrappedComboBox::setCurrentIndex(int index)
{
    setCurrentIndexImpl(index, true);
}

void WrappedComboBox::setCurrentText(const QString &text)
{
    if (m_strList.isEmpty())
        setCurrentIndexImpl(0, true);
    const int index = m_strList.indexOf(text);
    if (index >= 0)
        setCurrentIndexImpl(index, true);
}

int WrappedComboBox::currentIndex() const
{
    return m_strList.indexOf(m_currentText);
}

void WrappedComboBox::setTitle(const QString &title)
{
    m_title = title;
    m_titleLbl->setText(title);
    m_titleLbl->resize(m_titleLbl->sizeHint());
    m_comboFrame->resize(m_comboFrame->sizeHint());
    emit titleChanged();
}

void WrappedComboBox::setCurrentIndexImpl(int index, bool notify)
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
    m_textLbl->setText(m_currentText);
    m_textLbl->resize(m_textLbl->sizeHint());
    m_comboFrame->resize(m_comboFrame->sizeHint());
    if (notify)
        emit currentChanged(index, m_currentText);
}

void WrappedComboBox::updateDownArrowStyle(bool active)
{
    m_arrowLbl->setProperty(kStateProperty, active ? QStringLiteral("active") : QString());
    QStyleHelper::updateStyle(m_arrowLbl, m_arrowLbl);
}

void WrappedComboBox::showDropdown()
{
    if (m_strList.isEmpty())
        return;
    auto *dropdown = new WrappedComboBoxDropdown(nullptr);
    dropdown->setFixedWidth(width());
    dropdown->setNoReplayWidget(this);
    dropdown->setStrList(m_strList, m_currentText);
    connect(dropdown, &WrappedComboBoxDropdown::itemSelected, this,
        [this](int index) { setCurrentIndexImpl(index, true); });
    connect(dropdown, &QObject::destroyed, this, [this] { updateDownArrowStyle(false); });
    dropdown->move(mapToGlobal(QPoint(0, height() - 1)) + QPoint(0, kDropdownOffsetY));
    updateDownArrowStyle(true);
    dropdown->show();
}

void WrappedComboBox::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        showDropdown();
    QWidget::mousePressEvent(event);
}
