#pragma once

#include <QIcon>
#include <QString>

#include "Base/UIKit/Image/IImage.h"

// A vector icon from a file or resource path; sharp at every ratio. An unreadable file
// has an invalid size and renders an empty image. GUI thread only.
class SVGImage : public IImage
{
public:
    explicit SVGImage(const QString &path);

    QImage image(double devicePixelRatio) const override;
    // The document's default size.
    QSize size() const override { return m_size; }

private:
    QSize m_size;
    QIcon m_icon;
};
