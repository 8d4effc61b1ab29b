#pragma once

#include <QImage>

namespace qov::internal {

// A near-Gaussian blur of our own (repeated box passes; edges extend their border pixels):
// the image in premultiplied ARGB, same size, blurred with about radius / 2 as the
// standard deviation, in device pixels. quality takes three passes instead of two.
// alphaOnly blurs the alpha channel alone and leaves the colour channels 0. A radius
// below one pixel gives the image unchanged. Any thread.
QImage blurredImage(const QImage &image, qreal radius, bool quality, bool alphaOnly);

} // namespace qov::internal
