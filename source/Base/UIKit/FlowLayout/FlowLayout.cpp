/*
 * Arranges layout items in wrapping rows, using one routine for both measuring and placing.
 * heightForWidth runs doLayout as a dry run and setGeometry runs it for real, so the reported
 * height and the final rows follow the same arithmetic. Each pass starts a fresh FlowLayoutPen,
 * and a spacing left negative at construction is looked up again through FlowLayoutGeometry.
 */
#include "Base/UIKit/FlowLayout/FlowLayout.h"

#include <QWidget>

#include "Base/UIKit/FlowLayout/internal/FlowLayoutGeometry.h"
#include "Base/UIKit/FlowLayout/internal/FlowLayoutPen.h"

FlowLayout::FlowLayout(QWidget *parent, int margin, int hSpacing, int vSpacing)
    : QLayout(parent)
    , m_hSpace(hSpacing)
    , m_vSpace(vSpacing)
{
    setContentsMargins(margin, margin, margin, margin);
}

FlowLayout::FlowLayout(int margin, int hSpacing, int vSpacing)
    : m_hSpace(hSpacing)
    , m_vSpace(vSpacing)
{
    setContentsMargins(margin, margin, margin, margin);
}

FlowLayout::~FlowLayout()
{
    // QLayout leaves its items to the subclass, so they are deleted here; takeAt unlinks each one
    // and returns null on the empty list, which ends the loop.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem *item)
{
    m_itemList.append(item);
}

int FlowLayout::count() const
{
    return int(m_itemList.size());
}

QLayoutItem *FlowLayout::itemAt(int index) const
{
    return index >= 0 && index < m_itemList.size() ? m_itemList.at(index) : nullptr;
}

QLayoutItem *FlowLayout::takeAt(int index)
{
    return index >= 0 && index < m_itemList.size() ? m_itemList.takeAt(index) : nullptr;
}

int FlowLayout::horizontalSpacing() const
{
    return m_hSpace >= 0 ? m_hSpace : smartSpacing(QStyle::PM_LayoutHorizontalSpacing);
}

int FlowLayout::verticalSpacing() const
{
    return m_vSpace >= 0 ? m_vSpace : smartSpacing(QStyle::PM_LayoutVerticalSpacing);
}

Qt::Orientations FlowLayout::expandingDirections() const
{
    return {};
}

bool FlowLayout::hasHeightForWidth() const
{
    return true;
}

int FlowLayout::heightForWidth(int width) const
{
    // The rectangle's height of 0 plays no part: the pen takes only its left, top and right edges
    // into account.
    return doLayout(QRect(0, 0, width, 0), true);
}

void FlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    doLayout(rect, false);
}

QSize FlowLayout::sizeHint() const
{
    return minimumSize();
}

QSize FlowLayout::minimumSize() const
{
    return FlowLayoutGeometry::minimumSize(this, m_itemList);
}

int FlowLayout::doLayout(const QRect &rect, bool testOnly) const
{
    FlowLayoutPen pen(this, rect);
    // With a width of 100, no margins, gaps of 10 and three 40x20 items, the first two land at x 0
    // and 50; the third would start at 100, so it goes to (0, 30) and the height is 50.
    for (QLayoutItem *item : m_itemList) {
        const int spaceX
            = FlowLayoutGeometry::itemSpacing(item, horizontalSpacing(), Qt::Horizontal);
        const int spaceY = FlowLayoutGeometry::itemSpacing(item, verticalSpacing(), Qt::Vertical);
        const QSize hint = item->sizeHint();
        // The gap above a new line is that of the item that wraps, not of the items above it.
        if (pen.overflows(hint.width()))
            pen.newLine(spaceY);
        const QRect geometry = pen.place(hint, spaceX);
        if (!testOnly)
            item->setGeometry(geometry);
    }
    return pen.height();
}

int FlowLayout::smartSpacing(QStyle::PixelMetric pm) const
{
    return FlowLayoutGeometry::smartSpacing(this, pm);
}
