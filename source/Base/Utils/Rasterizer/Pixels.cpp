/*
 * Holds a pixel buffer that copies deeply, and draws a band into one column by having a Rasterizer
 * compute row coverage first.
 */
#include "Base/Utils/Rasterizer/Pixels.h"

#include <algorithm>
#include <vector>

#include "Base/Utils/Math/MathUtils.h"
#include "Base/Utils/Rasterizer/Rasterizer.h"

// A null buffer forces both sizes to 0, and negative sizes become 0.
Pixels::Pixels(QRgb *buffer, int width, int height)
    : m_buffer(buffer)
    , m_width(buffer ? std::max(0, width) : 0)
    , m_height(buffer ? std::max(0, height) : 0)
{ }

Pixels::Pixels(const Pixels &other)
    : m_width(other.m_width)
    , m_height(other.m_height)
{
    const size_t count = size_t(m_width) * size_t(m_height);
    if (other.m_buffer) {
        m_buffer.reset(new QRgb[count]);
        std::copy(other.m_buffer.get(), other.m_buffer.get() + count, m_buffer.get());
    }
}

Pixels &Pixels::operator=(const Pixels &other)
{
    // The copy is complete before it is moved in, so a failed allocation leaves this object
    // unchanged.
    if (this != &other)
        *this = Pixels(other);
    return *this;
}

void Pixels::setPixels(int x, float top0, float bottom0, float top1, float bottom1, QRgb color)
{
    if (x < 0 || x >= m_width || !m_buffer)
        return;
    Rasterizer rasterizer(m_height);
    std::vector<float> coverage(size_t(m_height), 0.0f);
    const Rasterizer::Coverage band = rasterizer.rasterize(
        coverage.data(), Cop {top0, bottom0, top1, bottom1, 1.0f}, 0, m_height);
    QRgb *column = m_buffer.get() + x;
    // Overwrites instead of blending. A level band from 1.25 to 3 writes row 1 at coverage 0.75
    // and row 2 at 1.
    for (int y = band.rows.start; y < band.rows.end; ++y)
        column[size_t(y) * size_t(m_width)] = MathUtils::Alpha(color, band.values[y]);
}
