/*
 * Ties a QImage to pixels held on the heap: construction and copying build the image over the
 * object's own buffer, and cut fills a new buffer that goes through the same constructor.
 */
#include "Base/Utils/Rasterizer/PixelsImage.h"

#include <algorithm>

namespace {

QImage imageOver(Pixels *pixels)
{
    if (!pixels || !pixels->qRgb() || pixels->width() == 0 || pixels->height() == 0)
        return QImage();
    return QImage(reinterpret_cast<uchar *>(pixels->qRgb()), pixels->width(), pixels->height(),
        qsizetype(pixels->width()) * 4, QImage::Format_ARGB32);
}

} // namespace

// Relies on m_pixels being declared before m_image, since the image is built from the pointer just
// stored.
PixelsImage::PixelsImage(Pixels pixels)
    : m_pixels(std::make_unique<Pixels>(std::move(pixels)))
    , m_image(imageOver(m_pixels.get()))
{ }

PixelsImage::PixelsImage(const PixelsImage &other)
    : m_pixels(other.m_pixels ? std::make_unique<Pixels>(*other.m_pixels) : nullptr)
    , m_image(imageOver(m_pixels.get()))
{ }

PixelsImage &PixelsImage::operator=(const PixelsImage &other)
{
    if (this != &other)
        *this = PixelsImage(other);
    return *this;
}

PixelsImage PixelsImage::cut(int x, int width) const
{
    if (!m_pixels || !m_pixels->qRgb())
        return PixelsImage();
    const int sourceWidth = m_pixels->width();
    const int height = m_pixels->height();
    const int begin = std::clamp(x, 0, sourceWidth);
    // Summed in 64 bits so that x + width cannot overflow. With 10 source columns, x = -2 and
    // width = 5 give begin 0 and end 3, so three columns.
    const int end = int(
        std::clamp(qint64(x) + qint64(std::max(0, width)), qint64(begin), qint64(sourceWidth)));
    const int cutWidth = end - begin;
    auto *buffer = new QRgb[size_t(cutWidth) * size_t(height)];
    const QRgb *source = m_pixels->qRgb();
    for (int y = 0; y < height; ++y) {
        const QRgb *row = source + size_t(y) * size_t(sourceWidth) + begin;
        std::copy(row, row + cutWidth, buffer + size_t(y) * size_t(cutWidth));
    }
    // Pixels takes over buffer; a cut of no columns has pixels but a null image.
    return PixelsImage(Pixels(buffer, cutWidth, height));
}
