#pragma once

#include <QList>
#include <QMap>
#include <QPainterPath>
#include <QPointF>

// Sampling of curves given by points (x strictly increasing): linear, cubic Hermite and
// monotone cubic Hermite, plus polylines drawn along a Hermite curve at a fixed x step.
// Samplers take positions in ascending order (their cursor never moves back) and return
// one value per position. Flat point lists hold x0, y0, x1, y1, ...
// Any thread.
class CurveUtils
{
public:
    // Linear interpolation; extrapolated along the first or last segment.
    static QList<double> getSampleAt(const QList<QPointF> &points, const QList<double> &positions);
    // Cubic Hermite with finite-difference slopes; flat beyond both ends.
    static QList<double> getHermiteSampleAt(
        const QList<QPointF> &points, const QList<double> &positions);
    // Monotone cubic Hermite; flat beyond both ends. Two points or fewer: getSampleAt.
    static QList<double> getMonotonicHermiteSampleAt(
        const QList<QPointF> &points, const QList<double> &positions);
    // The slope of the monotone scheme at point index (meant for three points or more).
    static double MonotonicHermiteSlope(const QList<QPointF> &points, int index);
    static double LineSlopeWithLast(const QList<QPointF> &points, int index);
    static double LineSlopeWithNext(const QList<QPointF> &points, int index);

    // Polylines: the first point, then per segment the Hermite samples at x[k] + step,
    // x[k] + 2 step, ... below x[k + 1]; getPath and getPointPairs also hold every
    // segment's end point, getPoints does not. A step that is not positive samples nothing.
    static QPainterPath getPath(const QList<float> &flatPoints, float step);
    static QList<QPointF> getPointPairs(const QList<float> &flatPoints, float step);
    static QList<QPointF> getPointPairs(const QList<QPointF> &points, float step);
    static QList<float> getPoints(const QList<float> &flatPoints, float step);
    static QList<float> getPoints(const QList<QPointF> &points, float step);
    static QList<float> getPoints(const QMap<float, float> &points, float step);

    // The Hermite basis terms, each taking (s, w, a, b) with s = (x - x0) / (x1 - x0),
    // w = 1 - s, a = x - x0, b = x - x1.
    static double f1(double s, double w, double a, double b);
    static double f2(double s, double w, double a, double b);
    static double f3(double s, double w, double a, double b);
    static double f4(double s, double w, double a, double b);
};
