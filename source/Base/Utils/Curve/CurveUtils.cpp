/*
 * Evaluates curves through points in two ways: at positions the caller gives, in double precision,
 * or as a polyline sampled in fixed steps, with single-precision positions. The first way finds
 * the segment for each position and applies either a straight line or a cubic Hermite with slopes
 * chosen by the public method; the second goes through buildPolyline, whose sink decides the form
 * of the result. Points must be ordered by ascending x, and so must the positions, because the
 * segment search only moves forward. Nothing is kept between calls.
 */
#include "Base/Utils/Curve/CurveUtils.h"

#include <vector>

#include "Base/Utils/Math/MathUtils.h"

namespace {

// Two points with the same x have no slope between them; taking it as flat keeps every
// sample finite (a vertical step stays a step).
double secant(const QPointF &a, const QPointF &b)
{
    const double dx = b.x() - a.x();
    return dx == 0.0 ? 0.0 : (b.y() - a.y()) / dx;
}

// The cubic Hermite segment from (x0, y0) with slope m0 to (x1, y1) with slope m1, at x.
double hermiteAt(double x, double x0, double y0, double m0, double x1, double y1, double m1)
{
    // Avoids dividing by zero. This happens at points sharing an x, and also when a position falls
    // exactly on the first point, where sampleHermite passes the position as both ends.
    if (x1 == x0)
        return x <= x0 ? y0 : y1;
    // s runs from 0 to 1 across the segment and w from 1 to 0, so s + w = 1. a and b are the
    // signed distances to the two ends and carry the slopes' share.
    const double s = (x - x0) / (x1 - x0);
    const double w = (x - x1) / (x0 - x1);
    const double a = x - x0;
    const double b = x - x1;
    return y0 * CurveUtils::f1(s, w, a, b) + y1 * CurveUtils::f2(s, w, a, b)
        + m0 * CurveUtils::f3(s, w, a, b) + m1 * CurveUtils::f4(s, w, a, b);
}

// Evaluates the Hermite curve through points with slopeAt(k) at every position. Beyond
// the ends the position itself becomes an end point with the outer point's y and slope
// 0, so the curve is flat there.
template <typename SlopeAt>
QList<double> sampleHermite(
    const QList<QPointF> &points, const QList<double> &positions, SlopeAt slopeAt)
{
    QList<double> values;
    values.reserve(positions.size());
    const qsizetype count = points.size();
    if (count == 0) {
        values.fill(0.0, positions.size());
        return values;
    }
    // Index of the first point not left of x; the segment is the one that ends there. It never
    // goes back, so a smaller position after a larger one would be evaluated on the wrong segment.
    qsizetype j = 0;
    // Consecutive positions mostly share a segment; its slopes are worked out once.
    qsizetype slopesOf = -1;
    double leftSlope = 0.0;
    double rightSlope = 0.0;
    for (const double x : positions) {
        while (j < count && points[j].x() < x)
            ++j;
        // slopesOf starts at -1, which j never equals, so the first position always computes its
        // slopes.
        if (j != slopesOf) {
            leftSlope = j > 0 ? slopeAt(int(j - 1)) : 0.0;
            rightSlope = j < count ? slopeAt(int(j)) : 0.0;
            slopesOf = j;
        }
        double xl, yl, xr, yr;
        // With j at 0 the left end is the position itself: s and a are 0 there, so the formula
        // returns the first point's y whatever the right slope is. The right end mirrors this when
        // j reaches count.
        if (j > 0) {
            xl = points[j - 1].x();
            yl = points[j - 1].y();
        } else {
            xl = x;
            yl = points[0].y();
        }
        if (j < count) {
            xr = points[j].x();
            yr = points[j].y();
        } else {
            xr = x;
            yr = points[count - 1].y();
        }
        values.append(hermiteAt(x, xl, yl, leftSlope, xr, yr, rightSlope));
    }
    return values;
}

// The polyline of the flat points: sink(x, value) for the first point, every sample and,
// with withEnds, every segment's end point. Positions are single precision.
template <typename Sink>
void buildPolyline(const QList<float> &flat, float step, bool withEnds, Sink sink)
{
    // Integer division drops a trailing x that has no y.
    const qsizetype count = flat.size() / 2;
    if (count == 0)
        return;
    const auto xAt = [&flat](qsizetype k) { return flat[2 * k]; };
    const auto yAt = [&flat](qsizetype k) { return flat[2 * k + 1]; };

    // Inner points take the slope between their two neighbours; the first and last keep 0, so the
    // curve leaves and arrives flat. For (0,0), (1,1), (2,4) the middle slope is (4 - 0) / (2 - 0)
    // = 2.
    std::vector<float> slopes(size_t(count), 0.0f);
    for (qsizetype k = 1; k + 1 < count; ++k) {
        const float dx = xAt(k + 1) - xAt(k - 1);
        slopes[size_t(k)] = dx == 0.0f ? 0.0f : (yAt(k + 1) - yAt(k - 1)) / dx;
    }

    sink(xAt(0), double(yAt(0)));
    for (qsizetype k = 0; k + 1 < count; ++k) {
        const float x0 = xAt(k);
        const float x1 = xAt(k + 1);
        // A step of 0 or less adds no samples, which leaves the plain points. Otherwise sampling
        // restarts from each segment's own start: from x 0 to 1 with step 0.25 the samples lie at
        // 0.25, 0.5 and 0.75, and 1 comes only from withEnds.
        if (step > 0.0f) {
            float x = x0 + step;
            while (x < x1) {
                sink(x,
                    hermiteAt(
                        x, x0, yAt(k), slopes[size_t(k)], x1, yAt(k + 1), slopes[size_t(k + 1)]));
                const float next = x + step;
                // Without this the loop would never end for large x: at 16777216 a float cannot
                // represent x + 1, so a step of 1 leaves x unchanged.
                if (!(next > x))
                    break; // the step vanished against x in single precision
                x = next;
            }
        }
        if (withEnds)
            sink(x1, double(yAt(k + 1)));
    }
}

// Narrows to single precision, so points whose x differ by less than a float can show become a
// vertical step.
QList<float> flatten(const QList<QPointF> &points)
{
    QList<float> flat;
    flat.reserve(points.size() * 2);
    for (const QPointF &p : points) {
        flat.append(float(p.x()));
        flat.append(float(p.y()));
    }
    return flat;
}

} // namespace

