#include <gtest/gtest.h>

#include "Base/Core/QPainterPath/QPainterPathHelper.h"

namespace {

TEST(QPainterPathHelperTest, OneRadiusRoundsEveryCorner)
{
    const QRectF rect(10, 20, 100, 50);
    const QPainterPath path = QPainterPathHelper::painterPathOfRoundedRect(rect, 10);
    EXPECT_EQ(path.boundingRect(), rect);
    EXPECT_FALSE(path.contains(QPointF(11, 21)));
    EXPECT_FALSE(path.contains(QPointF(109, 69)));
    EXPECT_TRUE(path.contains(QPointF(60, 45)));
    EXPECT_TRUE(path.contains(QPointF(11, 45)));
}

TEST(QPainterPathHelperTest, ZeroRadiiGiveThePlainRectangle)
{
    const QRectF rect(10, 20, 100, 50);
    const QPainterPath path = QPainterPathHelper::painterPathOfRoundedRect(rect, 0, 0, 0, 0);
    EXPECT_EQ(path.boundingRect(), rect);
    QPainterPath plain;
    plain.addRect(rect);
    EXPECT_EQ(path.toFillPolygon(), plain.simplified().toFillPolygon());
    for (const QPointF &corner :
        {QPointF(10.5, 20.5), QPointF(109.5, 20.5), QPointF(109.5, 69.5), QPointF(10.5, 69.5)})
        EXPECT_TRUE(path.contains(corner)) << corner.x() << "," << corner.y();
}

TEST(QPainterPathHelperTest, EachCornerTakesItsOwnRadius)
{
    // Only the top-right and bottom-left corners are rounded.
    const QRectF rect(0, 0, 100, 60);
    const QPainterPath path = QPainterPathHelper::painterPathOfRoundedRect(rect, 0, 20, 0, 10);
    EXPECT_EQ(path.boundingRect(), rect);
    const struct
    {
        QPointF point;
        bool inside;
    } cases[] = {
        {{0.5, 0.5}, true}, // square top-left
        {{99, 1}, false}, // rounded top-right (radius 20)
        {{95, 3}, false},
        {{99.5, 59.5}, true}, // square bottom-right
        {{1, 59}, false}, // rounded bottom-left (radius 10)
        {{2, 58}, false},
        {{5, 50}, true}, // inside the bottom-left arc, outside its corner
        {{50, 30}, true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(path.contains(c.point), c.inside) << c.point.x() << "," << c.point.y();
    EXPECT_EQ(path.elementAt(0).x, path.elementAt(path.elementCount() - 1).x);
    EXPECT_EQ(path.elementAt(0).y, path.elementAt(path.elementCount() - 1).y);
}

TEST(QPainterPathHelperTest, NoAreaGivesAnEmptyPath)
{
    for (const QRectF &rect : {QRectF(0, 0, 0, 10), QRectF(0, 0, 10, 0), QRectF(0, 0, -5, 10)})
        EXPECT_TRUE(QPainterPathHelper::painterPathOfRoundedRect(rect, 2, 2, 2, 2).isEmpty())
            << rect.width() << "x" << rect.height();
}

} // namespace
