#pragma once

#include <QImage>
#include <QString>

#include "Base/UIKit/Image/IImage.h"

// A raster icon from a file or resource path, its pixels taken as logical pixels and
// scaled without smoothing for other ratios. An unreadable file renders a null image.
// GUI thread only.
class PixelImage : public IImage
{
public:
    explicit PixelImage(const QString &path);

    QImage image(double devicePixelRatio) const override;
    QSize size() const override { return m_image.size(); }

private:
    QImage m_image;
};
