#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include "Component/Plugin/Singer/SingerThumbnailCache.h"
#include "support/DeclaredPng.h"
#include "support/TempHome.h"
#include "support/TestFiles.h"

namespace {

using qovtest::declaredPng;

QByteArray savedPng(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QImage filled(int width, int height, QImage::Format format)
{
    QImage image(width, height, format);
    image.fill(0);
    return image;
}

class SingerThumbnailCacheTest : public TempHomeTest
{
};

// A picture with a side beyond the bound is refused by its header: nothing applied, no
// pixels decoded. The 1-bit square is a few kilobytes and decodes to 4 MB, but 125 MB once
// drawn in colour.
TEST_F(SingerThumbnailCacheTest, PictureLargerThanAThumbnailIsRefused)
{
    const int side = SingerThumbnailCache::kMaxImageSide;
    struct Case
    {
        const char *name;
        QByteArray bytes;
        bool applied;
    };
    const Case cases[] = {
        {"small", savedPng(filled(16, 16, QImage::Format_ARGB32)), true},
        {"widest", savedPng(filled(side, 1, QImage::Format_RGB32)), true},
        {"tallest", savedPng(filled(1, side, QImage::Format_RGB32)), true},
        {"too wide", savedPng(filled(side + 1, 1, QImage::Format_RGB32)), false},
        {"too tall", savedPng(filled(1, side + 1, QImage::Format_RGB32)), false},
        {"1-bit 5600 square", savedPng(filled(5600, 5600, QImage::Format_Mono)), false},
        {"declares 30000 square", declaredPng(30000, 30000), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = SingerThumbnailCache::filePath(QStringLiteral("https://h/head.png"));
        ASSERT_TRUE(qovtest::writeFile(path, c.bytes));
        QImage applied;
        EXPECT_EQ(SingerThumbnailCache::applyCached(
                      path, [&applied](const QImage &image) { applied = image; }),
            c.applied);
        EXPECT_EQ(!applied.isNull(), c.applied);
        EXPECT_EQ(SingerThumbnailCache::readImage(path).isNull(), !c.applied);
    }
}

} // namespace
