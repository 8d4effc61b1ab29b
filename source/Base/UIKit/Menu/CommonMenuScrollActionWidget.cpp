#include "Base/UIKit/Menu/CommonMenuScrollActionWidget.h"

#include <QCoreApplication>
#include <QFrame>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "Base/UIKit/Menu/CommonMenuScrollActionItem.h"
#include "Base/UIKit/Scroll/ScrollAreaVScrollBar.h"

namespace {

constexpr int kRowHeight = 28;
constexpr int kMaxVisibleRows = 5;
constexpr int kPlaceDelayMs = 3;
constexpr int kBarWidth = 8;
constexpr int kBarRightGap = 3;

} // namespace

CommonMenuScrollActionWidget::CommonMenuScrollActionWidget(QWidget *parent)
    : QWidget(parent)
{
    setUpForm();

    m_vScrollBar = new ScrollAreaVScrollBar(this);
    QScrollBar *native = m_scrollArea->verticalScrollBar();
    connect(native, &QScrollBar::valueChanged, this,
        &CommonMenuScrollActionWidget::schedulePlaceVScrollBar);
    connect(m_vScrollBar, &ScrollAreaVScrollBar::valueChanged, native, &QScrollBar::setValue);
    schedulePlaceVScrollBar();
}

void CommonMenuScrollActionWidget::setUpForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CommonMenuScrollActionWidget"));
    setWindowTitle(QStringLiteral("Form"));
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setStyleSheet(QStringLiteral("#cmsawMainWidget{\nborder-radius: 2px;\n}\n"
                                 "#scrollAreaWidgetContents{\nbackground-color: #1A1B1F;\n}"));

    auto *verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    auto *mainWidget = new QWidget(this);
    mainWidget->setObjectName(QStringLiteral("cmsawMainWidget"));
    verticalLayout->addWidget(mainWidget);

    auto *verticalLayout2 = new QVBoxLayout(mainWidget);
    verticalLayout2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout2->setSpacing(0);
    verticalLayout2->setContentsMargins(0, 0, 0, 0);

    m_scrollArea = new QScrollArea(mainWidget);
    m_scrollArea->setObjectName(QStringLiteral("scrollArea"));
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setFrameShadow(QFrame::Plain);
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalLayout2->addWidget(m_scrollArea);

    m_contents = new QWidget();
    m_contents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    m_contentsLayout = new QVBoxLayout(m_contents);
    m_contentsLayout->setObjectName(QStringLiteral("verticalLayout_3"));
    m_contentsLayout->setSpacing(0);
    m_contentsLayout->setContentsMargins(0, 0, 0, 0);
    m_scrollArea->setWidget(m_contents);
}

CommonMenuScrollActionItem *CommonMenuScrollActionWidget::addItem(const QString &text, bool checked)
{
    auto *item = new CommonMenuScrollActionItem(m_contents);
    connect(item, &CommonMenuScrollActionItem::itemClicked, this,
        &CommonMenuScrollActionWidget::clickAction);
    item->setTextLabel(text);
    item->setItemChecked(checked);
    item->setFixedHeight(kRowHeight);
    m_contentsLayout->addWidget(item);
    m_maxItemWidth = std::max(m_maxItemWidth, item->getWidth());
    return item;
}

void CommonMenuScrollActionWidget::addLine()
{
    auto *line = new QFrame(m_contents);
    line->setMinimumSize(0, 1);
    line->setMaximumSize(QWIDGETSIZE_MAX, 1);
    line->setFrameShadow(QFrame::Plain);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: #343740;"));
    m_contentsLayout->addWidget(line);
}

QList<CommonMenuScrollActionItem *> CommonMenuScrollActionWidget::getItems() const
{
    QList<CommonMenuScrollActionItem *> items;
    for (int i = 0; i < m_contentsLayout->count(); ++i) {
        if (auto *item
            = qobject_cast<CommonMenuScrollActionItem *>(m_contentsLayout->itemAt(i)->widget()))
            items.append(item);
    }
    return items;
}

QSize CommonMenuScrollActionWidget::sizeHint() const
{
    int rows = 0;
    int lines = 0;
    for (int i = 0; i < m_contentsLayout->count(); ++i) {
        if (qobject_cast<CommonMenuScrollActionItem *>(m_contentsLayout->itemAt(i)->widget()))
            ++rows;
        else
            ++lines;
    }
    // Every separator counts, wherever it lies; rows beyond five scroll.
    return QSize(m_maxItemWidth, lines + kRowHeight * std::min(rows, kMaxVisibleRows));
}

void CommonMenuScrollActionWidget::updateVScrollBar(bool processEvents)
{
    if (processEvents)
        QCoreApplication::processEvents();
    schedulePlaceVScrollBar();
}

void CommonMenuScrollActionWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    schedulePlaceVScrollBar();
}

void CommonMenuScrollActionWidget::schedulePlaceVScrollBar()
{
    // Bound to the list: no placement after the list is gone.
    QTimer::singleShot(kPlaceDelayMs, this, &CommonMenuScrollActionWidget::placeVScrollBar);
}

void CommonMenuScrollActionWidget::placeVScrollBar()
{
    const int top = m_scrollArea->mapTo(this, QPoint(0, 0)).y();
    m_vScrollBar->setGeometry(
        width() - kBarWidth - kBarRightGap, top, kBarWidth, m_scrollArea->height());
    m_vScrollBar->raise();
    m_vScrollBar->syncFromQScrollBar(m_scrollArea->verticalScrollBar());
}
