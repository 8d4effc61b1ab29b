/*
 * Checks the file-backed pixel image against pictures written to the fixture's folder. A saved
 * bitmap must report its own size and come back scaled and tagged for each ratio, while a path
 * that cannot be decoded must give a null image.
 */
#include <gtest/gtest.h>

#include <QImage>

#include <memory>

#include "Base/UIKit/Image/ImageFileTest.h"
#include "Base/UIKit/Image/PixelImage.h"

namespace {

class PixelImageTest : public ImageFileTest
{
};

TEST_F(PixelImageTest, ScalesToRoundedPixelSizes)
{
    QImage source(20, 10, QImage::Format_ARGB32);
    source.fill(Qt::blue);
    const QString path = m_dir.filePath("icon.png");
    ASSERT_TRUE(source.save(path));
    const PixelImage icon(path);
    EXPECT_EQ(icon.size(), QSize(20, 10));

    struct Case
    {
        double ratio;
        QSize pixels;
    };
    // 10 × 1.25 = 12.5 rounds away from zero.
    const Case cases[] = {{1.0, {20, 10}}, {1.5, {30, 15}}, {1.25, {25, 13}}, {2.0, {40, 20}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ratio);
        const QImage image = icon.image(c.ratio);
        EXPECT_EQ(image.size(), c.pixels);
        EXPECT_DOUBLE_EQ(image.devicePixelRatio(), c.ratio);
        // The far corner is sampled because a picture drawn smaller than the rounded size would
        // leave it unpainted; at 1.25 that is pixel (24, 12).
        EXPECT_EQ(image.pixelColor(image.width() - 1, image.height() - 1), QColor(Qt::blue));
    }
}

TEST_F(PixelImageTest, UnreadableFilesGiveANullImage)
{
    const QString missing = m_dir.filePath("missing");
    const QString garbage = writeFile("garbage.png", "not an image");
    for (const QString &path : {missing, garbage}) {
        SCOPED_TRACE(path.toStdString());
        const std::unique_ptr<IImage> pixels = std::make_unique<PixelImage>(path);
        EXPECT_TRUE(pixels->image(2.0).isNull());
    }
}

} // namespace
