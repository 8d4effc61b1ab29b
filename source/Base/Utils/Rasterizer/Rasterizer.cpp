#include "Base/Utils/Rasterizer/Rasterizer.h"

#include <algorithm>
#include <cmath>

namespace {

// The mean of clamp(v, 0, 1) for v spread evenly over [a, c] (a <= c). A straight outline
// crossing a row gives exactly this share of the row above (or below) it.
double meanClampedUnit(double a, double c)
{
    if (c <= 0.0)
        return 0.0;
    if (a >= 1.0)
        return 1.0;
    const double width = c - a;
    if (width <= 0.0)
        return std::clamp(a, 0.0, 1.0); // a level outline
    const double lo = std::clamp(a, 0.0, 1.0);
    const double hi = std::clamp(c, 0.0, 1.0);
    // Integral of the ramp over [lo, hi] plus the part of [a, c] above 1, formed without
    // differences of large squares.
    const double integral = (hi - lo) * (hi + lo) * 0.5 + std::max(0.0, c - std::max(a, 1.0));
    return integral / width;
}

bool isEmpty(const Range &range)
{
    return range.start >= range.end;
}

// A row bound as an int, clamped into [low, high] first so that huge values stay defined.
int rowBound(double value, int low, int high)
{
    return int(std::clamp(value, double(low), double(high)));
}

} // namespace

Rasterizer::Rasterizer(int rowCount)
    : m_rowCount(std::max(0, rowCount))
{ }

Rasterizer::Coverage Rasterizer::rasterize(
    float *values, const Cop &cop, int rowBegin, int rowEnd) const
{
    const Coverage empty {values, Range(0, 0)};
    const double tMin = std::min(cop.top0, cop.top1);
    const double tMax = std::max(cop.top0, cop.top1);
    const double bMin = std::min(cop.bottom0, cop.bottom1);
    const double bMax = std::max(cop.bottom0, cop.bottom1);
    if (!std::isfinite(tMin) || !std::isfinite(tMax) || !std::isfinite(bMin)
        || !std::isfinite(bMax))
        return empty;

    const double first = std::floor(tMin);
    const double last = std::ceil(bMax);
    const int height = m_rowCount;
    if (first >= last || first >= height || last <= 0.0)
        return empty;

    const int lo = std::max({rowBegin, 0, rowBound(first, 0, height)});
    const int hi = std::min({rowEnd, height, rowBound(last, 0, height)});
    if (lo >= hi)
        return empty;

    std::fill(values + lo, values + hi, 1.0f);

    // Coverage = 1 - (share above the upper outline) - (share below the lower outline);
    // exact for straight outlines, including level ones on a row boundary.
    const int upperLo = std::max(lo, rowBound(std::floor(tMin), lo, hi));
    const int upperHi = std::min(hi, rowBound(std::ceil(tMax), lo, hi));
    for (int i = upperLo; i < upperHi; ++i)
        values[i] = float(values[i] - meanClampedUnit(tMin - i, tMax - i));

    const int lowerLo = std::max(lo, rowBound(std::floor(bMin), lo, hi));
    const int lowerHi = std::min(hi, rowBound(std::ceil(bMax), lo, hi));
    for (int i = lowerLo; i < lowerHi; ++i)
        values[i] = float(values[i] - meanClampedUnit(i + 1 - bMax, i + 1 - bMin));

    // Outlines that cross each other could take a row below 0.
    for (int i = upperLo; i < upperHi; ++i)
        values[i] = std::clamp(values[i], 0.0f, 1.0f);
    for (int i = lowerLo; i < lowerHi; ++i)
        values[i] = std::clamp(values[i], 0.0f, 1.0f);

    return Coverage {values, Range(lo, hi)};
}

