/*
 * Checks that a vector icon keeps its logical size while it renders at whatever ratio is asked
 * for, and that a missing or malformed file gives an invalid size and a null image.
 */
#include <gtest/gtest.h>

#include <QImage>

#include <memory>

#include "Base/UIKit/Image/ImageFileTest.h"
#include "Base/UIKit/Image/SVGImage.h"

namespace {

class SVGImageTest : public ImageFileTest
{
};

TEST_F(SVGImageTest, RendersAtTheRatio)
{
    const QString path = writeFile("icon.svg",
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\" viewBox=\"0 0 16 "
        "16\"><rect width=\"16\" height=\"16\" fill=\"#00FF00\"/></svg>");
    const SVGImage icon(path);
    EXPECT_EQ(icon.size(), QSize(16, 16));
    for (const double ratio : {1.0, 1.5, 2.0}) {
        SCOPED_TRACE(ratio);
        const QImage image = icon.image(ratio);
        // The ratios give 16, 24 and 32 pixels a side.
        const int side = qRound(16 * ratio);
        EXPECT_EQ(image.size(), QSize(side, side));
        EXPECT_DOUBLE_EQ(image.devicePixelRatio(), ratio);
        EXPECT_EQ(image.pixelColor(side / 2, side / 2), QColor(0, 255, 0));
    }
    EXPECT_EQ(icon.size(), QSize(16, 16));
}

TEST_F(SVGImageTest, UnreadableFilesGiveAnInvalidSizeAndEmptyImage)
{
    const QString missing = m_dir.filePath("missing");
    const QString garbage = writeFile("garbage.svg", "not an image");
    for (const QString &path : {missing, garbage}) {
        SCOPED_TRACE(path.toStdString());
        const std::unique_ptr<IImage> svg = std::make_unique<SVGImage>(path);
        // QSize counts as valid from 0 × 0 upwards, so an empty size would not pass here; at least
        // one side has to be negative.
        EXPECT_FALSE(svg->size().isValid());
        EXPECT_TRUE(svg->image(2.0).isNull());
    }
}

} // namespace