QList<double> CurveUtils::getSampleAt(const QList<QPointF> &points, const QList<double> &positions)
{
    QList<double> values;
    values.reserve(positions.size());
    const qsizetype count = points.size();
    // One point has no segment, so its y holds everywhere; no points give 0 for each position.
    if (count < 2) {
        values.fill(count == 0 ? 0.0 : points[0].y(), positions.size());
        return values;
    }
    qsizetype j = 0;
    for (const double x : positions) {
        while (j < count && points[j].x() < x)
            ++j;
        // The segment ending at j; the first or last one outside the points.
        const qsizetype right = j == 0 ? 1 : (j == count ? count - 1 : j);
        const QPointF &p = points[right - 1];
        const QPointF &q = points[right];
        const float xf = float(x);
        if (p.x() == q.x())
            values.append(xf <= p.x() ? p.y() : q.y());
        else
            values.append(MathUtils::LineValue(p, q, xf));
    }
    return values;
}

QList<double> CurveUtils::getHermiteSampleAt(
    const QList<QPointF> &points, const QList<double> &positions)
{
    const qsizetype count = points.size();
    std::vector<double> slopes(size_t(count), 0.0);
    // With exactly two points both slopes are the secant, and the Hermite segment becomes the
    // straight line between them.
    if (count >= 2) {
        slopes.front() = secant(points[0], points[1]);
        slopes.back() = secant(points[count - 2], points[count - 1]);
    }
    for (qsizetype k = 1; k + 1 < count; ++k)
        slopes[size_t(k)] = secant(points[k - 1], points[k + 1]);
    // With three or more points the ends copy their inner neighbour's slope, replacing the secants
    // set above. This has to follow the loop that fills the inner slopes.
    if (count >= 3) {
        slopes.front() = slopes[1];
        slopes.back() = slopes[size_t(count - 2)];
    }
    return sampleHermite(points, positions, [&slopes](int k) { return slopes[size_t(k)]; });
}

QList<double> CurveUtils::getMonotonicHermiteSampleAt(
    const QList<QPointF> &points, const QList<double> &positions)
{
    // Two points or fewer are read as a straight line, so positions beyond the ends go to
    // MathUtils::LineValue and not to the flat ends of sampleHermite.
    if (points.size() <= 2)
        return getSampleAt(points, positions);
    return sampleHermite(
        points, positions, [&points](int k) { return MonotonicHermiteSlope(points, k); });
}

