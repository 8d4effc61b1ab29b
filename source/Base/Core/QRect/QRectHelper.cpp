#include "Base/Core/QRect/QRectHelper.h"

#include <QWidget>

QRectF QRectHelper::rectForDrawingBorder(const QWidget *widget)
{
    // the scaled pixel-ratio metric over its scale, so fractional ratios survive
    const qreal ratio = widget->devicePixelRatioF();
    return QRectF(0, 0, widget->width() - 1 / ratio, widget->height() - 1 / ratio);
}
