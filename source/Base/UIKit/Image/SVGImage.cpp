/*
 * Reads the default size through a temporary renderer and leaves the drawing to QIcon, so a 24x24
 * document at ratio 2 is requested as 48x48 pixels.
 */
#include "Base/UIKit/Image/SVGImage.h"

#include <QPixmap>
#include <QSvgRenderer>

SVGImage::SVGImage(const QString &path)
    : m_size(QSvgRenderer(path).defaultSize())
    , m_icon(path)
{ }

QImage SVGImage::image(double devicePixelRatio) const
{
    return m_icon.pixmap(m_size, devicePixelRatio, QIcon::Normal, QIcon::Off).toImage();
}
