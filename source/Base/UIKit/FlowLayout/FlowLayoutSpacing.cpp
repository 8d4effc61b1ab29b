/*
 * Finds the gap for a flow layout in two stages: smartSpacing asks whatever owns the layout, and
 * itemSpacing can turn to the item's own style when that answer is still negative.
 */
#include "Base/UIKit/FlowLayout/FlowLayoutSpacing.h"

#include <QWidget>

namespace FlowLayoutSpacing {

int smartSpacing(const QLayout *layout, QStyle::PixelMetric pm)
{
    QObject *parent = layout->parent();
    if (!parent)
        return -1;
    if (parent->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(parent);
        return widget->style()->pixelMetric(pm, nullptr, widget);
    }
    // A layout's parent is either a widget or another layout, so the cast holds here.
    return static_cast<QLayout *>(parent)->spacing();
}

int itemSpacing(const QLayoutItem *item, int layoutSpacing, Qt::Orientation orientation)
{
    if (layoutSpacing >= 0)
        return layoutSpacing;
    if (QWidget *widget = item->widget()) {
        return widget->style()->layoutSpacing(
            QSizePolicy::PushButton, QSizePolicy::PushButton, orientation);
    }
    return layoutSpacing;
}

} // namespace FlowLayoutSpacing
