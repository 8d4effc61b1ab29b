#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QPainter>

#include "Base/Core/QImage/QImageHelper.h"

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

int alphaAt(const QImage &image, int x, int y)
{
    return qAlpha(image.pixel(x, y));
}

// Nearly opaque white (antialiased edges lose a little alpha).
bool isRingWhite(const QImage &image, int x, int y)
{
    const QColor colour = image.pixelColor(x, y);
    return colour.alpha() >= 200 && colour.red() == 255 && colour.green() == 255
        && colour.blue() == 255;
}

TEST(QImageHelperTest, EmptyImageIsOneSharedTransparentPixel)
{
    const QImage &image = QImageHelper::emptyImage();
    EXPECT_EQ(&image, &QImageHelper::emptyImage());
    EXPECT_EQ(image.size(), QSize(1, 1));
    EXPECT_EQ(image.format(), QImage::Format_ARGB32);
    EXPECT_EQ(image.pixel(0, 0), 0u);
}

TEST(QImageHelperTest, ClipToSquareTakesTheCentre)
{
    const QImage landscape = QImageHelper::clipToSquare(coordinateImage(10, 6));
    ASSERT_EQ(landscape.size(), QSize(6, 6));
    EXPECT_EQ(landscape.pixel(0, 0), qRgb(2, 0, 0));
    EXPECT_EQ(landscape.pixel(5, 5), qRgb(7, 5, 0));

    const QImage portrait = QImageHelper::clipToSquare(coordinateImage(6, 10));
    ASSERT_EQ(portrait.size(), QSize(6, 6));
    EXPECT_EQ(portrait.pixel(0, 0), qRgb(0, 2, 0));
    EXPECT_EQ(portrait.pixel(5, 5), qRgb(5, 7, 0));

    const QImage square = coordinateImage(4, 4);
    EXPECT_EQ(QImageHelper::clipToSquare(square), square);
    EXPECT_TRUE(QImageHelper::clipToSquare(QImage()).isNull());
}

