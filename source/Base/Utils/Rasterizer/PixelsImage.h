#pragma once

#include <QImage>

#include <memory>

#include "Base/Utils/Rasterizer/Pixels.h"

// Owned pixels with an image (ARGB32, non-premultiplied) that shows them without copying.
// The image, and every copy made of it, is valid only while this object lives. A copy
// gets its own pixels and an image over them. Any thread; one object is not shared
// between threads.
class PixelsImage
{
public:
    PixelsImage() = default;
    explicit PixelsImage(Pixels pixels);
    PixelsImage(const PixelsImage &other);
    PixelsImage &operator=(const PixelsImage &other);
    PixelsImage(PixelsImage &&other) noexcept = default;
    PixelsImage &operator=(PixelsImage &&other) noexcept = default;
    ~PixelsImage() = default;

    // Null for a default-constructed object.
    Pixels *pixels() { return m_pixels.get(); }
    const Pixels *pixels() const { return m_pixels.get(); }
    const QImage &image() const { return m_image; }

    // Columns [x, x + width) of every row, clipped to this one's width, as a new object.
    PixelsImage cut(int x, int width) const;

private:
    std::unique_ptr<Pixels> m_pixels;
    QImage m_image;
};
