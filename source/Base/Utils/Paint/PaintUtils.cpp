#include "Base/Utils/Paint/PaintUtils.h"

#include <QBuffer>
#include <QFile>
#include <QFontMetrics>
#include <QIcon>
#include <QImageReader>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRegion>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

#include "Base/Core/Log/QOVLog.h"
#include "Base/Utils/Math/MathUtils.h"
#include "Base/Utils/Paint/RasterBands.h"
#include "Base/Utils/Paint/SourceOver.h"
#include "Base/Utils/Rasterizer/Rasterizer.h"

QHash<double, QImage> PaintUtils::m_roundMaskCache;

namespace {

// The control points of a cubic Bezier quarter circle lie this far from the corner, in
// units of the radius.
constexpr double kQuarterCircleControl = 0.447715;
// Beyond this a corner mask would not fit in memory anyway.
constexpr double kMaxMaskRadius = 16384.0;

constexpr const char *kSingerCursorBase = ":/res/Base/UIKit/Cursor/cursor_singer_replace_base.svg";

// Byte index of alpha inside an ARGB32 pixel in memory.
constexpr int kAlphaByte = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? 3 : 0;

QPen solidPen(const QColor &color, qreal width)
{
    return QPen(
        QBrush(color, Qt::SolidPattern), width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

QPen dashPen(const QColor &color, qreal width, qreal dash, qreal gap)
{
    QPen pen(QBrush(color, Qt::SolidPattern), width, Qt::DashLine, Qt::FlatCap, Qt::BevelJoin);
    pen.setDashPattern({dash, gap});
    return pen;
}

// Qt's raster engine hands every blend of about a hundred spans or more to its thread pool
// and waits for it, a round trip that costs far more than blending a thin line. So a long
// antialiased line is drawn tile by tile: the device plane is cut into pixel-aligned
// rectangles, each walked by at most kTileBudgetPx of line (|dx| + |dy|), and each tile is
// clipped to and painted with just the segments that come near it. Near a tile those
// segments stroke exactly as the whole line does, and every pixel belongs to one tile, so
// there are no seams and no doubled overlaps, translucent or dashed. Dashed runs keep
// their phase through the dash offset; square caps become lengthened end segments.
constexpr double kTileBudgetPx = 30.0;
constexpr int kTileColumnPx = 26;
constexpr double kGrazePx = 1e-3;
constexpr double kMaxTiledExtentPx = 65536.0;

struct TileLine
{
    QList<QPointF> device;
    QList<QPointF> logical;
    QList<double> along; // logical length from the start to each point
    QList<double> lengths; // device length of each segment
    double margin = 0.0;
    bool clipped = false; // the painter had a clip before the line
};

// The part of segment i inside r (grown by the margin), as parameters along it; empty when
// the segment stays outside.
struct SegmentPart
{
    qsizetype index = 0;
    double from = 0.0;
    double to = 1.0;
};

bool partInside(const TileLine &line, qsizetype i, const QRectF &r, SegmentPart &part)
{
    const QPointF a = line.device.at(i);
    const QPointF d = line.device.at(i + 1) - a;
    double t0 = 0.0;
    double t1 = 1.0;
    const double p[4] = {-d.x(), d.x(), -d.y(), d.y()};
    const double q[4] = {a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y()};
    for (int k = 0; k < 4; ++k) {
        if (p[k] == 0.0) {
            if (q[k] < 0.0)
                return false;
            continue;
        }
        const double t = q[k] / p[k];
        if (p[k] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    part = {i, t0, t1};
    return true;
}

void strokeTile(QPainter *painter, QPen &pen, const TileLine &line, const QRect &tile,
    const QList<qsizetype> &segments)
{
    const QRectF grown
        = QRectF(tile).adjusted(-line.margin, -line.margin, line.margin, line.margin);
    QList<qsizetype> near;
    QList<SegmentPart> parts;
    near.reserve(segments.size());
    parts.reserve(segments.size());
    double walked = 0.0;
    for (qsizetype i : segments) {
        SegmentPart part;
        // A part that only grazes the grown tile lies beyond the margin and draws nothing
        // there; dropped, it cannot leave the stroker a stray cap.
        if (partInside(line, i, grown, part)
            && (part.to - part.from) * line.lengths.at(i) > kGrazePx) {
            near.append(i);
            parts.append(part);
            const QPointF d = line.device.at(i + 1) - line.device.at(i);
            walked += (part.to - part.from) * (std::abs(d.x()) + std::abs(d.y()));
        }
    }
    if (near.isEmpty())
        return;
    if (walked > kTileBudgetPx && (tile.width() > 2 || tile.height() > 2)) {
        QRect first = tile;
        QRect second = tile;
        if (tile.width() >= tile.height()) {
            first.setWidth(tile.width() / 2);
            second.setLeft(first.left() + first.width());
        } else {
            first.setHeight(tile.height() / 2);
            second.setTop(first.top() + first.height());
        }
        strokeTile(painter, pen, line, first, near);
        strokeTile(painter, pen, line, second, near);
        return;
    }
    // Without a clip of its own the painter's state need not be saved per tile: the caller
    // restores it once.
    const QTransform tx = painter->worldTransform();
    const bool clipped = line.clipped;
    if (clipped)
        painter->save();
    painter->setWorldTransform(QTransform());
    painter->setClipRect(tile, clipped ? Qt::IntersectClip : Qt::ReplaceClip);
    painter->setWorldTransform(tx);
    const bool solid = pen.style() == Qt::SolidLine;
    const double offset = pen.dashOffset();
    const auto at = [&](qsizetype i, double t) {
        const QPointF a = line.logical.at(i);
        return t <= 0.0 ? a : a + (line.logical.at(i + 1) - a) * t;
    };
    // A run of neighbouring segments is cut only at its two ends, where it leaves the grown
    // tile: beyond the margin its stroke cannot reach the tile, and long segments are not
    // rasterized once per tile. Inside a run every join stays, so overlaps of sharp turns
    // unite as in the whole line.
    QPainterPath path;
    QList<QPointF> run;
    for (qsizetype k = 0; k < parts.size();) {
        qsizetype end = k;
        while (end + 1 < parts.size() && parts.at(end + 1).index == parts.at(end).index + 1)
            ++end;
        const SegmentPart &head = parts.at(k);
        const SegmentPart &tail = parts.at(end);
        run.clear();
        run.append(at(head.index, head.from));
        for (qsizetype j = k; j < end; ++j)
            run.append(line.logical.at(parts.at(j).index + 1));
        run.append(at(tail.index, tail.to));
        if (solid) {
            path.moveTo(run.first());
            for (qsizetype j = 1; j < run.size(); ++j)
                path.lineTo(run.at(j));
        } else {
            const double along = line.along.at(head.index)
                + head.from * (line.along.at(head.index + 1) - line.along.at(head.index));
            QPen dashed = pen;
            dashed.setDashOffset(offset + along / pen.widthF());
            painter->setPen(dashed);
            painter->drawPolyline(run.constData(), int(run.size()));
        }
        k = end + 1;
    }
    if (solid)
        painter->strokePath(path, pen);
    if (clipped)
        painter->restore();
}

bool piecewiseStroke(QPainter *painter, QPen pen, const QList<QPointF> &points)
{
    const bool solid = pen.style() == Qt::SolidLine;
    const bool square = pen.capStyle() == Qt::SquareCap;
    const double width = pen.widthF();
    if (points.size() < 2 || !painter->testRenderHint(QPainter::Antialiasing) || pen.isCosmetic()
        || width <= 1.0 || pen.style() == Qt::NoPen || painter->viewTransformEnabled()
        || !(pen.capStyle() == Qt::FlatCap || (solid && square)))
        return false;
    const QTransform tx = painter->worldTransform();
    if (tx.type() > QTransform::TxScale)
        return false;
    // Repeated points dropped: they stroke to nothing but would hide a square cap's direction.
    TileLine line;
    line.device.reserve(points.size());
    double walked = 0.0;
    for (const QPointF &p : points) {
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
            return false;
        const QPointF q = tx.map(p);
        if (!line.device.isEmpty() && q == line.device.last())
            continue;
        if (!line.device.isEmpty())
            walked += std::abs(q.x() - line.device.last().x())
                + std::abs(q.y() - line.device.last().y());
        line.device.append(q);
    }
    const qsizetype n = line.device.size();
    if (n < 2 || walked <= kTileBudgetPx)
        return false;
    line.clipped = painter->hasClipping();
    const double scale = std::max(std::abs(tx.m11()), std::abs(tx.m22()));
    const double halfWidth = width * scale / 2;
    if (square) {
        QList<QPointF> &d = line.device;
        const QPointF d0 = d.at(1) - d.at(0);
        d.first() -= d0 * (halfWidth / std::hypot(d0.x(), d0.y()));
        const QPointF d1 = d.at(n - 1) - d.at(n - 2);
        d.last() += d1 * (halfWidth / std::hypot(d1.x(), d1.y()));
    }
    line.lengths.reserve(n - 1);
    for (qsizetype i = 0; i + 1 < n; ++i) {
        const QPointF d = line.device.at(i + 1) - line.device.at(i);
        line.lengths.append(std::hypot(d.x(), d.y()));
    }
    // A pixel's coverage depends only on the line within half the width of it.
    line.margin = halfWidth + 1.0;
    const QTransform back = tx.inverted();
    line.logical.reserve(n);
    line.along.reserve(n);
    double left = line.device.first().x();
    double right = left;
    double top = line.device.first().y();
    double bottom = top;
    for (const QPointF &q : std::as_const(line.device)) {
        const QPointF p = back.map(q);
        line.along.append(line.logical.isEmpty() ? 0.0
                                                 : line.along.last()
                    + std::hypot(p.x() - line.logical.last().x(), p.y() - line.logical.last().y()));
        line.logical.append(p);
        left = std::min(left, q.x());
        right = std::max(right, q.x());
        top = std::min(top, q.y());
        bottom = std::max(bottom, q.y());
    }
    // Tiles for a line far larger than any view would cost more than they save.
    if (right - left > kMaxTiledExtentPx || bottom - top > kMaxTiledExtentPx)
        return false;
    const int x0 = int(std::floor(left - line.margin));
    const int x1 = int(std::ceil(right + line.margin));
    const int y0 = int(std::floor(top - line.margin));
    const int y1 = int(std::ceil(bottom + line.margin));
    pen.setCapStyle(Qt::FlatCap);
    // Columns first, each handed only the segments that reach it, in the line's order.
    const int columns = (x1 - x0 + kTileColumnPx - 1) / kTileColumnPx;
    QList<QList<qsizetype>> reach(columns);
    for (qsizetype i = 0; i < n - 1; ++i) {
        const double ax = line.device.at(i).x();
        const double bx = line.device.at(i + 1).x();
        const int first
            = std::max(0, int(std::floor((std::min(ax, bx) - line.margin - x0) / kTileColumnPx)));
        const int last = std::min(
            columns - 1, int(std::floor((std::max(ax, bx) + line.margin - x0) / kTileColumnPx)));
        for (int c = first; c <= last; ++c)
            reach[c].append(i);
    }
    for (int c = 0; c < columns; ++c) {
        const int x = x0 + c * kTileColumnPx;
        strokeTile(painter, pen, line, QRect(x, y0, std::min(kTileColumnPx, x1 - x), y1 - y0),
            reach.at(c));
    }
    return true;
}

void drawPolylineWith(QPainter *painter, const QPen &pen, const QList<QPointF> &points)
{
    painter->save();
    if (!piecewiseStroke(painter, pen, points)) {
        painter->setPen(pen);
        painter->drawPolyline(points.constData(), int(points.size()));
    }
    painter->restore();
}

void drawSegmentWith(QPainter *painter, const QPen &pen, const QPointF &from, const QPointF &to)
{
    painter->save();
    painter->setPen(pen);
    painter->drawLine(from, to);
    painter->restore();
}

// Draws the polyline opaque into a transparent pixmap of rect's size and lays it over rect
// at the colour's alpha, so that overlapping parts of the line do not add up.
template <typename DrawOpaque>
void drawOffscreen(QPainter *painter, const QRect &rect, const QColor &color, DrawOpaque draw)
{
    const int width = rect.right() - rect.left() + 1;
    const int height = rect.bottom() - rect.top() + 1;
    if (!painter || width <= 0 || height <= 0)
        return;
    painter->save();
    QColor opaque = color;
    opaque.setAlpha(255);

    // At the device's pixel ratio, so the line stays as sharp as a direct one.
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
    QPixmap pixmap(QSize(qRound(width * ratio), qRound(height * ratio)));
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    {
        QPainter offscreen(&pixmap);
        offscreen.setRenderHints(painter->renderHints());
        draw(&offscreen, opaque);
    }

    painter->setOpacity(color.alpha() / 255.0);
    painter->drawPixmap(
        QRectF(rect.left(), rect.top(), width, height), pixmap, QRectF(pixmap.rect()));
    painter->setOpacity(1.0);
    painter->restore();
}

QImage asArgb32Layout(const QImage &image)
{
    const QImage::Format format = image.format();
    if (format == QImage::Format_ARGB32 || format == QImage::Format_ARGB32_Premultiplied
        || format == QImage::Format_RGB32)
        return image;
    return image.convertToFormat(QImage::Format_ARGB32);
}

QPixmap transparentPixmap(const QSizeF &logicalSize, qreal ratio)
{
    QPixmap pixmap(
        QSize(qRound(logicalSize.width() * ratio), qRound(logicalSize.height() * ratio)));
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

QFont singerCursorFont()
{
    QFont font;
    font.setPixelSize(11);
    font.setWeight(QFont::Normal);
    return font;
}

} // namespace

void PaintUtils::drawSolidLine(
    QPainter *painter, const QList<QPointF> &points, const QColor &color, float width)
{
    if (painter)
        drawPolylineWith(painter, solidPen(color, width), points);
}

void PaintUtils::drawSolidLine(
    QPainter *painter, const QPointF &from, const QPointF &to, const QColor &color, float width)
{
    if (painter)
        drawSegmentWith(painter, solidPen(color, width), from, to);
}

void PaintUtils::drawSolidLine(QPainter *painter, const QRect &rect, const QList<QPointF> &points,
    const QColor &color, float width)
{
    drawOffscreen(painter, rect, color, [&](QPainter *offscreen, const QColor &opaque) {
        drawSolidLine(offscreen, points, opaque, width);
    });
}

void PaintUtils::drawDashLine(QPainter *painter, const QList<QPointF> &points, const QColor &color,
    float width, float dash, float gap)
{
    if (painter)
        drawPolylineWith(painter, dashPen(color, width, dash, gap), points);
}

void PaintUtils::drawDashLine(QPainter *painter, const QPointF &from, const QPointF &to,
    const QColor &color, float width, float dash, float gap)
{
    if (painter)
        drawSegmentWith(painter, dashPen(color, width, dash, gap), from, to);
}

void PaintUtils::drawDashLine(QPainter *painter, const QRect &rect, const QList<QPointF> &points,
    const QColor &color, float width, float dash, float gap)
{
    drawOffscreen(painter, rect, color, [&](QPainter *offscreen, const QColor &opaque) {
        drawDashLine(offscreen, points, opaque, width, dash, gap);
    });
}

namespace {

// Qt compares rasteriser coordinates on its 26.6 fixed-point grid.
bool sameOnSubpixelGrid(double a, double b)
{
    return int((b - a) * 64.0) == 0;
}

// The device pixels the raster engine (Qt 6) fills for an aliased rectangle under an
// axis-aligned transform (m11, m22, dx, dy). It rasterises the rectangle as a thick line
// through the middles of its left and right edges, and its rounding depends on that
// arithmetic at half-pixel ties, so the same steps are taken here (QTransform::map's too).
// Its clipping step is left out: it moves only edges that lie beyond the clip, where the
// fill is clipped as well.
struct AxisMatrix
{
    double m11 = 1, m22 = 1, dx = 0, dy = 0;
    QPointF map(double x, double y) const { return {m11 * x + dx, m22 * y + dy}; }
};

QRect aliasedRectCells(const QRectF &rect, const AxisMatrix &matrix)
{
    double x = rect.x();
    double y = rect.y();
    double w = rect.width();
    double h = rect.height();
    if (w < 0) {
        x += w;
        w = -w;
    }
    if (h < 0) {
        y += h;
        h = -h;
    }
    if (w <= 0 || h <= 0)
        return {};
    const double middle = (y + (y + h)) * 0.5f;
    QPointF a = matrix.map(x, middle);
    QPointF b = matrix.map(x + w, middle);
    if (a == b)
        return {};
    double width = h / w;
    if (sameOnSubpixelGrid(a.y(), b.y())) {
        const double cx = (a.x() + b.x()) * 0.5f;
        const double halfLength = std::abs(b.x() - a.x()) * 0.5f;
        const double cy = a.y();
        const double halfHeight = width * halfLength;
        a = QPointF(cx, cy - halfHeight);
        b = QPointF(cx, cy + halfHeight);
        width = 1 / width;
    }
    if (a.y() > b.y())
        std::swap(a, b);
    const double halfWidth = 0.5f * width * (b.y() - a.y());
    const double left = a.x() - halfWidth;
    const double right = a.x() + halfWidth;
    if (sameOnSubpixelGrid(left, right) || sameOnSubpixelGrid(a.y(), b.y()))
        return {};
    // floor without the library call, for the coordinates of a paint device
    const auto down = [](double v) {
        const int i = int(v);
        return v < i ? i - 1 : i;
    };
    const int top = down(a.y() + 0.5f);
    const int bottom = down(b.y() - 0.5f);
    const int first = down(left + 0.5f);
    const int last = down(right - 0.5f);
    return QRect(QPoint(first, top), QPoint(last, bottom));
}

} // namespace

PaintUtils::RasterTarget PaintUtils::rasterTarget(QPainter *painter)
{
    RasterTarget target;
    QPaintEngine *engine = painter ? painter->paintEngine() : nullptr;
    QPaintDevice *device = engine ? engine->paintDevice() : nullptr;
    if (!engine || engine->type() != QPaintEngine::Raster || !device
        || device->devType() != QInternal::Image)
        return target;
    auto *image = static_cast<QImage *>(device);
    if (image->format() != QImage::Format_ARGB32_Premultiplied
        && image->format() != QImage::Format_RGB32)
        return target;
    if (painter->compositionMode() != QPainter::CompositionMode_SourceOver)
        return target;
    if (painter->deviceTransform().type() > QTransform::TxTranslate)
        return target;
    const QRect clip = deviceClipRect(painter);
    if (clip.isEmpty())
        return target;
    target.bits = image->bits();
    target.stride = image->bytesPerLine();
    target.clip = clip;
    return target;
}

QRect PaintUtils::deviceClipRect(QPainter *painter)
{
    QPaintEngine *engine = painter ? painter->paintEngine() : nullptr;
    QPaintDevice *device = engine ? engine->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image)
        return {};
    QRegion clip(static_cast<QImage *>(device)->rect());
    const QRegion system = engine->systemClip();
    if (!system.isEmpty())
        clip &= system;
    if (painter->hasClipping())
        clip &= painter->deviceTransform().map(painter->clipRegion());
    return clip.rectCount() == 1 ? clip.boundingRect() : QRect();
}

double PaintUtils::devicePixelRatio(QPainter *painter)
{
    const QPaintEngine *engine = painter ? painter->paintEngine() : nullptr;
    const QPaintDevice *device = engine ? engine->paintDevice() : nullptr;
    if (!device && painter)
        device = painter->device();
    return device ? device->devicePixelRatioF() : 1.0;
}

QRect PaintUtils::aliasedRectDeviceCells(const QRectF &rect, const QTransform &deviceTransform)
{
    AxisMatrix axes;
    axes.m11 = deviceTransform.m11();
    axes.m22 = deviceTransform.m22();
    axes.dx = deviceTransform.dx();
    axes.dy = deviceTransform.dy();
    return aliasedRectCells(rect, axes);
}

void PaintUtils::fillAliasedRects(
    QPainter *painter, const QRectF *rects, int count, const QColor &color)
{
    if (!painter || !rects || count <= 0)
        return;
    const QTransform matrix = painter->deviceTransform();
    if (painter->testRenderHint(QPainter::Antialiasing) || matrix.type() > QTransform::TxScale
        || !matrix.isInvertible()) {
        const QPen pen = painter->pen();
        const QBrush brush = painter->brush();
        painter->setPen(Qt::NoPen);
        painter->setBrush(color);
        painter->drawRects(rects, count);
        painter->setPen(pen);
        painter->setBrush(brush);
        return;
    }
    AxisMatrix axes;
    axes.m11 = matrix.m11();
    axes.m22 = matrix.m22();
    axes.dx = matrix.dx();
    axes.dy = matrix.dy();
    // Straight into the image, the cells are the device pixels themselves. The colour is
    // premultiplied as the engine makes its solid colours, through 16 bits a channel.
    if (painter->opacity() == 1.0) {
        if (const RasterTarget target = rasterTarget(painter); target.bits) {
            const quint32 pixel = color.rgba64().premultiplied().toArgb32();
            if ((pixel >> 24) == 0)
                return;
            for (int i = 0; i < count; ++i) {
                const QRect c = aliasedRectCells(rects[i], axes) & target.clip;
                if (!c.isEmpty())
                    RasterBands::fillRows(target, c, pixel);
            }
            return;
        }
    }
    // The cells are filled as whole device pixels: without a world transform, what is
    // left of the device transform is the device's own (its pixel ratio, a widget's place in
    // its window). Mapped back through it, the engine lands them on whole pixels again, off
    // any tie.
    painter->save();
    painter->setWorldTransform(QTransform());
    const QTransform device = painter->deviceTransform();
    // At whole-pixel offsets the engine fills integer rectangles in one call without its
    // per-call set-up.
    const int offsetX = int(device.dx());
    const int offsetY = int(device.dy());
    if (device.type() <= QTransform::TxTranslate && offsetX == device.dx()
        && offsetY == device.dy()) {
        thread_local std::vector<QRect> cells;
        cells.clear();
        for (int i = 0; i < count; ++i) {
            const QRect c = aliasedRectCells(rects[i], axes);
            if (!c.isEmpty())
                cells.push_back(c.translated(-offsetX, -offsetY));
        }
        painter->setPen(Qt::NoPen);
        painter->setBrush(color);
        if (!cells.empty())
            painter->drawRects(cells.data(), int(cells.size()));
        painter->restore();
        return;
    }
    const QTransform back = device.inverted();
    for (int i = 0; i < count; ++i) {
        const QRect c = aliasedRectCells(rects[i], axes);
        if (!c.isEmpty())
            painter->fillRect(back.mapRect(QRectF(c)), color);
    }
    painter->restore();
}

void PaintUtils::setPenForDrawLine(
    QPainter *painter, const QColor &line, const QColor &background, double width)
{
    if (!painter || !painter->device())
        return;
    const double ratio = painter->device()->devicePixelRatio();
    const double snapped = int(std::ceil(ratio * width)) / ratio;
    // A zero width stays Qt's cosmetic pen in the line's own colour.
    const float t = snapped > 0.0 ? float(width / snapped) : 1.0f;
    const QColor color = MathUtils::LineLerp(background, line, t);
    painter->setPen(solidPen(color, snapped));
}

QPixmap PaintUtils::generateSingerItemCursor(
    const QImage &avatar, const QString &text, double ratio)
{
    if (!(ratio > 0.0))
        ratio = 1.0;

    QPixmap avatarPixmap = transparentPixmap(QSizeF(18, 18), ratio);
    if (!avatar.isNull()) {
        const int side = int(18 * ratio);
        const QImage scaled
            = avatar.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        QPainter painter(&avatarPixmap);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(0, 0, 18, 18), scaled, QRectF(scaled.rect()));
    }

    // Built once and kept (never destroyed: font objects must not outlive the application).
    static const QFontMetrics *s_metrics = new QFontMetrics(singerCursorFont());
    const QRect bounds = s_metrics->boundingRect(text);
    const int textWidth = bounds.right() - bounds.left();

    const int labelWidth = textWidth + 38;
    QPixmap label = transparentPixmap(QSizeF(labelWidth, 20), ratio);
    {
        QPainter painter(&label);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        const QRectF outline(0, 0, labelWidth, 20);
        QPainterPath clip;
        clip.addRoundedRect(outline, 4, 4);
        painter.setClipPath(clip);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawRoundedRect(outline, 4, 4);

        const QSizeF avatarSize = avatarPixmap.deviceIndependentSize();
        const double avatarWidth = avatarSize.width();
        painter.drawPixmap(
            QRect(1, 1, int(avatarSize.width()), int(avatarSize.height())), avatarPixmap);
        painter.setPen(Qt::white);
        painter.setFont(singerCursorFont());
        painter.drawText(
            QRect(int(avatarWidth), 0, int(labelWidth - avatarWidth), 20), Qt::AlignCenter, text);

        painter.setClipping(false);
        painter.setPen(QPen(Qt::white, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(outline, 4, 4);
    }

    QPixmap base;
    if (QFile::exists(QString::fromLatin1(kSingerCursorBase))) {
        base = QIcon(QString::fromLatin1(kSingerCursorBase))
                   .pixmap(QSize(32, 32), ratio, QIcon::Normal, QIcon::Off);
    } else {
        static bool s_reported = false;
        if (!s_reported)
            QOV_LOG_WARN << "singer cursor: missing" << kSingerCursorBase;
        s_reported = true;
    }

    QPixmap cursor = transparentPixmap(QSizeF(textWidth + 59, 44), ratio);
    QPainter painter(&cursor);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    if (!base.isNull())
        painter.drawPixmap(QPointF(-11, -8), base);
    painter.drawPixmap(QPointF(21, 24), label);
    painter.end();
    return cursor;
}

void PaintUtils::multiply(QImage &target, const QImage &factor)
{
    multiply(target, factor, factor.rect());
}

void PaintUtils::multiply(QImage &target, const QImage &factor, const QRect &rect)
{
    multiplyInternal(target, factor, rect, 0, 1);
}

void PaintUtils::mask(QImage &target, const QImage &mask, const QRect &rect)
{
    multiplyInternal(target, mask, rect, kAlphaByte, 4);
}

void PaintUtils::multiplyInternal(
    QImage &target, const QImage &factor, const QRect &rect, int byteOffset, int byteStep)
{
    if (target.isNull() || factor.isNull() || byteStep <= 0 || byteOffset < 0)
        return;
    int x1, y1, x2, y2;
    rect.getCoords(&x1, &y1, &x2, &y2);
    const int width = target.width();
    const int height = target.height();
    const auto clampTo = [](qint64 v, int limit) { return int(std::clamp<qint64>(v, 0, limit)); };
    const int cx1 = clampTo(x1, width);
    const int cx2 = clampTo(qint64(x2) + 1, width);
    const int cy1 = clampTo(y1, height);
    const int cy2 = clampTo(qint64(y2) + 1, height);
    const int columns = std::min(factor.width(), std::abs(cx2 - cx1));
    const int rows = std::min(factor.height(), std::abs(cy2 - cy1));
    if (columns == 0 || rows == 0)
        return;
    const bool mirrorX = qint64(x2) + 1 < x1;
    const bool mirrorY = qint64(y2) + 1 < y1;

    // RGB32 too: its alpha byte must stay 0xff, which a multiply would break.
    if (target.format() != QImage::Format_ARGB32
        && target.format() != QImage::Format_ARGB32_Premultiplied)
        target = target.convertToFormat(QImage::Format_ARGB32);
    const QImage source = asArgb32Layout(factor);

    for (int i = 0; i < rows; ++i) {
        const int targetRow = mirrorY ? cy1 - 1 - i : cy1 + i;
        uchar *to = target.scanLine(targetRow);
        const uchar *from = source.constScanLine(i);
        for (int b = byteOffset; b < columns * 4; b += byteStep) {
            const int column = b / 4;
            const int targetColumn = mirrorX ? cx1 - 1 - column : cx1 + column;
            uchar &byte = to[targetColumn * 4 + b % 4];
            byte = uchar(int(byte) * int(from[b]) / 255);
        }
    }
}

void PaintUtils::roundMask(QImage &image, double radius, int corners)
{
    corners &= TopLeft | TopRight | BottomRight | BottomLeft;
    if (image.isNull() || corners == 0)
        return;
    const auto cached = m_roundMaskCache.constFind(radius);
    const QImage cornerMask
        = cached != m_roundMaskCache.constEnd() ? *cached : generateRoundMaskCacheInternal(radius);
    if (cornerMask.isNull())
        return;

    // Scaling alpha alone is right only for straight (non-premultiplied) alpha, and an
    // image without an alpha channel cannot become transparent.
    const QImage::Format original = image.format();
    if (original != QImage::Format_ARGB32)
        image = image.convertToFormat(QImage::Format_ARGB32);

    const int side = cornerMask.width();
    const int width = image.width();
    const int height = image.height();
    if (corners & TopLeft)
        mask(image, cornerMask, QRect(QPoint(0, 0), QPoint(side - 1, side - 1)));
    if (corners & TopRight)
        mask(image, cornerMask, QRect(QPoint(width, 0), QPoint(width - side - 1, side - 1)));
    if (corners & BottomRight)
        mask(image, cornerMask,
            QRect(QPoint(width, height), QPoint(width - side - 1, height - side - 1)));
    if (corners & BottomLeft)
        mask(image, cornerMask, QRect(QPoint(0, height), QPoint(side - 1, height - side - 1)));

    if (original == QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(original);
}

void PaintUtils::generateRoundMaskCache(double radius)
{
    if (m_roundMaskCache.contains(radius))
        return;
    const QImage cornerMask = generateRoundMaskCacheInternal(radius);
    if (!cornerMask.isNull())
        m_roundMaskCache.insert(radius, cornerMask);
}

QImage PaintUtils::generateRoundMaskCacheInternal(double radius)
{
    if (!(radius > 0.0) || radius > kMaxMaskRadius)
        return QImage();
    const int side = int(std::ceil(radius));
    const double r = radius / side;
    const double c = kQuarterCircleControl * r;

    const QString path = QStringLiteral("M0 %1C0 %2 %3 0 %4 0H1V1H0V%5Z")
                             .arg(QString::number(r), QString::number(c), QString::number(c),
                                 QString::number(r), QString::number(r));
    QByteArray svg = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 1 1\" "
                                    "fill=\"none\"><path d=\"%1\" fill=\"white\"/></svg>")
                         .arg(path)
                         .toUtf8();
    QBuffer buffer(&svg);
    QImageReader reader(&buffer, "svg");
    reader.setScaledSize(QSize(side, side));
    QImage rendered = reader.read();
    if (rendered.isNull()) {
        // Without the SVG image plugin, draw the same path directly.
        QOV_LOG_WARN << "corner mask: SVG rendering unavailable:" << reader.errorString();
        rendered = QImage(side, side, QImage::Format_ARGB32_Premultiplied);
        rendered.fill(Qt::transparent);
        QPainterPath shape;
        shape.moveTo(0, r);
        shape.cubicTo(0, c, c, 0, r, 0);
        shape.lineTo(1, 0);
        shape.lineTo(1, 1);
        shape.lineTo(0, 1);
        shape.closeSubpath();
        QPainter painter(&rendered);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(side, side);
        painter.fillPath(shape, Qt::white);
    }
    return rendered.convertToFormat(QImage::Format_ARGB32);
}

void PaintUtils::clearRoundMaskCache()
{
    m_roundMaskCache.clear();
}

namespace {

// Columns a row is written in at once when all of them are whole or none is.
constexpr int kRowChunk = 32;

// Per chunk of kRowChunk columns: the rows whole in every column of it, and the rows whole
// in some column (empty as (0, 0)).
struct RowChunk
{
    Range all;
    Range any;
};

// Writes one row of a run of single-band columns: full where the row lies inside the column's
// whole rows [starts[i], ends[i]), elsewhere outside (Fill) or the pixel as it was.
template <bool Fill>
void fillCopRow(QRgb *line, int count, int y, const int *starts, const int *ends,
    const RowChunk *chunks, QRgb full, QRgb outside)
{
    int i = 0;
#if defined(__SSE2__)
    // Every pixel of the image passes here: chunks that are all whole or all outside take
    // plain stores, the others a select four pixels at a time.
    const __m128i row = _mm_set1_epi32(y);
    const __m128i fullValue = _mm_set1_epi32(int(full));
    const __m128i outsideValue = _mm_set1_epi32(int(outside));
    for (; i + kRowChunk <= count; i += kRowChunk) {
        const RowChunk &chunk = chunks[i / kRowChunk];
        __m128i *target = reinterpret_cast<__m128i *>(line + i);
        if (chunk.all.start <= y && y < chunk.all.end) {
            for (int k = 0; k < kRowChunk / 4; ++k)
                _mm_storeu_si128(target + k, fullValue);
            continue;
        }
        if (y < chunk.any.start || y >= chunk.any.end) {
            if (Fill) {
                for (int k = 0; k < kRowChunk / 4; ++k)
                    _mm_storeu_si128(target + k, outsideValue);
            }
            continue;
        }
        for (int k = 0; k < kRowChunk / 4; ++k) {
            const __m128i start
                = _mm_loadu_si128(reinterpret_cast<const __m128i *>(starts + i) + k);
            const __m128i end = _mm_loadu_si128(reinterpret_cast<const __m128i *>(ends + i) + k);
            const __m128i inside
                = _mm_andnot_si128(_mm_cmpgt_epi32(start, row), _mm_cmpgt_epi32(end, row));
            const __m128i other = Fill ? outsideValue : _mm_loadu_si128(target + k);
            _mm_storeu_si128(target + k,
                _mm_or_si128(_mm_and_si128(inside, fullValue), _mm_andnot_si128(inside, other)));
        }
    }
#else
    Q_UNUSED(chunks);
#endif
    for (; i < count; ++i) {
        if (starts[i] <= y && y < ends[i])
            line[i] = full;
        else if (Fill)
            line[i] = outside;
    }
}

// The pixel of a colour at a coverage, as the image stores it.
struct CopPixel
{
    QRgb rgb;
    int alpha;
    bool premultiplied;

    QRgb operator()(float share) const
    {
        const QRgb value = rgb | (QRgb(int(share * alpha)) << 24);
        return premultiplied ? qPremultiply(value) : value;
    }
};

// The columns a run of count blocks paints into: rect shortened to count columns and clipped
// to the picture; skipped is the index of the block of the first painted column (block i
// belongs to column rect.left() + i, also when the picture clips rect's left part). False when
// nothing is painted.
bool clipColumns(
    const QRect &rect, qsizetype count, const QSize &picture, QRect &clipped, int &skipped)
{
    if (count <= 0)
        return false;
    QRect target = rect;
    target.setWidth(int(std::min<qint64>(rect.width(), count)));
    clipped = target.intersected(QRect(QPoint(0, 0), picture));
    skipped = clipped.left() - target.left();
    return !clipped.isEmpty();
}

// clipColumns on the image, whose format becomes one of the two 32-bit ARGB ones.
bool copColumns(QImage &image, const QRect &rect, qsizetype count, QRect &clipped, int &skipped,
    CopPixel &pixel, const QColor &color)
{
    if (image.isNull() || !clipColumns(rect, count, image.size(), clipped, skipped))
        return false;
    const QImage::Format format = image.format();
    if (format != QImage::Format_ARGB32 && format != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32);
    pixel = CopPixel {color.rgba() & 0x00FFFFFFu, color.alpha(),
        image.format() == QImage::Format_ARGB32_Premultiplied};
    return true;
}

// One band a column, the common case: the rows each column covers whole are written row by
// row, in the image's memory order, and only the rows its outlines cross get their coverage
// computed, column by column.
class BandColumns
{
public:
    BandColumns(const Cop *cops, int columns, int rowBegin, int rowEnd, int rowCount)
        : m_bands(static_cast<size_t>(columns))
        , m_wholeStarts(static_cast<size_t>(columns))
        , m_wholeEnds(static_cast<size_t>(columns))
        , m_edges(static_cast<size_t>(columns))
    {
        const Rasterizer rasterizer(rowCount);
        for (int j = 0; j < columns; ++j) {
            Rasterizer::BandRows &band = m_bands[j];
            band = rasterizer.bandRows(cops[j], rowBegin, rowEnd);
            m_wholeStarts[j] = band.whole.start;
            m_wholeEnds[j] = band.whole.end;
            m_edges[j] = Edges {band.rows.start, band.whole.start,
                std::max(band.whole.end, band.rows.start), band.rows.end};
            if (band.rows.start < band.rows.end) {
                m_covered = m_covered.start < m_covered.end
                    ? Range(std::min(m_covered.start, band.rows.start),
                        std::max(m_covered.end, band.rows.end))
                    : band.rows;
            }
        }
        m_chunks.resize(static_cast<size_t>((columns + kRowChunk - 1) / kRowChunk));
        for (size_t c = 0; c < m_chunks.size(); ++c) {
            RowChunk &chunk = m_chunks[c];
            chunk.all = Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
            const int end = std::min(columns, int(c + 1) * kRowChunk);
            for (int j = int(c) * kRowChunk; j < end; ++j) {
                const Range &whole = m_bands[j].whole;
                chunk.all = Range(
                    std::max(chunk.all.start, whole.start), std::min(chunk.all.end, whole.end));
                if (whole.start >= whole.end)
                    continue;
                chunk.any = chunk.any.start < chunk.any.end
                    ? Range(
                        std::min(chunk.any.start, whole.start), std::max(chunk.any.end, whole.end))
                    : whole;
            }
        }
    }

    // The rows some column covers; empty as (0, 0).
    Range covered() const { return m_covered; }

    // Rows [y0, y1) of the columns; row y starts at bits + (y - firstRow) * bytesPerLine.
    // With outside, the pixels outside the bands are set to it, else they stay. With over,
    // the outlines' pixels are laid over what is there instead of replacing it.
    void paint(int y0, int y1, uchar *bits, qsizetype bytesPerLine, int firstRow,
        const CopPixel &pixel, const QRgb *outside, bool over = false) const
    {
        const auto rowAt = [bits, bytesPerLine, firstRow](int y) {
            return reinterpret_cast<QRgb *>(bits + (y - firstRow) * bytesPerLine);
        };
        const int columns = int(m_bands.size());
        const QRgb full = pixel(1.0f);
        for (int y = y0; y < y1; ++y) {
            if (outside)
                fillCopRow<true>(rowAt(y), columns, y, m_wholeStarts.data(), m_wholeEnds.data(),
                    m_chunks.data(), full, *outside);
            else
                fillCopRow<false>(rowAt(y), columns, y, m_wholeStarts.data(), m_wholeEnds.data(),
                    m_chunks.data(), full, 0);
        }
        for (int j = 0; j < columns; ++j) {
            const Edges &edges = m_edges[j];
            if (edges.upperFrom >= y1 || edges.lowerTo <= y0)
                continue;
            const Rasterizer::BandRows &band = m_bands[j];
            const int upperEnd = std::min(edges.upperTo, y1);
            const auto put = [&](int y) {
                QRgb &target = rowAt(y)[j];
                const QRgb value = pixel(Rasterizer::rowCoverage(band, y));
                target = over ? SourceOver::pixel(value, target) : value;
            };
            for (int y = std::max(edges.upperFrom, y0); y < upperEnd; ++y)
                put(y);
            const int lowerEnd = std::min(edges.lowerTo, y1);
            for (int y = std::max(edges.lowerFrom, y0); y < lowerEnd; ++y)
                put(y);
        }
    }

private:
    std::vector<Rasterizer::BandRows> m_bands;
    std::vector<int> m_wholeStarts;
    std::vector<int> m_wholeEnds;
    // Per column, the rows its outlines cross: [upperFrom, upperTo) and [lowerFrom, lowerTo).
    struct Edges
    {
        int upperFrom;
        int upperTo;
        int lowerFrom;
        int lowerTo;
    };
    std::vector<Edges> m_edges;
    std::vector<RowChunk> m_chunks;
    Range m_covered;
};

// Rows outside the bands keep their pixels.
void paintBands(QImage &image, const QRect &clipped, const Cop *cops, const CopPixel &pixel)
{
    const int rowBegin = clipped.top();
    const int rowEnd = clipped.bottom() + 1;
    const BandColumns bands(cops, clipped.width(), rowBegin, rowEnd, image.height());
    bands.paint(rowBegin, rowEnd, image.bits() + clipped.left() * qsizetype(sizeof(QRgb)),
        image.bytesPerLine(), 0, pixel, nullptr);
}

// The bands of the painted columns between two outlines: column j of clipped gets the band
// between edges skipped + j and skipped + j + 1.
std::vector<Cop> waveCops(
    const QList<float> &upper, const QList<float> &lower, const QRect &clipped, int skipped)
{
    std::vector<Cop> cops(static_cast<size_t>(clipped.width()));
    for (int j = 0; j < clipped.width(); ++j) {
        const qsizetype i = skipped + j;
        cops[j] = Cop {upper[i], lower[i], upper[i + 1], lower[i + 1], 1.0f};
    }
    return cops;
}

void drawCopColumns(
    QImage &image, const QColor &color, const QRect &rect, const QList<CopBlock> &blocks)
{
    QRect clipped;
    int skipped = 0;
    CopPixel pixel {};
    if (!copColumns(image, rect, blocks.size(), clipped, skipped, pixel, color))
        return;
    const int columns = clipped.width();
    const auto first = blocks.cbegin() + skipped;
    if (std::all_of(
            first, first + columns, [](const CopBlock &block) { return block.size() == 1; })) {
        std::vector<Cop> cops(static_cast<size_t>(columns));
        for (int j = 0; j < columns; ++j)
            cops[j] = blocks[skipped + j].first();
        paintBands(image, clipped, cops.data(), pixel);
        return;
    }

    uchar *bits = image.bits();
    const qsizetype bytesPerLine = image.bytesPerLine();
    const auto pixelAt = [bits, bytesPerLine](int x, int y) -> QRgb & {
        return reinterpret_cast<QRgb *>(bits + y * bytesPerLine)[x];
    };
    const int rowBegin = clipped.top();
    const int rowEnd = clipped.bottom() + 1;
    Rasterizer rasterizer(image.height());
    for (int j = 0; j < columns; ++j) {
        const Rasterizer::Coverage coverage
            = rasterizer.rasterize(blocks[skipped + j], rowBegin, rowEnd);
        for (int y = coverage.rows.start; y < coverage.rows.end; ++y)
            pixelAt(clipped.left() + j, y) = pixel(std::clamp(coverage.values[y], 0.0f, 1.0f));
    }
}

// drawWave's columns: limit is the number of blocks it makes for an image width.
qsizetype waveColumnCount(
    const QList<float> &upper, const QList<float> &lower, const QRect &rect, int width)
{
    const qsizetype count = std::min(upper.size(), lower.size());
    if (count < 2 || rect.left() >= width)
        return 0;
    // Column i is the band between edges i and i + 1.
    return std::min<qint64>(count - 1, qint64(width) - rect.left());
}

void drawWaveColumns(QImage &image, const QColor &color, const QRect &rect,
    const QList<float> &upper, const QList<float> &lower)
{
    const qsizetype limit = waveColumnCount(upper, lower, rect, image.width());
    QRect clipped;
    int skipped = 0;
    CopPixel pixel {};
    if (!copColumns(image, rect, limit, clipped, skipped, pixel, color))
        return;
    const std::vector<Cop> cops = waveCops(upper, lower, clipped, skipped);
    paintBands(image, clipped, cops.data(), pixel);
}

} // namespace

void PaintUtils::drawCops(
    QImage &image, const QColor &color, const QRect &rect, const QList<CopBlock> &blocks)
{
    drawCopColumns(image, color, rect, blocks);
}

void PaintUtils::drawWave(QImage &image, const QColor &color, const QRect &rect,
    const QList<float> &upper, const QList<float> &lower)
{
    drawWaveColumns(image, color, rect, upper, lower);
}

void PaintUtils::drawWaveStrips(const QSize &pictureSize, bool premultiplied, const QColor &color,
    const QRect &rect, const QList<float> &upper, const QList<float> &lower,
    const std::function<void(const QImage &strip, const QPoint &topLeft)> &sink)
{
    if (pictureSize.isEmpty() || !sink)
        return;
    const qsizetype limit = waveColumnCount(upper, lower, rect, pictureSize.width());
    QRect clipped;
    int skipped = 0;
    if (!clipColumns(rect, limit, pictureSize, clipped, skipped))
        return;
    const std::vector<Cop> cops = waveCops(upper, lower, clipped, skipped);
    const CopPixel pixel {color.rgba() & 0x00FFFFFFu, color.alpha(), premultiplied};
    const int columns = clipped.width();
    const BandColumns bands(
        cops.data(), columns, clipped.top(), clipped.bottom() + 1, pictureSize.height());
    const Range covered
        = Range::intersect(bands.covered(), Range(clipped.top(), clipped.bottom() + 1));
    if (covered.start >= covered.end)
        return;

    // A strip of this many bytes stays in the core's own cache between being painted and
    // being read by the sink; the whole picture would go out to memory and back.
    constexpr qsizetype kStripBytes = 512 * 1024;
    const int stripRows = int(std::min<qsizetype>(
        std::max<qsizetype>(kStripBytes / (qsizetype(columns) * qsizetype(sizeof(QRgb))), 8),
        covered.duration()));
    const QImage::Format format
        = premultiplied ? QImage::Format_ARGB32_Premultiplied : QImage::Format_ARGB32;
    static QImage buffer; // GUI thread only, as the class
    if (buffer.width() != columns || buffer.height() < stripRows || buffer.format() != format
        || !buffer.isDetached())
        buffer = QImage(columns, stripRows, format);
    if (buffer.isNull())
        return;
    const QRgb transparent = 0;
    for (int y0 = covered.start; y0 < covered.end; y0 += stripRows) {
        const int y1 = std::min(y0 + stripRows, covered.end);
        bands.paint(y0, y1, buffer.bits(), buffer.bytesPerLine(), y0, pixel, &transparent);
        const QImage strip(buffer.constBits(), columns, y1 - y0, buffer.bytesPerLine(), format);
        sink(strip, QPoint(clipped.left(), y0));
    }
}

bool PaintUtils::drawWaveOver(QImage &dest, const QPoint &origin, const QRect &deviceClip,
    const QSize &pictureSize, const QColor &color, const QRect &rect, const QList<float> &upper,
    const QList<float> &lower)
{
    const QImage::Format format = dest.format();
    if (color.alpha() != 255
        || (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied))
        return false;
    if (pictureSize.isEmpty())
        return true;
    const qsizetype limit = waveColumnCount(upper, lower, rect, pictureSize.width());
    QRect clipped;
    int skipped = 0;
    if (!clipColumns(rect, limit, pictureSize, clipped, skipped))
        return true;
    // The columns go whole or not at all: the rows are written a run of columns at a time.
    const QRect allowed = deviceClip.intersected(dest.rect());
    const QRect columns = clipped.translated(origin);
    if (columns.left() < allowed.left() || columns.right() > allowed.right())
        return false;
    const std::vector<Cop> cops = waveCops(upper, lower, clipped, skipped);
    const CopPixel pixel {color.rgba() & 0x00FFFFFFu, 255, true};
    const BandColumns bands(
        cops.data(), clipped.width(), clipped.top(), clipped.bottom() + 1, pictureSize.height());
    const Range rows = Range::intersect(bands.covered(),
        Range::intersect(Range(clipped.top(), clipped.bottom() + 1),
            Range(allowed.top() - origin.y(), allowed.bottom() + 1 - origin.y())));
    if (rows.start >= rows.end)
        return true;
    // Picture row y lands on dest row origin.y() + y.
    uchar *bits = dest.bits() + qsizetype(origin.y()) * dest.bytesPerLine()
        + qsizetype(columns.left()) * qsizetype(sizeof(QRgb));
    bands.paint(rows.start, rows.end, bits, dest.bytesPerLine(), 0, pixel, nullptr, true);
    return true;
}

Pixels PaintUtils::generatePixels(int width, int height)
{
    width = std::max(0, width);
    height = std::max(0, height);
    return Pixels(new QRgb[size_t(width) * size_t(height)], width, height);
}

Pixels PaintUtils::generatePixels(const QSize &size)
{
    return generatePixels(size.width(), size.height());
}

Pixels PaintUtils::generatePixels(int width, int height, QRgb value)
{
    Pixels pixels = generatePixels(width, height);
    std::fill(
        pixels.qRgb(), pixels.qRgb() + size_t(pixels.width()) * size_t(pixels.height()), value);
    return pixels;
}

Pixels PaintUtils::generatePixels(const QSize &size, QRgb value)
{
    return generatePixels(size.width(), size.height(), value);
}
