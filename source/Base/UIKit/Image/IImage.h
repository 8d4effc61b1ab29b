#pragma once

#include <QImage>
#include <QSize>

// An icon that renders itself for a device pixel ratio. Owners delete it through this
// base. GUI thread only.
class IImage
{
public:
    virtual ~IImage() = default;

    // The picture at the ratio: logical size times the ratio in pixels, carrying the ratio.
    virtual QImage image(double devicePixelRatio) const = 0;
    // The logical size.
    virtual QSize size() const = 0;
};
