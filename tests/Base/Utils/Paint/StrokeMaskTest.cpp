#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPicture>
#include <QTransform>

#include <cmath>
#include <cstdlib>
#include <functional>

#include "Base/Utils/Paint/StrokeMask.h"

namespace {

constexpr double kRatio = 2.0;

QImage canvas(int width, int height)
{
    QImage image(QSize(width, height) * kRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(kRatio);
    image.fill(Qt::transparent);
    return image;
}

struct Difference
{
    int worst = 0;
    double inkExpected = 0;
    double inkActual = 0;
};

Difference compareAlpha(const QImage &expected, const QImage &actual)
{
    Difference d;
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            const int e = qAlpha(expected.pixel(x, y));
            const int a = qAlpha(actual.pixel(x, y));
            d.worst = std::max(d.worst, std::abs(e - a));
            d.inkExpected += e;
            d.inkActual += a;
        }
    }
    return d;
}

// The mask against Qt's own stroke (width 1, square caps, bevel joins) and ellipses, at
// ratio 2: the same ink to within a percent or two, no pixel far off where the line has no
// sharp turns.
TEST(StrokeMaskTest, LooksLikeQtsStrokeAndEllipses)
{
    const struct
    {
        const char *name;
        std::function<double(int)> y;
        double dotRadius; // 0: no dots
        int worst;
        double ink;
    } cases[] = {
        {"gentle wave", [](int x) { return 40 + 20 * std::sin(x / 40.0); }, 0, 40, 0.01},
        // Exact along the line; the square caps are sampled across their column.
        {"level on a pixel edge", [](int) { return 30.0; }, 0, 8, 0.001},
        {"level through pixel middles", [](int) { return 30.25; }, 0, 8, 0.001},
        // Every column turns sharply: joins are round, not bevelled, and Qt widens the
        // stroke a little near each spike's tip.
        {"zigzag", [](int x) { return x % 2 ? 20.0 : 60.0; }, 0, 255, 0.05},
        // Dots sit on an eighth of a pixel.
        {"wave with dots", [](int x) { return 40 + 20 * std::sin(x / 15.0); }, 2.0, 64, 0.02},
        {"small dots", [](int x) { return 40 + 0.37 * x; }, 0.75, 80, 0.03},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QList<QPointF> points;
        for (int x = 0; x < 100; ++x)
            points.append(QPointF(10 + x + 0.3, c.y(x)));
        QList<QPointF> dots;
        if (c.dotRadius > 0) {
            for (int x = 3; x < 100; x += 8)
                dots.append(points.at(x));
        }

        QImage expected = canvas(120, 80);
        {
            QPainter painter(&expected);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(
                QPen(QBrush(Qt::black), 1.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
            painter.drawPolyline(points.constData(), int(points.size()));
            painter.setPen(Qt::NoPen);
            painter.setBrush(Qt::black);
            for (const QPointF &d : dots)
                painter.drawEllipse(d, c.dotRadius, c.dotRadius);
        }
        QImage actual = canvas(120, 80);
        {
            QPainter painter(&actual);
            ASSERT_TRUE(StrokeMask::canPaint(&painter));
            const QTransform device = painter.deviceTransform();
            StrokeMask mask;
            mask.addPolyline(device.map(QPolygonF(points)), kRatio);
            for (const QPointF &d : dots)
                mask.addDisc(device.map(d), c.dotRadius * kRatio);
            mask.paint(&painter, Qt::black);
        }
        const Difference d = compareAlpha(expected, actual);
        EXPECT_LE(d.worst, c.worst);
        EXPECT_NEAR(d.inkActual, d.inkExpected, c.ink * d.inkExpected);
    }
}

// Where the line crosses itself and a dot lies on it, a translucent colour is laid once.
TEST(StrokeMaskTest, OverlapsAreLaidOnce)
{
    QImage image = canvas(40, 40);
    QPainter painter(&image);
    StrokeMask mask;
    mask.addPolyline({QPointF(0, 0), QPointF(40, 40), QPointF(40, 0), QPointF(0, 40)}, 6.0);
    mask.addDisc(QPointF(40, 40), 8.0);
    mask.paint(&painter, QColor(255, 0, 0, 100));
    painter.end();
    EXPECT_EQ(qAlpha(image.pixel(40, 40)), 100);
    EXPECT_EQ(qAlpha(image.pixel(20, 20)), 100);
    EXPECT_EQ(qAlpha(image.pixel(70, 40)), 0);
}

TEST(StrokeMaskTest, SquareCapsReachHalfTheWidthPastTheEnds)
{
    StrokeMask mask;
    mask.addPolyline({QPointF(4, 5), QPointF(12, 5)}, 4.0);
    const std::vector<unsigned char> cells = mask.coverage(QRect(0, 0, 20, 10));
    const auto at = [&cells](int x, int y) { return int(cells[std::size_t(y) * 20 + x]); };
    // Rows 3..6 and columns 2..13 are covered wholly, nothing beyond.
    EXPECT_EQ(at(2, 3), 255);
    EXPECT_EQ(at(13, 6), 255);
    EXPECT_EQ(at(1, 5), 0);
    EXPECT_EQ(at(14, 5), 0);
    EXPECT_EQ(at(7, 2), 0);
    EXPECT_EQ(at(7, 7), 0);
}

TEST(StrokeMaskTest, BadInputDrawsNothing)
{
    StrokeMask mask;
    mask.addPolyline({QPointF(1, 1)}, 2.0);
    mask.addPolyline({QPointF(1, 1), QPointF(1, 1)}, 2.0);
    mask.addPolyline({QPointF(1, 1), QPointF(5, 5)}, 0.0);
    mask.addPolyline({QPointF(1, 1), QPointF(qQNaN(), 5)}, 2.0);
    mask.addDisc(QPointF(3, 3), -1.0);
    mask.addDisc(QPointF(qInf(), 3), 2.0);
    EXPECT_TRUE(mask.isEmpty());
}

TEST(StrokeMaskTest, PaintsOnlyOnRasterDevicesWithoutRotationOrShear)
{
    QImage image = canvas(10, 10);
    QPainter painter(&image);
    EXPECT_TRUE(StrokeMask::canPaint(&painter));
    painter.translate(3.5, 1.25);
    painter.scale(1.5, 1.5);
    EXPECT_TRUE(StrokeMask::canPaint(&painter));
    painter.rotate(30);
    EXPECT_FALSE(StrokeMask::canPaint(&painter));
    EXPECT_FALSE(StrokeMask::canPaint(nullptr));
    // A picture keeps vectors.
    QPicture picture;
    QPainter recorder(&picture);
    EXPECT_FALSE(StrokeMask::canPaint(&recorder));
}

} // namespace
