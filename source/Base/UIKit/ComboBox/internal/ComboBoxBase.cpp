#include "Base/UIKit/ComboBox/internal/ComboBoxBase.h"

#include <QLabel>

#include "Base/Core/QStyle/QStyleHelper.h"
#include "Base/UIKit/ComboBox/internal/ComboBoxDropdownBase.h"

namespace {

// The popup leaves 3 pixels between the combo box's last row of pixels and itself.
constexpr int kDropdownOffsetY = 4;

} // namespace

ComboBoxBase::ComboBoxBase(QWidget *parent, const char *arrowStateProperty)
    : QWidget(parent)
    , m_arrowStateProperty(arrowStateProperty)
{ }

void ComboBoxBase::setLabels(QLabel *textLabel, QLabel *arrowLabel)
{
    m_textLbl = textLabel;
    m_arrowLbl = arrowLabel;
}

QLabel *ComboBoxBase::makeArrowLabel(QWidget *parent, const QString &objectName)
{
    auto *label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setFixedSize(8, 8);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

void ComboBoxBase::setStrList(const QList<QString> &list, int index)
{
    m_strList = list;
    if (index < 0 || index >= m_strList.size())
        index = 0;
    setCurrentIndexImpl(index, false);
}

int ComboBoxBase::currentIndex() const
{
    return m_strList.indexOf(m_currentText);
}

void ComboBoxBase::selectText(const QString &text, bool notify)
{
    if (m_strList.isEmpty())
        setCurrentIndexImpl(0, true);
    const int index = m_strList.indexOf(text);
    if (index >= 0)
        setCurrentIndexImpl(index, notify);
}

void ComboBoxBase::setCurrentIndexImpl(int index, bool notify)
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

void ComboBoxBase::updateDownArrowStyle(bool active)
{
    m_arrowLbl->setProperty(m_arrowStateProperty, active ? QStringLiteral("active") : QString());
    QStyleHelper::updateStyle(m_arrowLbl, m_arrowLbl);
}

void ComboBoxBase::showDropdown()
{
    if (m_strList.isEmpty())
        return;
    ComboBoxDropdownBase *dropdown = createDropdown();
    // The width first: rows that take the popup's width are made by setStrList.
    dropdown->setFixedWidth(width());
    dropdown->setNoReplayWidget(this);
    dropdown->setStrList(m_strList, m_currentText);
    connect(dropdown, &ComboBoxDropdownBase::itemSelected, this,
        [this](int index) { setCurrentIndexImpl(index, true); });
    connect(dropdown, &QObject::destroyed, this, [this] { updateDownArrowStyle(false); });
    dropdown->move(mapToGlobal(QPoint(0, height() - 1)) + QPoint(0, kDropdownOffsetY));
    updateDownArrowStyle(true);
    dropdown->show();
}