Rasterizer::BandRows Rasterizer::bandRows(const Cop &cop, int rowBegin, int rowEnd) const
{
    // The same bounds as rasterize, step by step.
    BandRows band;
    band.tMin = std::min(cop.top0, cop.top1);
    band.tMax = std::max(cop.top0, cop.top1);
    band.bMin = std::min(cop.bottom0, cop.bottom1);
    band.bMax = std::max(cop.bottom0, cop.bottom1);
    if (!std::isfinite(band.tMin) || !std::isfinite(band.tMax) || !std::isfinite(band.bMin)
        || !std::isfinite(band.bMax))
        return band;
    const double first = std::floor(band.tMin);
    const double last = std::ceil(band.bMax);
    const int height = m_rowCount;
    if (first >= last || first >= height || last <= 0.0)
        return band;
    const int lo = std::max({rowBegin, 0, rowBound(first, 0, height)});
    const int hi = std::min({rowEnd, height, rowBound(last, 0, height)});
    if (lo >= hi)
        return band;
    band.rows = Range(lo, hi);
    band.upper = Range(std::max(lo, rowBound(std::floor(band.tMin), lo, hi)),
        std::min(hi, rowBound(std::ceil(band.tMax), lo, hi)));
    band.lower = Range(std::max(lo, rowBound(std::floor(band.bMin), lo, hi)),
        std::min(hi, rowBound(std::ceil(band.bMax), lo, hi)));
    // Between the two outlines' rows; empty where they meet or cross.
    const int wholeStart = std::max(lo, band.upper.end);
    const int wholeEnd = std::min(hi, band.lower.start);
    if (wholeStart < wholeEnd)
        band.whole = Range(wholeStart, wholeEnd);
    else
        band.whole = Range(lo, lo);
    return band;
}

float Rasterizer::rowCoverage(const BandRows &band, int row)
{
    float value = 1.0f;
    if (row >= band.upper.start && row < band.upper.end)
        value = float(value - meanClampedUnit(band.tMin - row, band.tMax - row));
    if (row >= band.lower.start && row < band.lower.end)
        value = float(value - meanClampedUnit(row + 1 - band.bMax, row + 1 - band.bMin));
    return std::clamp(value, 0.0f, 1.0f);
}

Rasterizer::Coverage Rasterizer::rasterize(const CopBlock &block, int rowBegin, int rowEnd)
{
    const size_t count = size_t(block.size());
    while (m_buffers.size() < std::max<size_t>(count, 1))
        m_buffers.emplace_back(size_t(m_rowCount), 0.0f);
    float *merged = m_buffers[0].data();
    if (count == 0)
        return Coverage {merged, Range(0, 0)};

    std::vector<Range> ranges(count);
    for (size_t i = 0; i < count; ++i)
        ranges[i] = rasterize(m_buffers[i].data(), block[qsizetype(i)], rowBegin, rowEnd).rows;
    if (count == 1)
        return Coverage {merged, ranges[0]};

    double weightSum = 0.0;
    for (const Cop &cop : block)
        weightSum += cop.weight;
    const bool weighted = weightSum > 0.0 && std::isfinite(weightSum);
    for (size_t i = 0; i < count; ++i) {
        const float share = weighted ? float(block[qsizetype(i)].weight / weightSum)
                                     : float(1.0 / double(count)); // no usable weights: even
        float *values = m_buffers[i].data();
        for (int row = ranges[i].start; row < ranges[i].end; ++row)
            values[row] *= share;
    }

    Range rows = ranges[0];
    for (size_t k = 1; k < count; ++k) {
        const Range &band = ranges[k];
        if (isEmpty(band))
            continue;
        if (isEmpty(rows)) {
            std::fill(merged + band.start, merged + band.end, 0.0f);
            rows = band;
        } else {
            // Rows the widening adds held stale values from earlier calls.
            if (band.start < rows.start)
                std::fill(merged + band.start, merged + rows.start, 0.0f);
            if (band.end > rows.end)
                std::fill(merged + rows.end, merged + band.end, 0.0f);
            rows = Range(std::min(rows.start, band.start), std::max(rows.end, band.end));
        }
        const float *values = m_buffers[k].data();
        for (int row = band.start; row < band.end; ++row)
            merged[row] += values[row];
    }
    return Coverage {merged, rows};
}
