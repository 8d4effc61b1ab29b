#pragma once

#include <QList>
#include <QSize>
#include <QStyle>

class QLayout;
class QLayoutItem;

// Spacing and size rules shared by the flow layouts. GUI thread only.
namespace FlowLayoutGeometry {

// The parent widget's style metric, the parent layout's spacing, or -1 without a parent.
int smartSpacing(const QLayout *layout, QStyle::PixelMetric pm);
// layoutSpacing when not negative; else the style's spacing between two push buttons for an
// item with a widget; else layoutSpacing unchanged.
int itemSpacing(const QLayoutItem *item, int layoutSpacing, Qt::Orientation orientation);
// The largest minimum size of the items in each direction (invalid without items) plus the
// layout's contents margins.
QSize minimumSize(const QLayout *layout, const QList<QLayoutItem *> &items);

} // namespace FlowLayoutGeometry
