/*
 * Turns polylines and dots into anti-aliased coverage, one byte per device pixel, and paints it in
 * one colour. addPolyline stores a shape per segment and addDisc stores dots; coverage and paint
 * then both run rasterise over the shapes and stampDiscs over the dots. A sample line's spans are
 * merged and cells are combined by maximum, so a translucent line gets no darker where it crosses
 * itself. paint works in strips of 32 columns, each only as tall as what reaches into it, and maps
 * them back through the painter's transform, since the stored geometry is in device pixels.
 */
#include "Base/Utils/Paint/StrokeMask.h"

#include <QColor>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

// Columns a strip image holds: narrow enough that a sloping line's strip stays short.
constexpr int kStripColumns = 32;
// Bounds are clamped to this far from the origin, beyond any real device.
constexpr double kMaxExtentPx = 65536.0;
// Each device column is sampled by vertical lines, crossing the shapes in exact spans. While
// an edge stays inside a row across the column, the row's coverage is linear in x and one
// sample in the middle is exact; steeper edges get more samples, up to kMaxSubColumns, whose
// error is half a sample's width.
constexpr int kMaxSubColumns = 16;
// Dots are stamped from coverage computed once for each position within a pixel, in steps of
// 1 / kDiscPhases.
constexpr int kDiscPhases = 8;

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Clamped before the cast, because converting a double beyond int's range is undefined.
int clampedFloor(double v)
{
    return int(std::floor(std::clamp(v, -kMaxExtentPx, kMaxExtentPx)));
}

int clampedCeil(double v)
{
    return int(std::ceil(std::clamp(v, -kMaxExtentPx, kMaxExtentPx)));
}

} // namespace

// Builds a segment as a core rectangle, measured by the distance s along it from a, plus a disc at
// each Round end. A Flat end pushes the rectangle r past its point, which gives a square cap; an
// Open end stops at the point and leaves the join to the next shape.
StrokeMask::Shape StrokeMask::makeShape(
    const QPointF &a, const QPointF &b, double r, End endA, End endB)
{
    Shape shape;
    shape.a = a;
    shape.b = b;
    shape.r = r;
    shape.roundA = endA == End::Round;
    shape.roundB = endB == End::Round;
    const QPointF d = b - a;
    shape.length = std::hypot(d.x(), d.y());
    // Inside out at first, so that the first include sets all four sides.
    shape.left = shape.top = kInfinity;
    shape.right = shape.bottom = -kInfinity;
    const auto include = [&shape](double x, double y, double grow) {
        shape.left = std::min(shape.left, x - grow);
        shape.right = std::max(shape.right, x + grow);
        shape.top = std::min(shape.top, y - grow);
        shape.bottom = std::max(shape.bottom, y + grow);
    };
    // The highest count holds unless the slope below allows fewer. A shape of no length, which
    // consists of its discs alone, keeps it.
    double steepness = kMaxSubColumns;
    if (shape.length > 0.0) {
        shape.ux = d.x() / shape.length;
        shape.uy = d.y() / shape.length;
        // For (0, 0) to (10, 0) with r 1 and two Flat ends, s runs from -1 to 11.
        shape.sFrom = endA == End::Flat ? -r : 0.0;
        shape.sTo = endB == End::Flat ? shape.length + r : shape.length;
        // The core rectangle's corners bound it.
        const double nx = -shape.uy * r;
        const double ny = shape.ux * r;
        for (double s : {shape.sFrom, shape.sTo}) {
            const double cx = a.x() + shape.ux * s;
            const double cy = a.y() + shape.uy * s;
            include(cx + nx, cy + ny, 0.0);
            include(cx - nx, cy - ny, 0.0);
        }
        // Square caps have steep sides; round joins lie almost wholly inside the
        // neighbouring segments, so the body's slope decides.
        if (endA != End::Flat && endB != End::Flat
            && std::abs(shape.uy) < std::abs(shape.ux) * kMaxSubColumns)
            steepness = std::abs(shape.uy / shape.ux);
    }
    if (shape.roundA)
        include(a.x(), a.y(), r);
    if (shape.roundB)
        include(b.x(), b.y(), r);
    // Four samples per unit of slope: 0.5 gives 2, a level line is raised from 0 to 1, and a slope
    // of 4 or more reaches the limit of 16.
    shape.subColumns = std::clamp(int(std::ceil(4.0 * steepness)), 1, kMaxSubColumns);
    return shape;
}

