#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include "Base/Utils/Math/Circle.h"
#include "Base/Utils/Math/FastSinc.h"
#include "Base/Utils/Range/RangeF.h"

// Small numeric helpers shared by the whole program. Colour helpers work on channels
// 0..255 and truncate toward zero; a colour whose channels leave 0..255 comes back invalid
// rather than clamped. Every hit test is closed (an edge or a touching range is inside)
// and false when a NaN takes part.
// Any thread, except getFastSinc (GUI thread only).
class MathUtils
{
public:
    // Interpolation and powers.
    // a at t == 0, b at t == 1, else a AND b.
    static bool FloorLerp(bool a, bool b, float t);
    static float LineLerp(float a, float b, float t);
    static double LineLerp(double a, double b, double t);
    static QPointF LineLerp(const QPointF &p, const QPointF &q, float t);
    // Per channel (red, green, blue, alpha), single precision, truncated.
    static QColor LineLerp(const QColor &c, const QColor &d, float t);
    static float SinLerp(float a, float b, float t);
    // The y of the straight line through p and q at x.
    static double LineValue(const QPointF &p, const QPointF &q, float x);
    static double Average(double a, double b);
    static double Square(double x);
    static double Cubic(double x);
    static double Quad(double x);
    // Truncation toward zero that cannot overflow: NaN gives 0, values beyond int saturate.
    static int SaturatingTruncToInt(double value);

    // Colours. Packed values are 32-bit ARGB (alpha in the top byte).
    // The alpha byte scaled by factor (truncated, kept within 0..255); rgb unchanged.
    static unsigned Alpha(unsigned argb, float factor);
    static QColor Alpha(const QColor &color, float factor);
    // Per byte: a * b / 255.
    static unsigned Multiply(unsigned a, unsigned b);
    // Every pixel's channels multiplied by the matching channel of argb (/ 255). Images
    // that are not ARGB32, ARGB32_Premultiplied or RGB32 are converted to ARGB32 first.
    static void Multiply(QImage &image, unsigned argb);
    static QColor Reverse(const QColor &color);
    // QColor::lighter / darker with factor int((f + 1) * 100): f = 0.2 gives 120.
    static QColor Lighter(const QColor &color, double f);
    static QColor Darker(const QColor &color, double f);
    // over painted on base by over's own alpha; the result's alpha also moves toward 255.
    static QColor MixColor(const QColor &base, const QColor &over);

    // Geometry and hit tests.
    static float Distance(const QPointF &p, const QPointF &q);
    // A rectangle of size placed in frame + offset by Qt alignment flags (centre wins over
    // right/bottom; left/top otherwise).
    static QRectF GetRectFromAlign(
        const QRectF &frame, const QPointF &offset, const QSizeF &size, int alignment);
    static RangeF RangeX(const QRectF &rect);
    static RangeF RangeY(const QRectF &rect);
    static bool Raycast(const RangeF &range, float value);
    static bool Raycast(const RangeF &a, const RangeF &b);
    static bool Raycast(const QRectF &rect, const QPointF &point);
    static bool Raycast(const QRectF &a, const QRectF &b);
    static bool Raycast(const Circle &circle, const QPointF &point);

    // Signal processing.
    // 1 for n <= 0; exact up to 12!, beyond that the largest int.
    static int Factorial(int n);
    // The series of the modified Bessel function I0(x), cut after `terms` terms.
    static double I0(int terms, double x);
    // sin(x) / x, 1 at 0.
    static double Sinc(double x);
    // n values of a Kaiser window of shape beta (I0 cut after 20 terms); one value is 1.
    static QList<double> KaiserWin(int n, double beta);
    // The shared table for halfWidth at resolution 512, built on first request. The
    // reference stays valid for the whole process. GUI thread only.
    static const FastSinc &getFastSinc(int halfWidth);
};
