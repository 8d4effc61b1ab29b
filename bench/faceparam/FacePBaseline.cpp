/*
 * Fills a pixel buffer with a moving gradient on the CPU and draws it into the given image,
 * reusing the same buffer for every frame.
 */
#include "FacePBaseline.h"

#include <QImage>
#include <QPainter>
#include <QRectF>

namespace {
// Constant sizes: the compiler may unroll and vectorise the fill as it finds best.
constexpr int kW = int(FacePBenchPanel::kWidth * FacePBenchPanel::kRatio);
constexpr int kH = int(FacePBenchPanel::kHeight * FacePBenchPanel::kRatio);
} // namespace

FacePBaseline::FacePBaseline()
    : m_pixels(size_t(kW) * size_t(kH))
{
}

void FacePBaseline::paint(QImage &image, int frame)
{
    for (int y = 0; y < kH; ++y) {
        unsigned int *row = m_pixels.data() + size_t(y) * size_t(kW);
        // Runs from 0 in the top row to just below 255 in the last, as y stays under kH.
        const unsigned int alpha = unsigned(y * 255 / kH);
        for (int x = 0; x < kW; ++x)
            row[x] = (alpha << 24) | (unsigned(x + frame) & 0xFFu) << 8 | 0x40u;
    }
    // Wraps m_pixels without copying, so the vector must stay untouched until drawImage is done.
    const QImage buffer(
        reinterpret_cast<const uchar *>(m_pixels.data()), kW, kH, QImage::Format_ARGB32);
    QPainter painter(&image);
    painter.drawImage(QRectF(0, 0, FacePBenchPanel::kWidth, FacePBenchPanel::kHeight), buffer);
}