void StrokeMask::addPolyline(const QList<QPointF> &points, double width)
{
    const double r = width / 2.0;
    // Written as a negation so that a NaN width is turned away too.
    if (!(r > 0.0) || !std::isfinite(r))
        return;
    QList<QPointF> kept;
    kept.reserve(points.size());
    for (const QPointF &p : points) {
        // A point that is not finite is left out, and its neighbours are joined directly.
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
            continue;
        // A repeated point would make a segment without length, which has no direction.
        if (!kept.isEmpty() && kept.last() == p)
            continue;
        kept.append(p);
    }
    // Every inner point gets one round join, from the segment that starts there.
    const qsizetype n = kept.size();
    // Points A, B and C give A to B with a Flat start and an Open end, then B to C with a Round
    // start and a Flat end. Fewer than two kept points add nothing.
    for (qsizetype i = 0; i + 1 < n; ++i) {
        m_shapes.push_back(makeShape(kept.at(i), kept.at(i + 1), r, i == 0 ? End::Flat : End::Round,
            i + 2 == n ? End::Flat : End::Open));
    }
}

void StrokeMask::addDisc(const QPointF &centre, double radius)
{
    if (!(radius > 0.0) || !std::isfinite(radius) || !std::isfinite(centre.x())
        || !std::isfinite(centre.y()))
        return;
    m_discs.push_back({centre, radius});
}

// Finds where the vertical line at x enters and leaves the shape. Returns false, with top and
// bottom untouched, when the line misses it or the crossing has no length.
bool StrokeMask::spanAt(const Shape &shape, double x, double &top, double &bottom)
{
    // The shape is convex, so the line crosses it in one span: the union of where it
    // crosses the core rectangle and the round ends.
    double y0 = kInfinity;
    double y1 = -kInfinity;
    if (shape.length > 0.0) {
        const double rx = x - shape.a.x();
        // Starts as the whole line and is narrowed by the two pairs of edges. A unit vector cannot
        // have both ux and uy at 0, so at least one pair makes the span finite.
        double c0 = -kInfinity;
        double c1 = kInfinity;
        bool inside = true;
        // Across the segment: |rx uy - (y - ay) ux| <= r.
        if (shape.ux != 0.0) {
            // The row of the centre line at x, and the half width measured vertically: at 45
            // degrees with r 1, half is about 1.41.
            const double centre = shape.a.y() + rx * shape.uy / shape.ux;
            const double half = shape.r / std::abs(shape.ux);
            c0 = centre - half;
            c1 = centre + half;
        } else {
            inside = std::abs(rx) <= shape.r;
        }
        // Along it: sFrom <= rx ux + (y - ay) uy <= sTo.
        if (inside) {
            if (shape.uy != 0.0) {
                double ya = shape.a.y() + (shape.sFrom - rx * shape.ux) / shape.uy;
                double yb = shape.a.y() + (shape.sTo - rx * shape.ux) / shape.uy;
                // A segment running upward has a negative uy, which swaps the order of its two
                // ends.
                if (ya > yb)
                    std::swap(ya, yb);
                c0 = std::max(c0, ya);
                c1 = std::min(c1, yb);
            } else {
                // On a level segment s does not depend on y, so the line passes the ends as a
                // whole or not at all.
                const double s = rx * shape.ux;
                inside = s >= shape.sFrom && s <= shape.sTo;
            }
        }
        if (inside && c0 < c1) {
            y0 = c0;
            y1 = c1;
        }
    }
    const auto disc = [x, &shape, &y0, &y1](const QPointF &centre) {
        const double dx = x - centre.x();
        // Half the chord by Pythagoras: r 5 and dx 3 give sqrt(25 - 9) = 4.
        const double h = shape.r * shape.r - dx * dx;
        if (h > 0.0) {
            const double half = std::sqrt(h);
            y0 = std::min(y0, centre.y() - half);
            y1 = std::max(y1, centre.y() + half);
        }
    };
    if (shape.roundA)
        disc(shape.a);
    if (shape.roundB)
        disc(shape.b);
    if (!(y0 < y1))
        return false;
    top = y0;
    bottom = y1;
    return true;
}

