#include "Base/UIKit/ComboBox/CommonComboBoxDropdownItem.h"

#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "Base/UIKit/ComboBox/internal/ComboBoxDropdownRowForm.h"

CommonComboBoxDropdownItem::CommonComboBoxDropdownItem(QWidget *parent)
    : QWidget(parent)
{
    setUpForm();
    setFixedHeight(kComboBoxDropdownRowHeight);
}

void CommonComboBoxDropdownItem::setUpForm()
{
    QHBoxLayout *row = setUpComboBoxDropdownRow(this);
    QWidget *mainWidget = row->parentWidget();

    m_frame = new QFrame(mainWidget);
    m_frame->setObjectName(QStringLiteral("frame"));
    m_frame->setFixedSize(20, 20);
    auto *frameLayout = new QVBoxLayout(m_frame);
    frameLayout->setSpacing(0);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    m_indicatorLabel = new QLabel(m_frame);
    m_indicatorLabel->setObjectName(QStringLiteral("indicatorLabel"));
    m_indicatorLabel->setFixedSize(20, 20);
    m_indicatorLabel->setAlignment(Qt::AlignCenter);
    frameLayout->addWidget(m_indicatorLabel);
    row->addWidget(m_frame, 0, Qt::AlignVCenter);

    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    m_textLabel = new QLabel(QStringLiteral("TextLabel"), mainWidget);
    m_textLabel->setObjectName(QStringLiteral("textLabel"));
    m_textLabel->setAlignment(Qt::AlignCenter);
    row->addWidget(m_textLabel, 0, Qt::AlignVCenter);

    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    m_frame2 = new QFrame(mainWidget);
    m_frame2->setObjectName(QStringLiteral("frame_2"));
    m_frame2->setFixedSize(20, 20);
    row->addWidget(m_frame2, 0, Qt::AlignVCenter);
}

void CommonComboBoxDropdownItem::setItemCheck(bool checked)
{
    // Both frames, so that the text stays centred either way.
    m_frame->setVisible(checked);
    m_frame2->setVisible(checked);
    m_checked = checked;
}

void CommonComboBoxDropdownItem::setTextLabel(int index, const QString &text)
{
    m_index = index;
    const int available = width() - (m_checked ? 2 * m_frame->width() : 0);
    // The label's font comes from the row's style sheet, which applies on polish.
    m_textLabel->ensurePolished();
    const QFontMetrics metrics(m_textLabel->font());
    m_textLabel->setText(metrics.elidedText(text, Qt::ElideMiddle, available));
}

void CommonComboBoxDropdownItem::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit itemClicked(m_index);
    QWidget::mouseReleaseEvent(event);
}
