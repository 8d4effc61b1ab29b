/*
 * Draws and reshapes images for display: round heads with a ring, text with a shadow, blurs and
 * crops. The drawing methods paint on transparent canvases that carry a device pixel ratio, so
 * sizes are given in logical units and multiplied by the ratio just where pixels are allocated or
 * blurred. scaleAndClip scales a picture until it covers the target and leaves the choice of the
 * visible part to getMaxSourceRect.
 */
#include "Base/Core/QImage/QImageHelper.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>

#include <cmath>

#include "Base/Core/QImage/internal/ImageBlur.h"

namespace {

QImage transparentCanvas(const QSize &deviceSize, qreal devicePixelRatio)
{
    // A new QImage holds uninitialised pixels, so the fill below is needed before anything is
    // blended onto it. With the ratio set, painters on the canvas work in logical units.
    QImage canvas(deviceSize, QImage::Format_ARGB32_Premultiplied);
    canvas.setDevicePixelRatio(devicePixelRatio);
    canvas.fill(Qt::transparent);
    return canvas;
}

} // namespace

const QImage &QImageHelper::emptyImage()
{
    // One shared image, built on the first call. It has a single transparent pixel, so isNull() is
    // false for it.
    static const QImage s_empty = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        return image;
    }();
    return s_empty;
}

QImage QImageHelper::getDecoratedSingerHead(
    const QImage &head, qreal size, qreal ringWidth, qreal devicePixelRatio)
{
    // With size 40, ringWidth 2 and a ratio of 2 the head is scaled to 80 pixels a side and the
    // canvas gets 84, which is 42 logical units.
    const int headSide = static_cast<int>(size * devicePixelRatio);
    QImage scaledHead
        = head.scaled(headSide, headSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    scaledHead.setDevicePixelRatio(devicePixelRatio);

    const int canvasSide = static_cast<int>((size + ringWidth) * devicePixelRatio);
    QImage canvas = transparentCanvas(QSize(canvasSide, canvasSide), devicePixelRatio);
    QPainter painter(&canvas);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.setPen(QPen(QColor(255, 255, 255, 255), ringWidth));
    // As a texture brush the head fills the ellipse and is cut to a circle with a smooth edge,
    // without a clip path.
    painter.setBrush(QBrush(scaledHead));
    // A pen is centred on its outline, so the ellipse is inset by half the ring: for size 40 and
    // ringWidth 2 it spans 1 to 39, and the ring's outer edge spans 0 to 40.
    painter.drawEllipse(QRectF(ringWidth / 2, ringWidth / 2, size - ringWidth, size - ringWidth));
    painter.end();
    return canvas;
}

QImage QImageHelper::getDecoratedSingerHead(
    const QImage &head, qreal size, qreal ringWidth, const QPaintDevice *device)
{
    // The scaled pixel-ratio metric over its scale, so fractional ratios survive.
    const qreal ratio = device ? device->devicePixelRatio() : 1.0;
    return getDecoratedSingerHead(head, size, ringWidth, ratio);
}

QImage QImageHelper::drawTextWithDropShadow(const QRectF &rect, int textFlags, const QString &text,
    qreal devicePixelRatio, qreal blurRadius, qreal shadowOpacity, const QPointF &shadowOffset,
    const QColor &textColor, const QColor &shadowColor, const QFont &font, bool elide,
    Qt::TextElideMode elideMode)
{
    // Just the width and height of rect are used; its position is ignored. The result is no larger
    // than rect, so the caller has to leave room in it for the blur and the offset, or the shadow
    // is cut off at the edge.
    const QSize deviceSize(static_cast<int>(std::round(rect.width() * devicePixelRatio)),
        static_cast<int>(std::round(rect.height() * devicePixelRatio)));

    QImage textLayer = transparentCanvas(deviceSize, devicePixelRatio);
    {
        // The painter lives in its own block, so it has finished with the layer before the layer
        // is read for the blur.
        QPainter painter(&textLayer);
        painter.setFont(font);
        painter.setPen(textColor);
        // The width is cut to whole units, 100.7 to 100, so the elided text is measured against no
        // more than the room there is.
        const QString shown = elide
            ? QFontMetrics(font).elidedText(text, elideMode, static_cast<int>(rect.width()))
            : text;
        painter.drawText(QRectF(0, 0, rect.width(), rect.height()), textFlags, shown);
    }

    QImage shadowLayer = transparentCanvas(deviceSize, devicePixelRatio);
    {
        QPainter painter(&shadowLayer);
        const QImage blurred
            = qov::internal::blurredImage(textLayer, blurRadius * devicePixelRatio, false, true);
        painter.drawImage(QPoint(0, 0), blurred);
        // SourceIn keeps the blurred layer's alpha and takes the colour from the fill: the shadow
        // has the shape of the text but shadowColor instead of textColor.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(QRectF(0, 0, rect.width(), rect.height()), shadowColor);
    }

    QImage result = transparentCanvas(deviceSize, devicePixelRatio);
    QPainter painter(&result);
    // The opacity applies on top of shadowColor's own alpha. The shadow is drawn first so that the
    // text lies over it, and the opacity is reset so that the text is not faded as well.
    painter.setOpacity(shadowOpacity);
    painter.drawImage(shadowOffset, shadowLayer);
    painter.setOpacity(1.0);
    painter.drawImage(QPointF(0, 0), textLayer);
    painter.end();
    return result;
}

QImage QImageHelper::blurImage(const QImage &image, qreal radius, bool quality)
{
    if (image.isNull())
        return {};
    const qreal ratio = image.devicePixelRatio();
    // The radius is in logical units: 4 at a ratio of 2 blurs over 8 pixels, so the blur looks the
    // same on every screen.
    QImage blurred = qov::internal::blurredImage(image, radius * ratio, quality, false);
    blurred.setDevicePixelRatio(ratio);
    switch (image.format()) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
    case QImage::Format_Indexed8:
        // A palette cannot hold the blur's new colours.
        return blurred;
    default:
        // The blur over a transparent canvas of the source's own format.
        return blurred.convertToFormat(image.format());
    }
}