// Sums per column how much of each row is covered, then raises the bytes of out to that. out holds
// rect's rows, stride bytes apart, and may already carry coverage.
void StrokeMask::rasterise(
    const std::vector<const Shape *> &shapes, const QRect &rect, unsigned char *out, int stride)
{
    const int height = rect.height();
    const int width = rect.width();
    if (height <= 0 || width <= 0)
        return;
    std::vector<float> column(std::size_t(height), 0.0f);
    std::vector<const Shape *> near;
    std::vector<std::pair<double, double>> spans;
    const double rowOrigin = rect.top();
    for (int i = 0; i < width; ++i) {
        const int x = rect.left() + i;
        near.clear();
        int subColumns = 1;
        for (const Shape *shape : shapes) {
            // A shape that only touches the column's edge is left out. The highest sample count
            // among the shapes serves them all, as their spans are merged line by line.
            if (shape->right > x && shape->left < x + 1) {
                near.push_back(shape);
                subColumns = std::max(subColumns, shape->subColumns);
            }
        }
        if (near.empty())
            continue;
        int touchedFirst = height;
        int touchedLast = -1;
        const float weight = 1.0f / float(subColumns);
        for (int sub = 0; sub < subColumns; ++sub) {
            // The middle of each sub-column: four samples at x 10 lie at 10.125, 10.375, 10.625
            // and 10.875.
            const double lineX = x + (sub + 0.5) / subColumns;
            spans.clear();
            for (const Shape *shape : near) {
                double top = 0.0;
                double bottom = 0.0;
                if (lineX > shape->left && lineX < shape->right
                    && spanAt(*shape, lineX, top, bottom))
                    spans.emplace_back(top - rowOrigin, bottom - rowOrigin);
            }
            if (spans.empty())
                continue;
            // Ordered by top, because the merge compares a span only with the last one kept.
            if (spans.size() > 1)
                std::sort(spans.begin(), spans.end());
            // Merged, so that overlapping shapes cover a row once and abutting ones add up.
            std::size_t kept = 0;
            // Merges in place, kept being the last finished span: (0, 2), (1, 3), (5, 6) become
            // (0, 3), (5, 6).
            for (std::size_t k = 1; k < spans.size(); ++k) {
                if (spans[k].first <= spans[kept].second)
                    spans[kept].second = std::max(spans[kept].second, spans[k].second);
                else
                    spans[++kept] = spans[k];
            }
            for (std::size_t k = 0; k <= kept; ++k) {
                const double y0 = std::max(spans[k].first, 0.0);
                const double y1 = std::min(spans[k].second, double(height));
                if (!(y0 < y1))
                    continue;
                const int first = int(y0);
                // A span ending exactly on a row's edge does not reach the next row: y1 = 5.0
                // gives last = 4.
                const int last = std::min(height - 1, int(std::ceil(y1)) - 1);
                touchedFirst = std::min(touchedFirst, first);
                touchedLast = std::max(touchedLast, last);
                if (first == last) {
                    column[std::size_t(first)] += float(y1 - y0) * weight;
                    continue;
                }
                // The end rows get the part they hold: 2.25 to 5.5 adds 0.75 to row 2, 1 to rows 3
                // and 4, and 0.5 to row 5, each times weight.
                column[std::size_t(first)] += float(first + 1 - y0) * weight;
                for (int row = first + 1; row < last; ++row)
                    column[std::size_t(row)] += weight;
                column[std::size_t(last)] += float(y1 - last) * weight;
            }
        }
        if (touchedLast < touchedFirst)
            continue;
        unsigned char *cell = out + std::ptrdiff_t(touchedFirst) * stride + i;
        for (int row = touchedFirst; row <= touchedLast; ++row, cell += stride) {
            float &c = column[std::size_t(row)];
            // Sums of float weights can end slightly above 1, hence the cap; half coverage gives
            // 127.5 + 0.5 = 128.
            const auto value = static_cast<unsigned char>(std::min(c, 1.0f) * 255.0f + 0.5f);
            *cell = std::max(*cell, value);
            // The buffer is shared by all columns of rect, so touched rows go back to 0 for the
            // next one.
            c = 0.0f;
        }
    }
}

QPoint StrokeMask::stampOrigin(const Disc &disc)
{
    // The whole pixel the disc's bounds start on, once they are rounded to a phase step.
    const double half = 0.5 / kDiscPhases;
    // A left edge at 10.95 becomes 11.0125, so origin 11 and phase 0; without half it would be
    // origin 10 and phase 8, one past the last.
    return QPoint(clampedFloor(disc.centre.x() - disc.radius + half),
        clampedFloor(disc.centre.y() - disc.radius + half));
}