TEST(QImageHelperTest, MaxSourceRectFollowsTheAlignment)
{
    const QImage wide(200, 100, QImage::Format_ARGB32);
    const QImage tall(100, 200, QImage::Format_ARGB32);
    const struct
    {
        const QImage *image;
        QSize target;
        Qt::Alignment align;
        QRectF expected;
    } cases[] = {
        {&wide, {100, 100}, {}, {50, 0, 100, 100}},
        {&wide, {100, 100}, Qt::AlignLeft, {0, 0, 100, 100}},
        {&wide, {100, 100}, Qt::AlignRight, {100, 0, 100, 100}},
        {&wide, {100, 100}, Qt::AlignLeft | Qt::AlignRight, {0, 0, 100, 100}},
        {&wide, {50, 50}, Qt::AlignCenter, {50, 0, 100, 100}},
        {&wide, {400, 100}, {}, {0, 25, 200, 50}},
        {&wide, {400, 100}, Qt::AlignBottom, {0, 50, 200, 50}},
        {&wide, {400, 100}, Qt::AlignTop | Qt::AlignBottom, {0, 0, 200, 50}},
        {&tall, {100, 100}, Qt::AlignBottom, {0, 100, 100, 100}},
        {&wide, {0, 100}, {}, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(QImageHelper::getMaxSourceRect(*c.image, c.target, c.align), c.expected)
            << c.target.width() << "x" << c.target.height() << " align " << int(c.align);
    EXPECT_EQ(QImageHelper::getMaxSourceRect(QImage(), {100, 100}, {}), QRectF());
}

TEST(QImageHelperTest, ScaleAndClipCoversTheTarget)
{
    // Left half red, right half blue.
    QImage source(200, 100, QImage::Format_ARGB32);
    source.fill(Qt::red);
    QPainter(&source).fillRect(100, 0, 100, 100, Qt::blue);

    const QImage centred = QImageHelper::scaleAndClip(source, {50, 50}, {});
    ASSERT_EQ(centred.size(), QSize(50, 50));
    EXPECT_EQ(centred.pixel(5, 25), qRgb(255, 0, 0));
    EXPECT_EQ(centred.pixel(44, 25), qRgb(0, 0, 255));

    const QImage left = QImageHelper::scaleAndClip(source, {50, 50}, Qt::AlignLeft);
    EXPECT_EQ(left.pixel(5, 25), qRgb(255, 0, 0));
    EXPECT_EQ(left.pixel(44, 25), qRgb(255, 0, 0));

    const QImage fromNull = QImageHelper::scaleAndClip(QImage(), {4, 3}, {});
    ASSERT_EQ(fromNull.size(), QSize(4, 3));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(fromNull.pixel(x, y), 0u);
    EXPECT_TRUE(QImageHelper::scaleAndClip(source, {0, 10}, {}).isNull());
}

TEST(QImageHelperTest, DecoratedHeadHasRingAndTransparentStrip)
{
    QImage head(30, 30, QImage::Format_ARGB32);
    head.fill(Qt::black);
    const QImage image = QImageHelper::getDecoratedSingerHead(head, 40, 2, 2.0);
    ASSERT_EQ(image.size(), QSize(84, 84));
    EXPECT_EQ(image.devicePixelRatio(), 2.0);
    EXPECT_EQ(image.format(), QImage::Format_ARGB32_Premultiplied);

    // The ring's outer edge touches the left and top edges at the middle of the circle.
    EXPECT_TRUE(isRingWhite(image, 0, 40));
    EXPECT_TRUE(isRingWhite(image, 40, 0));
    // Inside: the head.
    EXPECT_EQ(image.pixel(40, 40), qRgb(0, 0, 0));
    // 2 logical pixels (4 device pixels) at the right and bottom stay transparent.
    for (int i = 80; i < 84; ++i) {
        for (int j = 0; j < 84; ++j) {
            EXPECT_EQ(alphaAt(image, i, j), 0) << i << "," << j;
            EXPECT_EQ(alphaAt(image, j, i), 0) << j << "," << i;
        }
    }
    // The ring reaches the strip.
    EXPECT_TRUE(isRingWhite(image, 79, 40));
    EXPECT_TRUE(isRingWhite(image, 40, 79));
}

TEST(QImageHelperTest, DecoratedHeadReadsTheDeviceRatio)
{
    QImage head(10, 10, QImage::Format_ARGB32);
    head.fill(Qt::black);
    QImage device(8, 8, QImage::Format_ARGB32);
    device.setDevicePixelRatio(1.5);
    EXPECT_EQ(QImageHelper::getDecoratedSingerHead(head, 40, 2, &device).size(), QSize(63, 63));
    EXPECT_EQ(
        QImageHelper::getDecoratedSingerHead(head, 40, 2, static_cast<QPaintDevice *>(nullptr))
            .size(),
        QSize(42, 42));
}

TEST(QImageHelperTest, BlurSpreadsAndKeepsSizeFormatAndRatio)
{
    QImage source(21, 21, QImage::Format_ARGB32_Premultiplied);
    source.fill(Qt::transparent);
    source.setPixel(10, 10, qRgba(255, 255, 255, 255));
    source.setDevicePixelRatio(2);

    for (bool quality : {false, true}) {
        const QImage blurred = QImageHelper::blurImage(source, 2, quality);
        ASSERT_EQ(blurred.size(), source.size());
        EXPECT_EQ(blurred.format(), source.format());
        EXPECT_EQ(blurred.devicePixelRatio(), 2.0);
        EXPECT_LT(alphaAt(blurred, 10, 10), 255) << quality;
        EXPECT_GT(alphaAt(blurred, 11, 10), 0) << quality;
        EXPECT_GT(alphaAt(blurred, 10, 12), 0) << quality;
        // Symmetric, and nothing reaches the corners.
        EXPECT_EQ(blurred.pixel(8, 10), blurred.pixel(12, 10)) << quality;
        EXPECT_EQ(blurred.pixel(10, 8), blurred.pixel(10, 12)) << quality;
        EXPECT_EQ(alphaAt(blurred, 0, 0), 0) << quality;
    }

    // A flat image stays flat, edges included.
    QImage flat(16, 9, QImage::Format_RGB32);
    flat.fill(qRgb(10, 120, 200));
    const QImage blurredFlat = QImageHelper::blurImage(flat, 5, true);
    EXPECT_EQ(blurredFlat.format(), QImage::Format_RGB32);
    EXPECT_EQ(blurredFlat, flat);

    const QImage indexed = flat.convertToFormat(QImage::Format_Indexed8);
    const QImage blurredIndexed = QImageHelper::blurImage(indexed, 5, true);
    EXPECT_EQ(blurredIndexed.size(), indexed.size());
    EXPECT_EQ(blurredIndexed.pixel(8, 4), flat.pixel(8, 4));

    EXPECT_TRUE(QImageHelper::blurImage(QImage(), 4, true).isNull());
}

// The expected text layer, drawn the way a plain label would draw it.
QImage plainText(const QSize &size, qreal ratio, const QString &text, const QFont &font)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(QPointF(0, 0), size / ratio), Qt::AlignLeft | Qt::AlignTop, text);
    return image;
}