QImage QImageHelper::clipToSquare(const QImage &image)
{
    const int width = image.width();
    const int height = image.height();
    // The longer side loses the same amount at both ends: 300 x 200 is copied from x 50 as 200 x
    // 200. An odd difference is rounded down, and a square or null image is returned as it is.
    if (width > height)
        return image.copy((width - height) / 2, 0, height, height);
    if (height > width)
        return image.copy(0, (height - width) / 2, width, width);
    return image;
}

QImage QImageHelper::scaleAndClip(const QImage &image, const QSize &targetSize, Qt::Alignment align)
{
    if (targetSize.isEmpty())
        return {};
    QImage result(targetSize, QImage::Format_ARGB32);
    // Filled so that a null source gives defined (transparent) pixels.
    result.fill(Qt::transparent);
    if (image.isNull())
        return result;
    // Expanding makes the scaled picture cover the target: 400 x 200 for a target of 100 x 100
    // becomes 200 x 100, and the source rectangle then picks 100 x 100 of it.
    const QImage scaled
        = image.scaled(targetSize, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    QPainter painter(&result);
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(targetSize)), scaled,
        getMaxSourceRect(scaled, targetSize, align));
    painter.end();
    return result;
}

QRectF QImageHelper::getMaxSourceRect(
    const QImage &image, const QSize &targetSize, Qt::Alignment align)
{
    // An empty target would also divide by zero below.
    if (targetSize.isEmpty() || image.isNull())
        return {};
    const qreal width = image.width();
    const qreal height = image.height();
    // The smaller factor gives the largest rectangle of the target's shape that still fits in the
    // image: 300 x 200 for 100 x 100 has factors 3 and 2, so the rectangle is 200 x 200, at x 50
    // when centred, 0 at the left and 100 at the right.
    const qreal factor = qMin(width / targetSize.width(), height / targetSize.height());
    const qreal rectWidth = factor * targetSize.width();
    const qreal rectHeight = factor * targetSize.height();
    qreal x = (width - rectWidth) / 2;
    // Without a left or right flag the rectangle stays centred; left wins when both are set. Top
    // and bottom follow the same rule.
    if (align & Qt::AlignLeft)
        x = 0;
    else if (align & Qt::AlignRight)
        x = width - rectWidth;
    qreal y = (height - rectHeight) / 2;
    if (align & Qt::AlignTop)
        y = 0;
    else if (align & Qt::AlignBottom)
        y = height - rectHeight;
    return QRectF(x, y, rectWidth, rectHeight);
}
