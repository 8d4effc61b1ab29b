#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include "Base/Core/QImage/CappedImageReader.h"
#include "support/AnimatedGif.h"
#include "support/DeclaredPng.h"
#include "support/TestFiles.h"

namespace {

using Limits = CappedImageReader::Limits;
using Refusal = CappedImageReader::Refusal;

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QImage filled(int width, int height, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(width, height, format);
    image.fill(0);
    return image;
}

Limits limits(qint64 maxBytes, int maxSide, qint64 maxPixels = 0)
{
    Limits result;
    result.maxBytes = maxBytes;
    result.maxSide = maxSide;
    result.maxPixels = maxPixels;
    return result;
}

const char *name(Refusal refusal)
{
    switch (refusal) {
    case Refusal::None:
        return "None";
    case Refusal::Unreadable:
        return "Unreadable";
    case Refusal::TooManyBytes:
        return "TooManyBytes";
    case Refusal::TooManyPixels:
        return "TooManyPixels";
    case Refusal::Undecodable:
        return "Undecodable";
    }
    return "?";
}

} // namespace

// The same verdict from the bytes and from a file of them. A picture refused for its
// pixels while it could never decode whole was refused by its header.
TEST(CappedImageReaderTest, PicturesBeyondTheLimitsAreRefusedBeforeTheyAreDecoded)
{
    const Limits defaults;
    const int side = Limits::kDefaultMaxSide;
    const QByteArray png = encoded(filled(16, 16, QImage::Format_ARGB32), "PNG");
    const struct
    {
        const char *name;
        QByteArray bytes;
        Limits limits;
        Refusal refusal;
        QSize size; // of the picture read, 0 by 0 for none
    } cases[] = {
        {"small PNG", png, defaults, Refusal::None, {16, 16}},
        {"small JPEG", encoded(filled(8, 6), "JPG"), defaults, Refusal::None, {8, 6}},
        {"small GIF", qovtest::animatedGif({filled(3, 2)}, 10), defaults, Refusal::None, {3, 2}},
        {"widest", encoded(filled(side, 1), "PNG"), defaults, Refusal::None, {side, 1}},
        {"one pixel too wide", encoded(filled(side + 1, 1), "PNG"), defaults,
            Refusal::TooManyPixels, {0, 0}},
        {"one pixel too tall", encoded(filled(1, side + 1), "PNG"), defaults,
            Refusal::TooManyPixels, {0, 0}},
        {"4 KB declaring 5600 square", encoded(filled(5600, 5600, QImage::Format_Mono), "PNG"),
            defaults, Refusal::TooManyPixels, {0, 0}},
        {"100 bytes declaring 30000 square", qovtest::declaredPng(30000, 30000), defaults,
            Refusal::TooManyPixels, {0, 0}},
        {"declaring 4096 by 100000", qovtest::declaredPng(4096, 100000), defaults,
            Refusal::TooManyPixels, {0, 0}},
        {"all the pixels allowed", encoded(filled(40, 25), "PNG"), limits(1 << 20, 100, 1000),
            Refusal::None, {40, 25}},
        {"sides within, pixels beyond", encoded(filled(50, 50), "PNG"), limits(1 << 20, 100, 1000),
            Refusal::TooManyPixels, {0, 0}},
        {"exactly the bytes allowed", png, limits(png.size(), side), Refusal::None, {16, 16}},
        {"one byte more than allowed", png, limits(png.size() - 1, side), Refusal::TooManyBytes,
            {0, 0}},
        {"empty", {}, defaults, Refusal::Undecodable, {0, 0}},
        {"no picture", "GIF87a but not really a picture", defaults, Refusal::Undecodable, {0, 0}},
        {"a small header and no pixels", qovtest::declaredPng(20, 20).left(33), defaults,
            Refusal::Undecodable, {0, 0}},
    };
    QTemporaryDir dir;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Refusal refusal = Refusal::Unreadable;
        const QImage fromBytes = CappedImageReader::read(c.bytes, c.limits, &refusal);
        EXPECT_STREQ(name(refusal), name(c.refusal));
        EXPECT_EQ(fromBytes.size(), c.size);

        // The name says PNG whatever the content is: the content decides.
        const QString path = dir.filePath(QStringLiteral("picture.png"));
        ASSERT_TRUE(qovtest::writeFile(path, c.bytes));
        refusal = Refusal::Unreadable;
        const QImage fromFile = CappedImageReader::read(path, c.limits, &refusal);
        EXPECT_STREQ(name(refusal), name(c.refusal));
        EXPECT_EQ(fromFile.size(), c.size);
    }
}

TEST(CappedImageReaderTest, OnlyARegularFileIsRead)
{
    QTemporaryDir dir;
    const struct
    {
        const char *name;
        QString path;
    } cases[] = {
        {"empty path", {}},
        {"missing file", dir.filePath(QStringLiteral("missing.png"))},
        {"a folder", dir.path()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Refusal refusal = Refusal::None;
        EXPECT_TRUE(CappedImageReader::read(c.path, Limits(), &refusal).isNull());
        EXPECT_STREQ(name(refusal), "Unreadable");
    }
}