TEST(QImageHelperTest, DropShadowTextSizeAndShadow)
{
    QFont font;
    font.setPixelSize(13);
    const QRectF rect(7, 9, 80.3, 20.2);
    const QImage image = QImageHelper::drawTextWithDropShadow(rect, Qt::AlignLeft | Qt::AlignTop,
        "Wg", 2.0, 2, 1.0, QPointF(30, 0), Qt::white, Qt::red, font, false, Qt::ElideRight);
    ASSERT_EQ(image.size(), QSize(161, 40));
    EXPECT_EQ(image.devicePixelRatio(), 2.0);

    // Where the text is, the text colour; 30 logical pixels further right, only the reddish
    // shadow.
    const QImage text = plainText(image.size(), 2.0, "Wg", font);
    int shadowPixels = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qAlpha(text.pixel(x, y)) == 255) {
                EXPECT_EQ(pixel, qRgb(255, 255, 255)) << x << "," << y;
            }
            if (x >= 60 && qAlpha(text.pixel(x, y)) == 0 && qAlpha(pixel) > 0) {
                EXPECT_EQ(qGreen(pixel), 0) << x << "," << y;
                EXPECT_GT(qRed(pixel), 0) << x << "," << y;
                ++shadowPixels;
            }
        }
    }
    EXPECT_GT(shadowPixels, 0);
}

TEST(QImageHelperTest, DropShadowTextIsElidedToTheWidth)
{
    QFont font;
    font.setPixelSize(13);
    const QString text = "A long caption that cannot fit";
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(text) / 2;
    const QRectF rect(0, 0, width + 0.7, metrics.height());
    const QString elided = metrics.elidedText(text, Qt::ElideRight, width);
    ASSERT_TRUE(elided.endsWith(QChar(0x2026)));

    // No shadow: the image is the elided text alone.
    const QImage image = QImageHelper::drawTextWithDropShadow(rect, Qt::AlignLeft | Qt::AlignTop,
        text, 1.0, 2, 0.0, QPointF(1, 1), Qt::white, Qt::black, font, true, Qt::ElideRight);
    EXPECT_EQ(image, plainText(image.size(), 1.0, elided, font));
    EXPECT_NE(image, plainText(image.size(), 1.0, text, font));

    const QImage middle = QImageHelper::drawTextWithDropShadow(rect, Qt::AlignLeft | Qt::AlignTop,
        text, 1.0, 2, 0.0, QPointF(1, 1), Qt::white, Qt::black, font, true, Qt::ElideMiddle);
    EXPECT_EQ(middle,
        plainText(image.size(), 1.0, metrics.elidedText(text, Qt::ElideMiddle, width), font));
}

} // namespace