const StrokeMask::Stamp &StrokeMask::stampFor(std::vector<Stamp> &stamps, const Disc &disc)
{
    const QPoint origin = stampOrigin(disc);
    // The edge's distance from the origin in eighths of a pixel: an edge at 10.3 lies 2.4 eighths
    // in and is stamped at phase 2, as if at 10.25.
    const int phaseX
        = std::clamp(int(std::lround((disc.centre.x() - disc.radius - origin.x()) * kDiscPhases)),
            0, kDiscPhases - 1);
    const int phaseY
        = std::clamp(int(std::lround((disc.centre.y() - disc.radius - origin.y()) * kDiscPhases)),
            0, kDiscPhases - 1);
    // The radius must match exactly, so dots of one size share at most 8 * 8 = 64 stamps.
    for (const Stamp &stamp : stamps) {
        if (stamp.radius == disc.radius && stamp.phaseX == phaseX && stamp.phaseY == phaseY)
            return stamp;
    }
    Stamp stamp;
    stamp.radius = disc.radius;
    stamp.phaseX = phaseX;
    stamp.phaseY = phaseY;
    const double r = disc.radius;
    // Puts the disc's left and top edges at the phase offset from cell (0, 0). As both ends of the
    // shape are this centre, it has no core and the Round end alone draws the disc.
    const QPointF centre(double(phaseX) / kDiscPhases + r, double(phaseY) / kDiscPhases + r);
    Shape shape = makeShape(centre, centre, r, End::Round, End::Open);
    stamp.rect = QRect(0, 0, int(std::ceil(centre.x() + r)), int(std::ceil(centre.y() + r)));
    stamp.cells.assign(std::size_t(stamp.rect.width()) * std::size_t(stamp.rect.height()), 0);
    rasterise({&shape}, stamp.rect, stamp.cells.data(), stamp.rect.width());
    // The returned reference points into stamps, and adding another stamp may move them, so it
    // must not be kept across calls; stampDiscs asks again for each disc.
    stamps.push_back(std::move(stamp));
    return stamps.back();
}

void StrokeMask::stampDiscs(const std::vector<const Disc *> &discs, std::vector<Stamp> &stamps,
    const QRect &rect, unsigned char *out, int stride)
{
    for (const Disc *disc : discs) {
        const Stamp &stamp = stampFor(stamps, *disc);
        const QPoint origin = stampOrigin(*disc);
        const int x0 = origin.x();
        const int y0 = origin.y();
        // Cuts the stamp to rect; toX and toY are one past the last pixel.
        const int fromX = std::max(x0, rect.left());
        const int toX = std::min(x0 + stamp.rect.width(), rect.right() + 1);
        const int fromY = std::max(y0, rect.top());
        const int toY = std::min(y0 + stamp.rect.height(), rect.bottom() + 1);
        for (int y = fromY; y < toY; ++y) {
            const unsigned char *src
                = stamp.cells.data() + std::size_t(y - y0) * stamp.rect.width() + (fromX - x0);
            unsigned char *dst
                = out + std::ptrdiff_t(y - rect.top()) * stride + (fromX - rect.left());
            for (int x = fromX; x < toX; ++x, ++src, ++dst)
                *dst = std::max(*dst, *src);
        }
    }
}

std::vector<unsigned char> StrokeMask::coverage(const QRect &rect) const
{
    // Rows of rect.width() bytes without padding, top row first; a rect without area gives an
    // empty vector.
    std::vector<unsigned char> out(
        std::size_t(std::max(0, rect.width())) * std::size_t(std::max(0, rect.height())), 0);
    if (out.empty())
        return out;
    std::vector<const Shape *> shapes;
    shapes.reserve(m_shapes.size());
    for (const Shape &shape : m_shapes)
        shapes.push_back(&shape);
    rasterise(shapes, rect, out.data(), rect.width());
    std::vector<const Disc *> discs;
    for (const Disc &disc : m_discs)
        discs.push_back(&disc);
    std::vector<Stamp> stamps;
    stampDiscs(discs, stamps, rect, out.data(), rect.width());
    return out;
}

bool StrokeMask::canPaint(QPainter *painter)
{
    // Other engines (pictures, printers, recorders) keep the shapes as vectors.
    if (!painter || !painter->isActive() || !painter->paintEngine()
        || painter->paintEngine()->type() != QPaintEngine::Raster)
        return false;
    const QTransform tx = painter->deviceTransform();
    // Under moves and positive scales a device rectangle maps back to an upright logical one, and
    // the transform can be inverted; paint needs both and draws nothing otherwise.
    return tx.type() <= QTransform::TxScale && tx.m11() > 0.0 && tx.m22() > 0.0;
}

