/*
 * Works out the gaps and the smallest size of a flow layout from its parent, its items and their
 * styles. A negative gap means undecided: smartSpacing may return one, and itemSpacing then lets
 * the style of the item's widget choose.
 */
#include "Base/UIKit/FlowLayout/internal/FlowLayoutGeometry.h"

#include <QLayout>
#include <QWidget>

namespace FlowLayoutGeometry {

int smartSpacing(const QLayout *layout, QStyle::PixelMetric pm)
{
    QObject *parent = layout->parent();
    if (!parent)
        return -1;
    if (parent->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(parent);
        return widget->style()->pixelMetric(pm, nullptr, widget);
    }
    return static_cast<QLayout *>(parent)->spacing();
}

int itemSpacing(const QLayoutItem *item, int layoutSpacing, Qt::Orientation orientation)
{
    // A spacing of 0 is a real answer and stops here; only negative values go on to the style.
    if (layoutSpacing >= 0)
        return layoutSpacing;
    if (QWidget *widget = item->widget()) {
        return widget->style()->layoutSpacing(
            QSizePolicy::PushButton, QSizePolicy::PushButton, orientation);
    }
    return layoutSpacing;
}

QSize minimumSize(const QLayout *layout, const QList<QLayoutItem *> &items)
{
    QSize size;
    // Width and height grow separately: items of 40x10 and 20x30 give 40x30, and margins of 9 on
    // every side make it 58x48.
    for (const QLayoutItem *item : items)
        size = size.expandedTo(item->minimumSize());
    const QMargins margins = layout->contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

} // namespace FlowLayoutGeometry
