/*
 * Prepares a painter for a rounded picture and hands back the area to fill. The clip stays on the
 * painter afterwards, so a caller that draws beyond it must switch it off.
 */
#include "Base/UIKit/Image/internal/RoundedImagePaint.h"

#include <QPainter>
#include <QWidget>

#include "Base/Core/QPainterPath/QPainterPathHelper.h"

QRectF beginRoundedImagePaint(QPainter &painter, const QWidget &widget, double cornerRadius)
{
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QRectF bounds(0, 0, widget.width(), widget.height());
    painter.setClipPath(
        QPainterPathHelper::painterPathOfRoundedRect(bounds, cornerRadius), Qt::ReplaceClip);
    return bounds;
}
