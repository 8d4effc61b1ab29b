/*
 * Supplies the arithmetic for blending, colours, placement, hit tests and kernel tables, and keeps
 * no state apart from the table cache in getFastSinc. Interpolated or scaled QColor channels pass
 * through channelOf, which marks an out-of-range value as -1, and then colorOf, which turns that
 * mark into an invalid colour. KaiserWin normalises values from I0, the FastSinc constructor
 * multiplies that window into its sinc, and getFastSinc keeps the finished tables. MixColor and
 * the circle test build on LineLerp and Distance in the same way.
 */
#include "Base/Utils/Math/MathUtils.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace {

// A channel value truncated toward zero, or -1 when it leaves 0..255 (NaN included).
int channelOf(float value)
{
    // The bounds are open because the cast drops the fraction: -0.5 becomes 0 and 255.9 becomes
    // 255. NaN fails both comparisons, so it never reaches the cast.
    if (!(value > -1.0f && value < 256.0f))
        return -1;
    return static_cast<int>(value);
}

// The colour of four channels, invalid (not clamped) when one leaves 0..255.
QColor colorOf(int r, int g, int b, int a)
{
    const auto inRange = [](int v) { return v >= 0 && v <= 255; };
    if (!inRange(r) || !inRange(g) || !inRange(b) || !inRange(a))
        return QColor();
    return QColor(r, g, b, a);
}

// True for formats that store a pixel as one 32-bit QRgb, which the image Multiply relies on when
// it casts scan lines.
bool hasArgb32Layout(QImage::Format format)
{
    return format == QImage::Format_ARGB32 || format == QImage::Format_ARGB32_Premultiplied
        || format == QImage::Format_RGB32;
}

} // namespace

bool MathUtils::FloorLerp(bool a, bool b, float t)
{
    if (t == 0.0f)
        return a;
    if (t == 1.0f)
        return b;
    return a && b;
}

float MathUtils::LineLerp(float a, float b, float t)
{
    // t is not clamped, so values outside 0..1 extrapolate: a = 10, b = 20, t = 1.5 gives 25.
    return a + (b - a) * t;
}

double MathUtils::LineLerp(double a, double b, double t)
{
    return a + (b - a) * t;
}

QPointF MathUtils::LineLerp(const QPointF &p, const QPointF &q, float t)
{
    const double td = t;
    return QPointF(p.x() + (q.x() - p.x()) * td, p.y() + (q.y() - p.y()) * td);
}

QColor MathUtils::LineLerp(const QColor &c, const QColor &d, float t)
{
    const auto lerp
        = [t](int from, int to) { return channelOf(float(from) + float(to - from) * t); };
    return colorOf(lerp(c.red(), d.red()), lerp(c.green(), d.green()), lerp(c.blue(), d.blue()),
        lerp(c.alpha(), d.alpha()));
}

float MathUtils::SinLerp(float a, float b, float t)
{
    const float m = (a + b) / 2.0f;
    return m + m * std::sin(3.1415925f * t - 0.7853981f);
}

double MathUtils::LineValue(const QPointF &p, const QPointF &q, float x)
{
    // p and q must differ in x, since their distance is the divisor. For p = (0, 10), q = (4, 30)
    // and x = 1 this is 1/4 * 20 + 10 = 15.
    return (double(x) - p.x()) / (q.x() - p.x()) * (q.y() - p.y()) + p.y();
}

double MathUtils::Average(double a, double b)
{
    return (a + b) * 0.5;
}

double MathUtils::Square(double x)
{
    return x * x;
}

double MathUtils::Cubic(double x)
{
    return x * (x * x);
}

double MathUtils::Quad(double x)
{
    return (x * x) * (x * x);
}

