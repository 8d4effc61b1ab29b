/*
 * Blurs an image with repeated box averages, whose sum of passes comes close to a Gaussian. The
 * pixels go into a tightly packed buffer, and each pass runs the rows into a scratch buffer and
 * the columns back again, so every pass starts and ends in the same buffer. The result is then
 * written over the converted image. The cost per pixel does not grow with the radius, because each
 * box is a running sum.
 */
#include "Base/Core/QImage/internal/ImageBlur.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace qov::internal {

namespace {

// Box widths whose repeated application approximates a Gaussian of sigma.
std::vector<int> boxRadiiForGauss(double sigma, int passes)
{
    // A box of width w has variance (w * w - 1) / 12 and variances add up over passes, which gives
    // this width. It is rarely an odd integer, so the passes are split between the odd widths just
    // below and above it.
    const double ideal = std::sqrt(12.0 * sigma * sigma / passes + 1.0);
    int lower = static_cast<int>(std::floor(ideal));
    if (lower % 2 == 0)
        --lower;
    const int upper = lower + 2;
    const double m
        = (12.0 * sigma * sigma - passes * lower * lower - 4.0 * passes * lower - 3.0 * passes)
        / (-4.0 * lower - 4.0);
    // For sigma 4 and 3 passes the ideal is about 8.06, so lower is 7, upper is 9 and m is 1.5,
    // rounded to 2. The widths 7, 7, 9 give the radii 3, 3, 4.
    const int lowerCount = static_cast<int>(std::lround(m));
    std::vector<int> radii;
    for (int i = 0; i < passes; ++i)
        radii.push_back(((i < lowerCount ? lower : upper) - 1) / 2);
    return radii;
}

// One box pass along a line of count pixels, stride apart; out may not alias in.
void boxLine(const QRgb *in, QRgb *out, int count, int stride, int radius, bool alphaOnly)
{
    const int size = 2 * radius + 1;
    // Indices past either end read the border pixel, so the window always holds size samples and
    // edges do not fade towards transparent.
    const auto at = [&](int i) { return in[std::clamp(i, 0, count - 1) * stride]; };
    const int channels = alphaOnly ? 1 : 4;
    const int shifts[4] = {24, 16, 8, 0};
    int sum[4] = {0, 0, 0, 0};
    // Fills the window for x = 0; from there on each step only adds one pixel and drops one.
    for (int i = -radius; i <= radius; ++i) {
        const QRgb p = at(i);
        for (int c = 0; c < channels; ++c)
            sum[c] += (p >> shifts[c]) & 0xff;
    }
    for (int x = 0; x < count; ++x) {
        QRgb value = 0;
        // Adding size / 2 rounds to nearest. A sum is at most 255 * size, so the quotient stays
        // within 255 and cannot spill into the next channel.
        for (int c = 0; c < channels; ++c)
            value |= static_cast<QRgb>((sum[c] + size / 2) / size) << shifts[c];
        out[x * stride] = value;
        // Slides the window from x to x + 1. The leaving pixel is read after out[x] was written,
        // which is why in and out must be different buffers.
        const QRgb enter = at(x + radius + 1);
        const QRgb leave = at(x - radius);
        for (int c = 0; c < channels; ++c)
            sum[c] += static_cast<int>((enter >> shifts[c]) & 0xff)
                - static_cast<int>((leave >> shifts[c]) & 0xff);
    }
}

} // namespace

QImage blurredImage(const QImage &image, qreal radius, bool quality, bool alphaOnly)
{
    // Premultiplied colours are weighted by their alpha, so averaging does not drag the colour of
    // transparent pixels into the visible ones.
    QImage result = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (result.isNull())
        return result;
    const int width = result.width();
    const int height = result.height();
    // Comes before the early return below, so an alpha-only result has its colours cleared even
    // when nothing is blurred.
    if (alphaOnly) {
        for (int y = 0; y < height; ++y) {
            QRgb *line = reinterpret_cast<QRgb *>(result.scanLine(y));
            for (int x = 0; x < width; ++x)
                line[x] &= 0xff000000u;
        }
    }
    if (radius < 1.0)
        return result;

    std::vector<QRgb> pixels(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(result.constScanLine(y));
        std::copy(line, line + width, pixels.begin() + static_cast<ptrdiff_t>(y) * width);
    }
    std::vector<QRgb> scratch(pixels.size());
    for (int boxRadius : boxRadiiForGauss(radius / 2.0, quality ? 3 : 2)) {
        // A box of radius 0 would only copy. Small blurs can end up here on every pass: a radius
        // of 1 gives 0, 0 with two passes.
        if (boxRadius <= 0)
            continue;
        for (int y = 0; y < height; ++y) {
            const size_t row = static_cast<size_t>(y) * width;
            boxLine(pixels.data() + row, scratch.data() + row, width, 1, boxRadius, alphaOnly);
        }
        // Columns are lines whose pixels lie width apart in the packed buffer.
        for (int x = 0; x < width; ++x)
            boxLine(scratch.data() + x, pixels.data() + x, height, width, boxRadius, alphaOnly);
    }
    for (int y = 0; y < height; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(result.scanLine(y));
        std::copy(pixels.begin() + static_cast<ptrdiff_t>(y) * width,
            pixels.begin() + static_cast<ptrdiff_t>(y + 1) * width, line);
    }
    return result;
}

} // namespace qov::internal
