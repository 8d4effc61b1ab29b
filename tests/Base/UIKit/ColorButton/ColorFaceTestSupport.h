#pragma once

#include <QApplication>
#include <QEnterEvent>
#include <QImage>
#include <QTest>

#include "Base/UIKit/Image/IImage.h"
#include "support/PointerEvents.h"

// Helpers shared by the tests of the painted colour button and toggle. GUI thread only.
namespace colorface {

// A white square; counts its living copies so that ownership can be checked.
class SolidImage : public IImage
{
public:
    explicit SolidImage(QSize size, int *alive = nullptr)
        : m_size(size)
        , m_alive(alive)
    {
        if (m_alive)
            ++*m_alive;
    }
    ~SolidImage() override
    {
        if (m_alive)
            --*m_alive;
    }
    QImage image(double ratio) const override
    {
        QImage picture(m_size * ratio, QImage::Format_ARGB32);
        picture.fill(Qt::white);
        picture.setDevicePixelRatio(ratio);
        return picture;
    }
    QSize size() const override { return m_size; }

private:
    QSize m_size;
    int *m_alive;
};

// The colour at the centre of the logical pixel (x, y) of a grabbed picture.
inline QColor colorAt(const QImage &image, int x, int y)
{
    const double ratio = image.devicePixelRatio();
    return image.pixelColor(int((x + 0.5) * ratio), int((y + 0.5) * ratio));
}

// The ease-out progress of the colour transitions.
inline double easeOut(double p)
{
    return 1.0 - (p - 1.0) * (p - 1.0);
}

inline void enter(QWidget *widget)
{
    qovtest::sendEnter(widget, QPointF(5, 5));
}

inline void leave(QWidget *widget)
{
    qovtest::sendLeave(widget);
}

inline void press(QWidget *widget)
{
    QTest::mousePress(widget, Qt::LeftButton, {}, {5, 5});
}

inline void release(QWidget *widget)
{
    QTest::mouseRelease(widget, Qt::LeftButton, {}, {5, 5});
}

} // namespace colorface
