#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "Base/Core/QPixmap/QPixmapHelper.h"

namespace {

// Every pixel names its own position: red = x, green = y.
QImage coordinateImage(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x, y, 0));
    return image;
}

QPixmap coordinatePixmap(int width, int height, qreal ratio)
{
    QPixmap pixmap = QPixmap::fromImage(coordinateImage(width, height));
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

TEST(QPixmapHelperTest, CropsInLogicalCoordinates)
{
    // 10x10 logical at ratio 2.
    const QPixmap pixmap = coordinatePixmap(20, 20, 2.0);

    const QPixmap margins = QPixmapHelper::croppedPixmap(pixmap, QMarginsF(1, 1, 1, 1));
    ASSERT_EQ(margins.size(), QSize(16, 16));
    EXPECT_EQ(margins.devicePixelRatio(), 2.0);
    EXPECT_EQ(margins.toImage().pixel(0, 0), qRgb(2, 2, 0));
    EXPECT_EQ(margins.toImage().pixel(15, 15), qRgb(17, 17, 0));

    const QPixmap rect = QPixmapHelper::croppedPixmap(pixmap, QRectF(1.25, 2, 3, 4));
    ASSERT_EQ(rect.size(), QSize(6, 8)); // x 2.5 rounds to 3
    EXPECT_EQ(rect.toImage().pixel(0, 0), qRgb(3, 4, 0));

    const QPixmap point = QPixmapHelper::croppedPixmap(pixmap, QPointF(7, 4));
    ASSERT_EQ(point.size(), QSize(6, 12));
    EXPECT_EQ(point.toImage().pixel(0, 0), qRgb(14, 8, 0));
    EXPECT_EQ(point.toImage().pixel(5, 11), qRgb(19, 19, 0));
}

TEST(QPixmapHelperTest, SquareOfAFileIsItsCentre)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Named with a wrong ending: the format comes from the contents.
    const QString path = QDir(dir.path()).filePath("picture.jpg");
    ASSERT_TRUE(coordinateImage(10, 6).save(path, "PNG"));

    const QPixmap square = QPixmapHelper::pixmapToSquare(path);
    ASSERT_EQ(square.size(), QSize(6, 6));
    EXPECT_EQ(square.toImage().pixel(0, 0), qRgb(2, 0, 0));
    EXPECT_EQ(square.toImage().pixel(5, 5), qRgb(7, 5, 0));

    const QString tallPath = QDir(dir.path()).filePath("tall.png");
    ASSERT_TRUE(coordinateImage(5, 9).save(tallPath));
    const QPixmap tall = QPixmapHelper::pixmapToSquare(tallPath);
    ASSERT_EQ(tall.size(), QSize(5, 5));
    EXPECT_EQ(tall.toImage().pixel(0, 0), qRgb(0, 2, 0));

    EXPECT_TRUE(QPixmapHelper::pixmapToSquare("").isNull());
    EXPECT_TRUE(QPixmapHelper::pixmapToSquare(QDir(dir.path()).filePath("missing.png")).isNull());
}

TEST(QPixmapHelperTest, RoundAndRoundedClipTheCorners)
{
    QPixmap source(40, 40);
    source.fill(Qt::green);
    source.setDevicePixelRatio(2.0);

    const QPixmap rounded = QPixmapHelper::getRoundRectPixmap(source, QSize(30, 20), 6);
    ASSERT_EQ(rounded.size(), QSize(60, 40));
    EXPECT_EQ(rounded.devicePixelRatio(), 2.0);
    const QImage roundedImage = rounded.toImage();
    EXPECT_EQ(qAlpha(roundedImage.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(roundedImage.pixel(59, 39)), 0);
    EXPECT_EQ(roundedImage.pixel(30, 20), qRgb(0, 255, 0));
    EXPECT_EQ(roundedImage.pixel(30, 0), qRgb(0, 255, 0)); // straight edge
    EXPECT_EQ(roundedImage.pixel(0, 20), qRgb(0, 255, 0));

    const QPixmap round = QPixmapHelper::pixmapToRound(source, 30, 20);
    ASSERT_EQ(round.size(), QSize(60, 40));
    const QImage roundImage = round.toImage();
    EXPECT_EQ(qAlpha(roundImage.pixel(3, 3)), 0);
    EXPECT_EQ(qAlpha(roundImage.pixel(6, 4)), 0); // inside a rounded corner, outside the ellipse
    EXPECT_EQ(roundImage.pixel(30, 20), qRgb(0, 255, 0));

    EXPECT_TRUE(QPixmapHelper::getRoundRectPixmap(QPixmap(), QSize(10, 10), 2).isNull());
    EXPECT_TRUE(QPixmapHelper::pixmapToRound(QPixmap(), 10, 10).isNull());
    EXPECT_TRUE(QPixmapHelper::pixmapToRound(source, 0, 10).isNull());
}

} // namespace
