/*
 * One menu row made of a check-mark column and a text label. The caller sets the text, the check
 * state and a piece of data, and a left-button release inside the row emits that data back
 * unchanged. The row also reports the width it needs, so that its container can size itself to the
 * widest text.
 */
#include "Base/UIKit/Menu/CommonMenuScrollActionItem.h"

#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

// Check-mark column, spacing and margins beside the text.
constexpr int kWidthBesideText = 52;

} // namespace

// A new row is checkable and its mark is not hidden, so the mark shows until setItemChecked(false)
// or setItemCheckable(false) is called.
CommonMenuScrollActionItem::CommonMenuScrollActionItem(QWidget *parent)
    : QWidget(parent)
{
    setUpForm();
}

void CommonMenuScrollActionItem::setUpForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CommonMenuScrollActionItem"));
    setWindowTitle(QStringLiteral("Form"));
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setStyleSheet(QStringLiteral("#cmsaiMainWidget{\nbackground-color: #1A1B1F;\n}\n"
                                 "#cmsaiMainWidget:hover{\nbackground-color: #9087F6;\n}\n\n"
                                 "#textLabel{\nfont-size: 13px;\nfont-weight: 400;\n"
                                 "line-height: 16px;\nbackground: transparent;\nborder: none;\n"
                                 "color: #FFFFFF;\n}"));

    auto *verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    // Carries the background and the hover colour. A plain QWidget paints a style sheet background
    // by itself, while a subclass such as this row would need its own paintEvent.
    m_mainWidget = new QWidget(this);
    m_mainWidget->setObjectName(QStringLiteral("cmsaiMainWidget"));
    verticalLayout->addWidget(m_mainWidget);

    auto *horizontalLayout = new QHBoxLayout(m_mainWidget);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(4);
    horizontalLayout->setContentsMargins(4, 0, 0, 0);

    m_frame = new QFrame(m_mainWidget);
    m_frame->setObjectName(QStringLiteral("frame"));
    // This fixed box, not the mark inside it, reserves the column. Hiding the mark therefore
    // leaves the text aligned with that of checked rows.
    m_frame->setFixedSize(20, 20);
    m_frame->setFrameShape(QFrame::NoFrame);
    m_frame->setFrameShadow(QFrame::Plain);
    auto *verticalLayout2 = new QVBoxLayout(m_frame);
    verticalLayout2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout2->setSpacing(0);
    verticalLayout2->setContentsMargins(0, 0, 0, 0);

    m_checkLabel = new QLabel(m_frame);
    m_checkLabel->setObjectName(QStringLiteral("checkLabel"));
    m_checkLabel->setFixedSize(20, 20);
    m_checkLabel->setStyleSheet(
        QStringLiteral("#checkLabel{\nborder:none;\nbackground: transparent;\n"
                       "image: url(:/res/Base/UIKit/Menu/menu_checked.svg);\n}"));
    verticalLayout2->addWidget(m_checkLabel);
    horizontalLayout->addWidget(m_frame, 0, Qt::AlignVCenter);

    m_textLabel = new QLabel(QStringLiteral("TextLabel"), m_mainWidget);
    m_textLabel->setObjectName(QStringLiteral("textLabel"));
    horizontalLayout->addWidget(m_textLabel, 0, Qt::AlignVCenter);
}

void CommonMenuScrollActionItem::setTextLabel(const QString &text)
{
    m_textLabel->setText(text);
    m_textLabel->adjustSize();
}

void CommonMenuScrollActionItem::setItemCheckable(bool checkable)
{
    m_itemCheckable = checkable;
    // Turning checkable back on does not bring the mark back; that takes a later
    // setItemChecked(true).
    if (!checkable)
        m_checkLabel->hide();
}

void CommonMenuScrollActionItem::setItemChecked(bool checked)
{
    // The request is dropped, not remembered, so make a row checkable before checking it.
    if (!m_itemCheckable)
        return;
    m_checkLabel->setVisible(checked);
}

void CommonMenuScrollActionItem::setItemData(const QVariant &itemData)
{
    m_itemData = itemData;
}

int CommonMenuScrollActionItem::getWidth() const
{
    // The label's font comes from the row's style sheet, which applies on polish.
    m_textLabel->ensurePolished();
    const QFontMetrics metrics(m_textLabel->font());
    // The left margin of 4, the 20-pixel column and the spacing of 4 use 28 of the 52, leaving 24
    // to the right of the text. A text 60 pixels wide gives 112.
    return metrics.boundingRect(m_textLabel->text()).width() + kWidthBesideText;
}

void CommonMenuScrollActionItem::mouseReleaseEvent(QMouseEvent *event)
{
    // The widget that got the press also gets the release, even outside its bounds, so the
    // position check lets the user cancel by dragging off the row. The labels ignore mouse events,
    // which is how a click on the text arrives here.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit itemClicked(m_itemData);
}
