#include "FacePBaseline.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QRectF>

#include <vector>

double measureFacePBaseline(QImage &image, int paints)
{
    // Constant sizes: the compiler may unroll and vectorise the fill as it finds best.
    constexpr int w = int(FacePBenchPanel::kWidth * FacePBenchPanel::kRatio);
    constexpr int h = int(FacePBenchPanel::kHeight * FacePBenchPanel::kRatio);
    std::vector<unsigned int> pixels(size_t(w) * size_t(h));
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < paints; ++i) {
        for (int y = 0; y < h; ++y) {
            unsigned int *row = pixels.data() + size_t(y) * size_t(w);
            const unsigned int alpha = unsigned(y * 255 / h);
            for (int x = 0; x < w; ++x)
                row[x] = (alpha << 24) | (unsigned(x + i) & 0xFFu) << 8 | 0x40u;
        }
        const QImage buffer(
            reinterpret_cast<const uchar *>(pixels.data()), w, h, QImage::Format_ARGB32);
        QPainter painter(&image);
        painter.drawImage(QRectF(0, 0, FacePBenchPanel::kWidth, FacePBenchPanel::kHeight), buffer);
    }
    return double(timer.nsecsElapsed()) / 1e6 / paints;
}
