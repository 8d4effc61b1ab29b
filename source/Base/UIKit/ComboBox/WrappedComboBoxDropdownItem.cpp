#include "Base/UIKit/ComboBox/WrappedComboBoxDropdownItem.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

#include "Base/UIKit/ComboBox/internal/ComboBoxDropdownRowForm.h"

WrappedComboBoxDropdownItem::WrappedComboBoxDropdownItem(QWidget *parent)
    : QWidget(parent)
{
    setUpForm();
    setFixedHeight(kComboBoxDropdownRowHeight);
}

void WrappedComboBoxDropdownItem::setUpForm()
{
    QHBoxLayout *row = setUpComboBoxDropdownRow(this);
    QWidget *mainWidget = row->parentWidget();

    auto *frame = new QFrame(mainWidget);
    frame->setObjectName(QStringLiteral("frame"));
    auto *frameLayout = new QHBoxLayout(frame);
    frameLayout->setSpacing(0);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    m_indicatorLabel = new QLabel(frame);
    m_indicatorLabel->setObjectName(QStringLiteral("indicatorLabel"));
    m_indicatorLabel->setFixedSize(20, 20);
    m_indicatorLabel->setAlignment(Qt::AlignCenter);
    frameLayout->addWidget(m_indicatorLabel, 0, Qt::AlignVCenter);
    frameLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->addWidget(frame, 1);

    m_textLabel = new QLabel(QStringLiteral("TextLabel"), mainWidget);
    m_textLabel->setObjectName(QStringLiteral("textLabel"));
    m_textLabel->setAlignment(Qt::AlignCenter);
    row->addWidget(m_textLabel, 2, Qt::AlignVCenter);

    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->setStretch(2, 1);
}

void WrappedComboBoxDropdownItem::setItemCheck(bool checked)
{
    m_indicatorLabel->setVisible(checked);
}

void WrappedComboBoxDropdownItem::setTextLabel(int index, const QString &text)
{
    m_index = index;
    m_textLabel->setText(text);
}

void WrappedComboBoxDropdownItem::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit itemClicked(m_index);
    QWidget::mouseReleaseEvent(event);
}
