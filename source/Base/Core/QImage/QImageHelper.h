#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>

class QPaintDevice;

// Picture preparation for painted views. Sizes are logical pixels; results carry the
// device pixel ratio they were made for. GUI thread only.
class QImageHelper
{
public:
    // One shared 1x1 transparent ARGB32 image, the same object every call.
    static const QImage &emptyImage();

    // The head as a circle with a white ring of ringWidth; the canvas is size + ringWidth
    // square and the extra strip at the right and bottom stays transparent.
    static QImage getDecoratedSingerHead(
        const QImage &head, qreal size, qreal ringWidth, qreal devicePixelRatio);
    // As above with the ratio of the device (1 for a null device).
    static QImage getDecoratedSingerHead(
        const QImage &head, qreal size, qreal ringWidth, const QPaintDevice *device);

    // An image of rect's size (its position is ignored) with the text and a blurred drop
    // shadow of it, shifted by shadowOffset and painted at shadowOpacity under the text.
    static QImage drawTextWithDropShadow(const QRectF &rect, int textFlags, const QString &text,
        qreal devicePixelRatio, qreal blurRadius, qreal shadowOpacity, const QPointF &shadowOffset,
        const QColor &textColor, const QColor &shadowColor, const QFont &font, bool elide,
        Qt::TextElideMode elideMode);

    // A blurred copy of the same size and ratio; radius in logical pixels.
    static QImage blurImage(const QImage &image, qreal radius, bool quality);

    // The centred square crop.
    static QImage clipToSquare(const QImage &image);

    // An image of targetSize covered by the image scaled to fill it (a cover crop); the
    // alignment picks which part survives. Transparent for a null image.
    static QImage scaleAndClip(const QImage &image, const QSize &targetSize, Qt::Alignment align);

    // The largest rectangle of targetSize's aspect ratio inside the image, placed by the
    // alignment (left over right, top over bottom, centred otherwise); empty for an empty
    // target or a null image.
    static QRectF getMaxSourceRect(
        const QImage &image, const QSize &targetSize, Qt::Alignment align);
};