void StrokeMask::paint(QPainter *painter, const QColor &color) const
{
    if (isEmpty() || !canPaint(painter) || color.alpha() == 0)
        return;
    int left = std::numeric_limits<int>::max();
    int right = std::numeric_limits<int>::min();
    for (const Shape &shape : m_shapes) {
        left = std::min(left, clampedFloor(shape.left));
        right = std::max(right, clampedCeil(shape.right));
    }
    for (const Disc &disc : m_discs) {
        left = std::min(left, clampedFloor(disc.centre.x() - disc.radius));
        // The extra column leaves room for a stamp that phase rounding moved to the right.
        right = std::max(right, clampedCeil(disc.centre.x() + disc.radius) + 1);
    }
    if (right <= left)
        return;
    // Every strip gets the shapes that reach into it and the rows they span there.
    const int strips = (right - left + kStripColumns - 1) / kStripColumns;
    // Inside out, so that a strip nothing reaches keeps its top beyond its bottom and is skipped
    // when painting.
    std::vector<int> stripTop(std::size_t(strips), std::numeric_limits<int>::max());
    std::vector<int> stripBottom(std::size_t(strips), std::numeric_limits<int>::min());
    std::vector<std::vector<const Shape *>> stripShapes(static_cast<std::size_t>(strips));
    std::vector<std::vector<const Disc *>> stripDiscs(static_cast<std::size_t>(strips));
    const auto spread = [&](double l, double r, double t, double b, const auto &add) {
        // A disc's margin can begin one column before left; the division rounds toward zero, so -1
        // / 32 is still strip 0.
        const int first = (clampedFloor(l) - left) / kStripColumns;
        // The right bound is one past the last column: with left 0, a shape ending at 64 gives 63
        // / 32 = 1 and stays out of strip 2.
        const int last = std::min(strips - 1, (clampedCeil(r) - 1 - left) / kStripColumns);
        for (int s = first; s <= last; ++s) {
            add(std::size_t(s));
            stripTop[std::size_t(s)] = std::min(stripTop[std::size_t(s)], clampedFloor(t));
            stripBottom[std::size_t(s)] = std::max(stripBottom[std::size_t(s)], clampedCeil(b));
        }
    };
    for (const Shape &shape : m_shapes) {
        spread(shape.left, shape.right, shape.top, shape.bottom,
            [&](std::size_t s) { stripShapes[s].push_back(&shape); });
    }
    for (const Disc &disc : m_discs) {
        // A stamp may sit up to a phase step further than the disc.
        const double r = disc.radius + 1.0;
        spread(disc.centre.x() - r, disc.centre.x() + r, disc.centre.y() - r, disc.centre.y() + r,
            [&](std::size_t s) { stripDiscs[s].push_back(&disc); });
    }

    // The colour at every coverage.
    QRgb shades[256];
    {
        const QRgb premultiplied = qPremultiply(color.rgba());
        const unsigned alpha = unsigned(qAlpha(premultiplied));
        const unsigned red = unsigned(qRed(premultiplied));
        const unsigned green = unsigned(qGreen(premultiplied));
        const unsigned blue = unsigned(qBlue(premultiplied));
        // Scales all four premultiplied channels alike, rounded: red 200 at c 128 gives 25727 /
        // 255 = 100. shades[0] is fully clear.
        for (unsigned c = 0; c < 256; ++c) {
            shades[c] = qRgba(int((red * c + 127) / 255), int((green * c + 127) / 255),
                int((blue * c + 127) / 255), int((alpha * c + 127) / 255));
        }
    }
    // drawImage takes logical coordinates, so each strip's device rectangle is mapped back: at a
    // scale of 2, 32 columns become 16 units and land on their own 32 pixels again.
    const QTransform back = painter->deviceTransform().inverted();
    std::vector<unsigned char> cells;
    // Kept over all strips, so a disc that crosses a strip border is computed once.
    std::vector<Stamp> stamps;
    for (int s = 0; s < strips; ++s) {
        if (stripTop[std::size_t(s)] >= stripBottom[std::size_t(s)])
            continue;
        const int x0 = left + s * kStripColumns;
        const QRect rect(x0, stripTop[std::size_t(s)], std::min(kStripColumns, right - x0),
            stripBottom[std::size_t(s)] - stripTop[std::size_t(s)]);
        const int width = rect.width();
        // Cleared for each strip, because rasterise and stampDiscs only ever raise a cell.
        cells.assign(std::size_t(width) * std::size_t(rect.height()), 0);
        rasterise(stripShapes[std::size_t(s)], rect, cells.data(), width);
        stampDiscs(stripDiscs[std::size_t(s)], stamps, rect, cells.data(), width);

        QImage image(rect.size(), QImage::Format_ARGB32_Premultiplied);
        // A new QImage starts with undefined contents, so every pixel is written, clear ones
        // included.
        for (int y = 0; y < rect.height(); ++y) {
            QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            const unsigned char *row = cells.data() + std::size_t(y) * width;
            for (int x = 0; x < width; ++x)
                line[x] = shades[row[x]];
        }
        painter->drawImage(back.mapRect(QRectF(rect)), image);
    }
}
