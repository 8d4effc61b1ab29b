/*
 * Loads a raster file once and makes a rescaled copy for each requested ratio.
 */
#include "Base/UIKit/Image/PixelImage.h"

PixelImage::PixelImage(const QString &path)
    : m_image(path)
{ }

QImage PixelImage::image(double devicePixelRatio) const
{
    if (m_image.isNull())
        return QImage();
    const QSize target(
        qRound(m_image.width() * devicePixelRatio), qRound(m_image.height() * devicePixelRatio));
    // A 16x16 picture at ratio 1.5 becomes 24x24 pixels; the ratio set next makes it count as
    // 16x16 logical pixels again.
    QImage scaled = m_image.scaled(target, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    scaled.setDevicePixelRatio(devicePixelRatio);
    return scaled;
}