int MathUtils::SaturatingTruncToInt(double value)
{
    if (std::isnan(value))
        return 0;
    const double t = std::trunc(value);
    // Converting NaN or an out-of-range double to int is undefined in C++, so these tests must
    // stay ahead of the cast. Both int limits are exact as doubles.
    if (t >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (t <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(t);
}

unsigned MathUtils::Alpha(unsigned argb, float factor)
{
    const float scaled = float(argb >> 24) * factor;
    // Kept within the byte so a factor above 1 cannot spill into nothing or wrap.
    const unsigned alpha = scaled >= 255.0f ? 255u : (scaled > 0.0f ? unsigned(scaled) : 0u);
    return (argb & 0x00FFFFFFu) | (alpha << 24);
}

QColor MathUtils::Alpha(const QColor &color, float factor)
{
    // Unlike the packed overload, this does not clamp: alpha 200 with factor 2 gives 400, and the
    // whole colour comes back invalid.
    return colorOf(
        color.red(), color.green(), color.blue(), channelOf(float(color.alpha()) * factor));
}

unsigned MathUtils::Multiply(unsigned a, unsigned b)
{
    unsigned result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        // A byte of 255 leaves the other unchanged, and 128 * 128 / 255 gives 64. The quotient
        // cannot exceed 255, so it never spills into the next byte.
        const unsigned byte = ((a >> shift) & 0xFFu) * ((b >> shift) & 0xFFu) / 255u;
        result |= byte << shift;
    }
    return result;
}

void MathUtils::Multiply(QImage &image, unsigned argb)
{
    if (image.isNull())
        return;
    // This replaces the caller's image, so its format may differ afterwards. It must precede the
    // loop, which treats each pixel as four bytes.
    if (!hasArgb32Layout(image.format()))
        image = image.convertToFormat(QImage::Format_ARGB32);
    const int width = image.width();
    for (int y = 0; y < image.height(); ++y) {
        // scanLine detaches a shared image and honours any row padding.
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            row[x] = Multiply(row[x], argb);
    }
}

QColor MathUtils::Reverse(const QColor &color)
{
    return QColor(255 - color.red(), 255 - color.green(), 255 - color.blue(), color.alpha());
}

QColor MathUtils::Lighter(const QColor &color, double f)
{
    // f = 0 gives 100, which leaves the colour unchanged; f = -0.5 gives 50, which Qt treats as
    // darkening.
    return color.lighter(int((f + 1.0) * 100.0));
}

QColor MathUtils::Darker(const QColor &color, double f)
{
    return color.darker(int((f + 1.0) * 100.0));
}

QColor MathUtils::MixColor(const QColor &base, const QColor &over)
{
    // Building a QColor from rgb() makes it opaque, so over's alpha acts only as the weight. Red
    // 200 at alpha 128 over red 0 gives 100.
    return LineLerp(base, QColor(over.rgb()), float(over.alphaF()));
}

float MathUtils::Distance(const QPointF &p, const QPointF &q)
{
    const double dx = p.x() - q.x();
    const double dy = p.y() - q.y();
    return std::sqrt(float(dx * dx + dy * dy));
}

QRectF MathUtils::GetRectFromAlign(
    const QRectF &frame, const QPointF &offset, const QSizeF &size, int alignment)
{
    double x = frame.x() + offset.x();
    // With a frame 100 wide and a size 40 wide, centring adds 30 and right alignment 60. A size
    // larger than the frame makes the shift negative.
    if (alignment & Qt::AlignHCenter)
        x += (frame.width() - size.width()) * 0.5;
    else if (alignment & Qt::AlignRight)
        x += frame.width() - size.width();
    double y = frame.y() + offset.y();
    if (alignment & Qt::AlignVCenter)
        y += (frame.height() - size.height()) * 0.5;
    else if (alignment & Qt::AlignBottom)
        y += frame.height() - size.height();
    return QRectF(QPointF(x, y), size);
}

RangeF MathUtils::RangeX(const QRectF &rect)
{
    return RangeF(rect.x(), rect.x() + rect.width());
}

RangeF MathUtils::RangeY(const QRectF &rect)
{
    return RangeF(rect.y(), rect.y() + rect.height());
}

bool MathUtils::Raycast(const RangeF &range, float value)
{
    return range.start <= value && value <= range.end;
}

bool MathUtils::Raycast(const RangeF &a, const RangeF &b)
{
    return a.end >= b.start && a.start <= b.end;
}

bool MathUtils::Raycast(const QRectF &rect, const QPointF &point)
{
    // Written out because QRectF::contains rejects empty rectangles; here one of zero width still
    // hits points on its line. A negative width or height hits nothing.
    return rect.x() <= point.x() && point.x() <= rect.x() + rect.width() && rect.y() <= point.y()
        && point.y() <= rect.y() + rect.height();
}

bool MathUtils::Raycast(const QRectF &a, const QRectF &b)
{
    return a.x() <= b.x() + b.width() && b.x() <= a.x() + a.width() && a.y() <= b.y() + b.height()
        && b.y() <= a.y() + a.height();
}

bool MathUtils::Raycast(const Circle &circle, const QPointF &point)
{
    return circle.radius >= Distance(circle.center, point);
}

int MathUtils::Factorial(int n)
{
    if (n > 12)
        return INT_MAX; // 13! does not fit; saturate rather than overflow
    int result = 1;
    for (int i = 2; i <= n; ++i)
        result *= i;
    return result;
}

double MathUtils::I0(int terms, double x)
{
    // (x/2)^m / m! built term by term, so no factorial overflows however many terms.
    const double half = x / 2.0;
    double term = 1.0;
    double sum = 1.0;
    for (int m = 1; m <= terms; ++m) {
        // term holds (x/2)^m / m! and the series adds its square. For x = 2 the sum runs 1, 2,
        // 2.25, 2.278.
        term *= half / m;
        sum += term * term;
    }
    return sum;
}

double MathUtils::Sinc(double x)
{
    return x == 0.0 ? 1.0 : std::sin(x) / x;
}

QList<double> MathUtils::KaiserWin(int n, double beta)
{
    QList<double> window;
    if (n <= 0)
        return window;
    constexpr int kTerms = 20;
    // A single value needs its own branch, because the position formula below divides by n - 1.
    if (n == 1) {
        window.append(1.0); // the window's centre alone
        return window;
    }
    window.reserve(n);
    const double denominator = I0(kTerms, beta);
    for (int i = 0; i < n; ++i) {
        // u runs from -1 to 1 across the window: n = 5 gives -1, -0.5, 0, 0.5, 1. The clamp below
        // keeps rounding from handing sqrt a negative number.
        const double u = 2.0 * i / (n - 1) - 1.0;
        const double radicand = std::max(0.0, 1.0 - u * u);
        window.append(I0(kTerms, beta * std::sqrt(radicand)) / denominator);
    }
    return window;
}

const FastSinc &MathUtils::getFastSinc(int halfWidth)
{
    // Node-based, so a handed-out reference survives later insertions.
    static std::unordered_map<int, FastSinc> s_tables;
    // No lock guards the map, hence the single-thread rule. Entries are never erased, which keeps
    // returned references valid.
    auto it = s_tables.find(halfWidth);
    if (it == s_tables.end())
        it = s_tables.emplace(halfWidth, FastSinc(halfWidth, 512)).first;
    return it->second;
}