double CurveUtils::MonotonicHermiteSlope(const QList<QPointF> &points, int index)
{
    const qsizetype count = points.size();
    if (index < 0 || index >= count || count < 2)
        return 0.0;
    if (count == 2)
        return secant(points[0], points[1]);
    // The end slopes depend on the neighbouring inner slope. The recursion is one level deep: with
    // at least three points, index 1 and index count - 2 are inner points.
    if (index == 0)
        return secant(points[0], points[1]) - 0.5 * MonotonicHermiteSlope(points, 1);
    if (index == count - 1)
        return secant(points[count - 2], points[count - 1])
            - 0.5 * MonotonicHermiteSlope(points, int(count - 2));
    const double before = secant(points[index - 1], points[index]);
    const double after = secant(points[index], points[index + 1]);
    // An extremum or a flat secant keeps the curve from overshooting.
    if (before * after <= 0.0)
        return 0.0;
    // Harmonic mean of the two secants, which stays near the flatter one: 1 and 3 give 2 / (1 +
    // 1/3) = 1.5 where the plain average is 2. The test above also keeps a zero secant out of
    // these divisions.
    return 2.0 / (1.0 / before + 1.0 / after);
}

// The first point has no predecessor and an index outside the list has no segment; both give 0, as
// does a vertical step.
double CurveUtils::LineSlopeWithLast(const QList<QPointF> &points, int index)
{
    if (index < 1 || index >= points.size())
        return 0.0;
    return secant(points[index - 1], points[index]);
}

double CurveUtils::LineSlopeWithNext(const QList<QPointF> &points, int index)
{
    if (index < 0 || index + 1 >= points.size())
        return 0.0;
    return secant(points[index], points[index + 1]);
}

QPainterPath CurveUtils::getPath(const QList<float> &flatPoints, float step)
{
    QPainterPath path;
    bool first = true;
    // The first call from buildPolyline is the first point and must open the path with moveTo; a
    // lineTo there would draw a line from the origin. Empty input gives an empty path.
    buildPolyline(flatPoints, step, true, [&path, &first](float x, double value) {
        if (first)
            path.moveTo(x, value);
        else
            path.lineTo(x, value);
        first = false;
    });
    return path;
}

QList<QPointF> CurveUtils::getPointPairs(const QList<float> &flatPoints, float step)
{
    QList<QPointF> result;
    buildPolyline(flatPoints, step, true,
        [&result](float x, double value) { result.append(QPointF(x, value)); });
    return result;
}

QList<QPointF> CurveUtils::getPointPairs(const QList<QPointF> &points, float step)
{
    return getPointPairs(flatten(points), step);
}

QList<float> CurveUtils::getPoints(const QList<float> &flatPoints, float step)
{
    QList<float> result;
    // With withEnds false the result holds the first point and the samples between points. Later
    // points are left out, so a step of 0 gives just the first point.
    buildPolyline(flatPoints, step, false, [&result](float x, double value) {
        result.append(x);
        result.append(float(value));
    });
    return result;
}

QList<float> CurveUtils::getPoints(const QList<QPointF> &points, float step)
{
    return getPoints(flatten(points), step);
}

QList<float> CurveUtils::getPoints(const QMap<float, float> &points, float step)
{
    QList<float> flat;
    flat.reserve(points.size() * 2);
    // QMap iterates by ascending key and holds each key once, which gives the x order that
    // buildPolyline relies on.
    for (auto it = points.cbegin(); it != points.cend(); ++it) {
        flat.append(it.key());
        flat.append(it.value());
    }
    return getPoints(flat, step);
}

// Weight of the left y: 1 at the left end, 0 at the right, and (2 * 0.5 + 1) * 0.25 = 0.5 in the
// middle. f2 mirrors it for the right y, so the two always add up to 1.
double CurveUtils::f1(double s, double w, double a, double b)
{
    return (2.0 * s + 1.0) * w * w;
}

double CurveUtils::f2(double s, double w, double a, double b)
{
    return (2.0 * w + 1.0) * s * s;
}

// Weight of the left slope. It is 0 at both ends, so slopes bend the curve without moving it off
// its points; f4 does the same for the right slope, with b negative inside the segment.
double CurveUtils::f3(double s, double w, double a, double b)
{
    return a * w * w;
}

double CurveUtils::f4(double s, double w, double a, double b)
{
    return b * s * s;
}
