#pragma once

#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>

#include "Base/Utils/Rasterizer/Cop.h"
#include "Base/Utils/Rasterizer/Pixels.h"

class QPainter;
class QTransform;

// Drawing routines shared by the editors and panels: solid and dashed lines, a pen snapped
// to whole device pixels, image multiplication and rounded corners through cached corner
// masks, the singer drag cursor, and the analytically anti-aliased waveform columns.
// GUI thread only (the corner-mask cache and the cursor's font metrics are unlocked).
class PaintUtils
{
public:
    // Corner flags of roundMask; any sum of them.
    enum Corner {
        BottomLeft = 1,
        BottomRight = 2,
        TopRight = 4,
        TopLeft = 8,
    };

    // Pen: the colour as a solid brush, width, solid line, square cap, bevel join.
    static void drawSolidLine(
        QPainter *painter, const QList<QPointF> &points, const QColor &color, float width);
    static void drawSolidLine(QPainter *painter, const QPointF &from, const QPointF &to,
        const QColor &color, float width);
    // Draws the polyline opaque into a pixmap of rect's size (points in rect's own
    // coordinates) and lays that over rect at the colour's alpha, so overlapping parts of
    // a translucent line do not add up.
    static void drawSolidLine(QPainter *painter, const QRect &rect, const QList<QPointF> &points,
        const QColor &color, float width);
    // Pen: dash line, flat cap, bevel join, pattern (dash, gap) in units of the width.
    static void drawDashLine(QPainter *painter, const QList<QPointF> &points, const QColor &color,
        float width, float dash, float gap);
    static void drawDashLine(QPainter *painter, const QPointF &from, const QPointF &to,
        const QColor &color, float width, float dash, float gap);
    static void drawDashLine(QPainter *painter, const QRect &rect, const QList<QPointF> &points,
        const QColor &color, float width, float dash, float gap);

    // The pixel ratio of the device the pixels land in (a window's backing store, an
    // image), which a widget would answer through its screen at a higher cost.
    static double devicePixelRatio(QPainter *painter);
    // The raster image a painter lays its pixels on, where it only moves by a translation,
    // composes SourceOver and clips to one rectangle (device pixels): an RGB32 or
    // ARGB32_Premultiplied image that code may write straight, without the engine's set-up
    // for each small fill or blit. bits is null where the painter does not allow it.
    struct RasterTarget
    {
        uchar *bits = nullptr;
        qsizetype stride = 0;
        QRect clip;
    };
    static RasterTarget rasterTarget(QPainter *painter);
    // The painter's clip on its image, system clip included, in device pixels; an empty
    // rectangle when it is not one rectangle (or the painter paints no image).
    static QRect deviceClipRect(QPainter *painter);
    // Fills rects (logical coordinates) with color on exactly the device pixels an aliased,
    // brush-only drawRects covers, through the engine's plain rectangle fill instead of its
    // rasteriser, which costs several times more per rectangle, or on a rasterTarget at full
    // opacity straight into the image, with the engine's blend. Under antialiasing or a
    // transform that rotates or shears it is drawRects itself. Pen and brush stay as they were.
    static void fillAliasedRects(
        QPainter *painter, const QRectF *rects, int count, const QColor &color);
    // The device pixels fillAliasedRects covers for rect under a device transform that only
    // scales and moves (type TxScale at most); empty where it covers none.
    static QRect aliasedRectDeviceCells(const QRectF &rect, const QTransform &deviceTransform);
    // Sets a pen of width rounded up to whole device pixels, its colour moved toward
    // background by the widening so the line looks as heavy as asked. Does not save the
    // painter's state.
    static void setPenForDrawLine(
        QPainter *painter, const QColor &line, const QColor &background, double width);

    // The singer drag cursor: the avatar and the name on a black label over the base
    // cursor image, at device pixel ratio ratio. The caller chooses the hot spot.
    static QPixmap generateSingerItemCursor(
        const QImage &avatar, const QString &text, double ratio);

    // Multiplies every byte of target's pixels inside rect by factor's bytes (/ 255);
    // without rect, factor's own rectangle at the origin.
    static void multiply(QImage &target, const QImage &factor);
    static void multiply(QImage &target, const QImage &factor, const QRect &rect);
    // Multiplies only the alpha of target's pixels inside rect by mask's alpha.
    static void mask(QImage &target, const QImage &mask, const QRect &rect);
    // The common worker: a rect whose right (bottom) lies left of (above) its left (top)
    // mirrors factor horizontally (vertically). byteOffset and byteStep walk the bytes of
    // each ARGB32 pixel in memory order. Both images are used as 32-bit ARGB; others are
    // converted first.
    static void multiplyInternal(
        QImage &target, const QImage &factor, const QRect &rect, int byteOffset, int byteStep);

    // Rounds the chosen corners (Corner flags) of image to transparent at radius (device
    // pixels). Only alpha is scaled; premultiplied images are handled through ARGB32 and
    // images without alpha become ARGB32.
    static void roundMask(QImage &image, double radius, int corners);
    static void generateRoundMaskCache(double radius);
    // The corner mask of radius, not cached: a ceil(radius) square, opaque white but for
    // its top-left corner outside the quarter circle.
    static QImage generateRoundMaskCacheInternal(double radius);
    static void clearRoundMaskCache();

    // Waveform columns. drawCops paints block i into column rect.left() + i, overwriting
    // the covered rows with color at alpha scaled by coverage; other rows keep their value.
    // Images that are not ARGB32 or ARGB32_Premultiplied are converted to ARGB32 first.
    static void drawCops(
        QImage &image, const QColor &color, const QRect &rect, const QList<CopBlock> &blocks);
    // The band between two outlines, one value per column edge (row coordinates of image).
    static void drawWave(QImage &image, const QColor &color, const QRect &rect,
        const QList<float> &upper, const QList<float> &lower);
    // drawWave into a transparent picture of pictureSize that is never made whole: the
    // columns are painted a few rows at a time into a buffer small enough for the processor's
    // cache, and each strip that holds covered rows goes to sink, which gets the strip (in
    // ARGB32_Premultiplied or ARGB32 as asked, valid only during the call) and the picture
    // pixel of its top-left one. Laid over a background in turn, the strips give what
    // drawWave on a cleared image of pictureSize would.
    static void drawWaveStrips(const QSize &pictureSize, bool premultiplied, const QColor &color,
        const QRect &rect, const QList<float> &upper, const QList<float> &lower,
        const std::function<void(const QImage &strip, const QPoint &topLeft)> &sink);
    // drawWaveStrips laid straight over dest, the picture's pixel (0, 0) at origin, in the rows
    // of deviceClip only: what the strips drawn over dest give, without the strips. Only for
    // an opaque color over an RGB32 or ARGB32_Premultiplied dest whose clip holds the
    // picture's painted columns whole; false (nothing drawn) otherwise.
    static bool drawWaveOver(QImage &dest, const QPoint &origin, const QRect &deviceClip,
        const QSize &pictureSize, const QColor &color, const QRect &rect, const QList<float> &upper,
        const QList<float> &lower);

    // Pixels with an uninitialised buffer, or filled with value.
    static Pixels generatePixels(int width, int height);
    static Pixels generatePixels(const QSize &size);
    static Pixels generatePixels(int width, int height, QRgb value);
    static Pixels generatePixels(const QSize &size, QRgb value);

private:
    static QHash<double, QImage> m_roundMaskCache;
};
