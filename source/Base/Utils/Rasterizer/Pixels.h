#pragma once

#include <QRgb>

#include <memory>

// An owned buffer of width x height 32-bit ARGB values, row-major. Any thread; one
// object is not shared between threads.
class Pixels
{
public:
    Pixels() = default;
    // Takes ownership of buffer, which must come from new QRgb[width * height].
    Pixels(QRgb *buffer, int width, int height);
    Pixels(const Pixels &other);
    Pixels &operator=(const Pixels &other);
    Pixels(Pixels &&other) noexcept = default;
    Pixels &operator=(Pixels &&other) noexcept = default;
    ~Pixels() = default;

    QRgb *qRgb() { return m_buffer.get(); }
    const QRgb *qRgb() const { return m_buffer.get(); }
    int width() const { return m_width; }
    int height() const { return m_height; }

    // Writes one anti-aliased band (outlines as in Cop) into column x: each covered row gets
    // color with its alpha byte scaled by the row's coverage. A column outside the buffer
    // does nothing.
    void setPixels(int x, float top0, float bottom0, float top1, float bottom1, QRgb color);

private:
    std::unique_ptr<QRgb[]> m_buffer;
    int m_width = 0;
    int m_height = 0;
};
