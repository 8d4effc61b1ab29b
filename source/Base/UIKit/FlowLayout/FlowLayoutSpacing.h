#pragma once

#include <QLayout>
#include <QStyle>

// Spacing rules shared by the flow layouts. GUI thread only.
namespace FlowLayoutSpacing {

// The parent widget's style metric, the parent layout's spacing, or -1 without a parent.
int smartSpacing(const QLayout *layout, QStyle::PixelMetric pm);
// layoutSpacing when not negative; else the style's spacing between two push buttons for an
// item with a widget; else layoutSpacing unchanged.
int itemSpacing(const QLayoutItem *item, int layoutSpacing, Qt::Orientation orientation);

} // namespace FlowLayoutSpacing
