/*
 * Cuts avatars and rectangular parts out of pixmaps. Callers give logical sizes, while QPixmap
 * scales and copies in device pixels, so the helpers multiply by the pixel ratio on the way in and
 * set it again on the result. The rounded shapes differ only in the clip path they hand to one
 * shared painting step.
 */
#include "Base/Core/QPixmap/QPixmapHelper.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

#include "Base/Core/QImage/CappedImageReader.h"

namespace {

// The source scaled to the logical size, then drawn through the clip onto a transparent
// pixmap of the same device size.
QPixmap clippedPixmap(const QPixmap &pixmap, int width, int height, const QPainterPath &clip)
{
    if (pixmap.isNull() || width <= 0 || height <= 0)
        return {};
    const qreal ratio = pixmap.devicePixelRatio();
    // Fractions are cut off: a width of 25 at a ratio of 1.25 gives 31 device pixels.
    const QSize deviceSize(static_cast<int>(width * ratio), static_cast<int>(height * ratio));
    QPixmap scaled = pixmap.scaled(deviceSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(ratio);

    QPixmap result(deviceSize);
    result.setDevicePixelRatio(ratio);
    // A new pixmap has undefined content, and the area outside the clip is not painted later.
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.setClipPath(clip, Qt::ReplaceClip);
    // The target is in logical units, the source rectangle in the pixmap's own device pixels,
    // hence scaled.size() without the ratio.
    painter.drawPixmap(QRectF(0, 0, width, height), scaled, QRectF(QPointF(0, 0), scaled.size()));
    painter.end();
    return result;
}

int roundedInt(qreal value)
{
    // Rounds to nearest, where a plain cast would cut towards zero and shift a crop at fractional
    // ratios.
    return static_cast<int>(std::round(value));
}

QPixmap copyLogical(const QPixmap &pixmap, qreal x, qreal y, qreal width, qreal height)
{
    const qreal ratio = pixmap.devicePixelRatio();
    // An x of 10.5 at a ratio of 1.5 is 15.75 and starts the copy at device pixel 16.
    QPixmap result = pixmap.copy(roundedInt(x * ratio), roundedInt(y * ratio),
        roundedInt(width * ratio), roundedInt(height * ratio));
    result.setDevicePixelRatio(ratio);
    return result;
}

} // namespace

QPixmap QPixmapHelper::getRoundRectPixmap(const QPixmap &pixmap, const QSize &size, int radius)
{
    QPainterPath clip;
    clip.addRoundedRect(QRectF(0, 0, size.width(), size.height()), radius, radius);
    return clippedPixmap(pixmap, size.width(), size.height(), clip);
}

QPixmap QPixmapHelper::pixmapToRound(const QPixmap &pixmap, int width, int height)
{
    QPainterPath clip;
    clip.addEllipse(QRectF(0, 0, width, height));
    return clippedPixmap(pixmap, width, height, clip);
}

QPixmap QPixmapHelper::pixmapToSquare(const QString &path)
{
    if (path.isEmpty())
        return {};
    // Avatars come from the server or the user's disk.
    const QPixmap pixmap = QPixmap::fromImage(CappedImageReader::read(path, {}));
    // A null pixmap and one that is already square need no crop.
    if (pixmap.isNull() || pixmap.width() == pixmap.height())
        return pixmap;
    // A QRect made from two corners includes both, so the offset is the side less one. For 200 x
    // 100, last is 99, the centre is (99, 49) and the crop runs from (50, 0) to (149, 99).
    const int last = qMin(pixmap.width(), pixmap.height()) - 1;
    const QPoint topLeft = pixmap.rect().center() - QPoint(last / 2, last / 2);
    return pixmap.copy(QRect(topLeft, topLeft + QPoint(last, last)));
}

QPixmap QPixmapHelper::croppedPixmap(const QPixmap &pixmap, const QRectF &rect)
{
    return copyLogical(pixmap, rect.x(), rect.y(), rect.width(), rect.height());
}

QPixmap QPixmapHelper::croppedPixmap(const QPixmap &pixmap, const QMarginsF &margins)
{
    // The margins are logical, so they are taken off the logical size and not off the device size.
    const QSizeF size = pixmap.deviceIndependentSize();
    return copyLogical(pixmap, margins.left(), margins.top(),
        size.width() - margins.left() - margins.right(),
        size.height() - margins.top() - margins.bottom());
}

QPixmap QPixmapHelper::croppedPixmap(const QPixmap &pixmap, const QPointF &point)
{
    const QSizeF size = pixmap.deviceIndependentSize();
    return copyLogical(
        pixmap, point.x(), point.y(), size.width() - point.x(), size.height() - point.y());
}
