/*
 * Lays items out in lines and, while collapsed, stops at the line limit and leaves the rest
 * hidden. tryLayout is the one place that decides positions: heightForWidth takes only the height
 * from it, and setGeometry applies the rectangles and shows or hides the widgets. m_itemList owns
 * the items in insertion order, while m_sortedList is a second view of the same pointers, filled
 * only while sort weights count and rebuilt whenever items or weights change. The expand button
 * has an item of its own outside both lists, and its toggled signal drives setCollapsed.
 */
#include "Base/UIKit/FlowLayout/CollapsibleFlowLayout.h"

#include <QAbstractButton>
#include <QDynamicPropertyChangeEvent>
#include <QWidget>

#include <algorithm>

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/UIKit/FlowLayout/internal/FlowLayoutGeometry.h"
#include "Base/UIKit/FlowLayout/internal/FlowLayoutPen.h"

namespace {

constexpr char kSortWeightProperty[] = "cflayout_sort_weight";

// A widget without the property and an item without a widget both weigh 0, so negative weights go
// behind them.
int sortWeight(const QLayoutItem *item)
{
    const QWidget *widget = item->widget();
    return widget ? widget->property(kSortWeightProperty).toInt() : 0;
}

// Without this a hidden widget's layout item reports a size of zero, and tryLayout could not tell
// how much room a left-out widget needs to come back.
void retainSizeWhenHidden(QWidget *widget)
{
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
}

} // namespace

CollapsibleFlowLayout::CollapsibleFlowLayout(
    QAbstractButton *expandButton, int lineCountLimit, QWidget *parent)
    : QLayout(parent)
    , m_lineCountLimit(lineCountLimit)
{
    A_ASSERT(expandButton);
    if (expandButton)
        A_ASSERT(expandButton->isCheckable());
    A_ASSERT(lineCountLimit > 0);
    setExpandButton(expandButton);
}

CollapsibleFlowLayout::~CollapsibleFlowLayout()
{
    // Deleting the items leaves their widgets alive, as those belong to their parent. The button's
    // item is not reached by takeAt and is deleted separately.
    while (QLayoutItem *item = takeAt(0))
        delete item;
    delete m_expandButtonItem;
    m_expandButtonItem = nullptr;
}

void CollapsibleFlowLayout::setExpandButton(QAbstractButton *button)
{
    if (m_expandButton) {
        // Cuts the old button's toggled and destroyed connections, so it can no longer collapse
        // this layout or clear the pointer to its successor.
        disconnect(m_expandButton, nullptr, this, nullptr);
        removeExpandButtonFromLayout();
    }
    m_expandButton = button;
    if (m_expandButton) {
        connect(m_expandButton, &QObject::destroyed, this,
            &CollapsibleFlowLayout::onExpandButtonDestroyed);
        // Only later toggles are followed; the checked state the button has now is not read.
        connect(m_expandButton, &QAbstractButton::toggled, this,
            [this](bool checked) { setCollapsed(!checked); });
    }
    addExpandButtonToLayout();
    if (m_expandButton)
        retainSizeWhenHidden(m_expandButton);
}

void CollapsibleFlowLayout::setCollapsed(bool newCollapsed)
{
    if (newCollapsed == m_collapsed)
        return;
    m_collapsed = newCollapsed;
    invalidate();
    emit collapsedChanged();
}

// A limit of zero or less acts like 1, because tryLayout counts lines from 1.
void CollapsibleFlowLayout::setLineCountLimit(int limit)
{
    m_lineCountLimit = limit;
    invalidate();
}

void CollapsibleFlowLayout::setHSpace(int space)
{
    m_hSpace = space;
    invalidate();
}

void CollapsibleFlowLayout::setVSpace(int space)
{
    m_vSpace = space;
    invalidate();
}

void CollapsibleFlowLayout::setConsiderSortWeight(bool consider)
{
    m_considerSortWeight = consider;
    updateSortedList();
    invalidate();
}

void CollapsibleFlowLayout::addItem(QLayoutItem *item)
{
    m_itemList.append(item);
    if (QWidget *widget = item->widget()) {
        retainSizeWhenHidden(widget);
        // The filter lets the layout notice when the widget's sort weight changes.
        widget->installEventFilter(this);
    }
    // Also for items without a widget, so that sorting never leaves an item out.
    updateSortedList();
}

int CollapsibleFlowLayout::count() const
{
    return int(m_itemList.size());
}

QLayoutItem *CollapsibleFlowLayout::itemAt(int index) const
{
    return index >= 0 && index < m_itemList.size() ? m_itemList.at(index) : nullptr;
}

// Ownership of the item passes to the caller.
QLayoutItem *CollapsibleFlowLayout::takeAt(int index)
{
    if (index < 0 || index >= m_itemList.size())
        return nullptr;
    QLayoutItem *item = m_itemList.takeAt(index);
    if (QWidget *widget = item->widget())
        widget->removeEventFilter(this);
    // The sorted view must drop the pointer too, or tryLayout would go on using an item the caller
    // may have deleted.
    if (m_considerSortWeight)
        updateSortedList();
    return item;
}

Qt::Orientations CollapsibleFlowLayout::expandingDirections() const
{
    return {};
}

bool CollapsibleFlowLayout::hasHeightForWidth() const
{
    return true;
}

int CollapsibleFlowLayout::heightForWidth(int width) const
{
    return tryLayout(QRect(0, 0, width, 0)).height;
}

void CollapsibleFlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    const LayoutAttempt attempt = tryLayout(rect);
    for (QLayoutItem *item : m_itemList) {
        // A left-out item has no entry, so value() gives a null rectangle and its widget is
        // hidden. This pass decides visibility: a widget hidden elsewhere is shown again if it has
        // a place.
        const QRect geometry = attempt.geometries.value(item);
        QWidget *widget = item->widget();
        if (geometry.isNull()) {
            if (widget)
                widget->hide();
        } else {
            if (widget)
                widget->show();
            item->setGeometry(geometry);
        }
    }
    if (m_expandButton && m_expandButtonItem) {
        // A layout set on its widget after construction does not carry the button along
        // (it is no item); shown without a parent it would open as a window of its own.
        if (!m_expandButton->parentWidget() && parentWidget())
            m_expandButton->setParent(parentWidget());
        if (attempt.expandButtonGeometry.isNull()) {
            m_expandButton->hide();
        } else {
            m_expandButton->show();
            m_expandButtonItem->setGeometry(attempt.expandButtonGeometry);
        }
    }
}

QSize CollapsibleFlowLayout::sizeHint() const
{
    return minimumSize();
}

QSize CollapsibleFlowLayout::minimumSize() const
{
    return FlowLayoutGeometry::minimumSize(this, m_itemList);
}

void CollapsibleFlowLayout::addExpandButtonToLayout()
{
    A_ASSERT(m_expandButton);
    if (!m_expandButton)
        return;
    // Makes the button a child of the layout's widget. As it never enters m_itemList, count and
    // itemAt do not report it.
    addChildWidget(m_expandButton);
    delete m_expandButtonItem;
    m_expandButtonItem = new QWidgetItem(m_expandButton);
}

// Drops only the wrapping item. The button itself lives on, and setGeometry no longer places,
// shows or hides it.
void CollapsibleFlowLayout::removeExpandButtonFromLayout()
{
    A_ASSERT(m_expandButton);
    delete m_expandButtonItem;
    m_expandButtonItem = nullptr;
    invalidate();
}

bool CollapsibleFlowLayout::eventFilter(QObject *watched, QEvent *event)
{
    if (m_considerSortWeight && event->type() == QEvent::DynamicPropertyChange
        && static_cast<QDynamicPropertyChangeEvent *>(event)->propertyName()
            == kSortWeightProperty) {
        updateSortedList();
        invalidate();
    }
    // The event is passed on, so the widget still receives its property change.
    return QLayout::eventFilter(watched, event);
}

// An example without spacing, collapsed to one line: in a width of 100 with a 20 px button, three
// 30 px items end at 30, 60 and 90. The second fits, as 60 + 20 is 80; the third does not, as 90 +
// 20 is 110, so it is left out and the button goes at 60.
CollapsibleFlowLayout::LayoutAttempt CollapsibleFlowLayout::tryLayout(const QRect &rect) const
{
    LayoutAttempt attempt;
    FlowLayoutPen pen(this, rect);
    int line = 1;

    if (m_considerSortWeight && m_sortedList.isEmpty() && !m_itemList.isEmpty())
        A_ASSERT(!m_sortedList.isEmpty());
    const QList<QLayoutItem *> &items = m_considerSortWeight ? m_sortedList : m_itemList;
    const int buttonWidth = m_expandButtonItem ? m_expandButtonItem->sizeHint().width() : 0;

    bool stopped = false;
    for (QLayoutItem *item : items) {
        const int spaceX
            = FlowLayoutGeometry::itemSpacing(item, horizontalSpacing(), Qt::Horizontal);
        const int spaceY = FlowLayoutGeometry::itemSpacing(item, verticalSpacing(), Qt::Vertical);
        const QSize hint = item->sizeHint();
        if (m_collapsed && line >= m_lineCountLimit) {
            // The last allowed line keeps room for the button; the first item always goes in.
            if (pen.overflows(hint.width() + buttonWidth)) {
                // Ends the pass instead of skipping the item, so a narrower item further on cannot
                // jump ahead of it.
                stopped = true;
                break;
            }
        } else if (pen.overflows(hint.width())) {
            // An item that opens the last allowed line is placed without the check for button
            // room; that check starts with the item after it.
            pen.newLine(spaceY);
            ++line;
        }
        attempt.geometries.insert(item, pen.place(hint, spaceX));
    }

    // Expanded, the button is given a place even if everything fits, so the user can collapse
    // again. Collapsed, it appears only when something was left out.
    if (m_expandButtonItem && (!m_collapsed || stopped))
        attempt.expandButtonGeometry = pen.place(m_expandButtonItem->sizeHint(), 0);
    attempt.height = pen.height();
    return attempt;
}

void CollapsibleFlowLayout::updateSortedList()
{
    if (!m_considerSortWeight) {
        m_sortedList.clear();
        return;
    }
    // Sorting a copy keeps the indexes of itemAt and takeAt in insertion order. The sort is
    // stable: weights 0, 5, 0 put the second item first and keep the other two in order.
    m_sortedList = m_itemList;
    std::stable_sort(m_sortedList.begin(), m_sortedList.end(),
        [](const QLayoutItem *a, const QLayoutItem *b) { return sortWeight(a) > sortWeight(b); });
}

int CollapsibleFlowLayout::horizontalSpacing() const
{
    // Zero is a real spacing; only a negative value, such as the initial -1, asks the style.
    return m_hSpace >= 0
        ? m_hSpace
        : FlowLayoutGeometry::smartSpacing(this, QStyle::PM_LayoutHorizontalSpacing);
}

int CollapsibleFlowLayout::verticalSpacing() const
{
    return m_vSpace >= 0 ? m_vSpace
                         : FlowLayoutGeometry::smartSpacing(this, QStyle::PM_LayoutVerticalSpacing);
}

void CollapsibleFlowLayout::onExpandButtonDestroyed()
{
    // The pointer is cleared last because the removal asserts that it is set. The button is
    // already being destroyed here, so nothing may be called on it.
    removeExpandButtonFromLayout();
    m_expandButton = nullptr;
}
