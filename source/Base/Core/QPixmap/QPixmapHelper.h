#pragma once

#include <QMarginsF>
#include <QPixmap>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>

// Avatars and crops of pixmaps; sizes and crops are logical pixels at the source's device
// pixel ratio, which the results keep. GUI thread only.
class QPixmapHelper
{
public:
    // Scaled to size (aspect ratio ignored) and clipped to a rounded rectangle; null for a
    // null pixmap or an empty size.
    static QPixmap getRoundRectPixmap(const QPixmap &pixmap, const QSize &size, int radius);
    // Scaled to width x height and clipped to the ellipse inside; null as above.
    static QPixmap pixmapToRound(const QPixmap &pixmap, int width, int height);
    // The picture of the file (through CappedImageReader, with its default limits) cropped
    // to its centred square; null for an empty path, an unreadable file or one beyond the
    // limits.
    static QPixmap pixmapToSquare(const QString &path);

    // The part under rect.
    static QPixmap croppedPixmap(const QPixmap &pixmap, const QRectF &rect);
    // The pixmap less the margins.
    static QPixmap croppedPixmap(const QPixmap &pixmap, const QMarginsF &margins);
    // The part from point to the bottom-right corner.
    static QPixmap croppedPixmap(const QPixmap &pixmap, const QPointF &point);
};
