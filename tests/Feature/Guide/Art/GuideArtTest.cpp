// The guides' built-in pictures and animations: present in the program's resources, readable
// by Qt, at the sizes their widgets expect.
#include "support/ColourProbe.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QMovie>

#include <gtest/gtest.h>

#include <tuple>

namespace {

::testing::AssertionResult canReadWebp(const QList<QByteArray> &formats)
{
    // The formats come in as an argument so that the failure can be tested on a machine that does
    // have the plug-in.
    if (formats.contains("webp"))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
        << "Qt has no WebP image plug-in, so the guide animations cannot play: install the "
           "Debian package qt6-image-formats-plugins";
}

TEST(GuideArtTest, MissingWebpPluginNamesItsPackage)
{
    const auto result = canReadWebp({"png", "gif"});
    EXPECT_FALSE(result);
    // The package name must stay in the message, since it tells whoever runs the tests what to
    // install.
    EXPECT_NE(std::string(result.message()).find("qt6-image-formats-plugins"), std::string::npos);
}

TEST(GuideArtTest, StillsLoadAtTheirSizes)
{
    const struct
    {
        const char *path;
        QSize size;
    } stills[] = {
        {":/res/Feature/Guide/Newbie/background_1.png", {440, 600}},
        {":/res/Feature/Guide/Newbie/background_2.png", {440, 600}},
        {":/res/Feature/Guide/Newbie/background_3.png", {440, 600}},
        {":/res/Feature/Guide/Newbie/background_4.png", {440, 600}},
        {":/res/Feature/Guide/Newbie/check_mark.png", {28, 28}},
        {":/res/Feature/Guide/Rookie/hint_image.png", {720, 400}},
    };
    for (const auto &still : stills) {
        const QImage image(QString::fromLatin1(still.path));
        // A null image covers both a missing resource and one that cannot be decoded, and its size
        // would mean nothing, so the test stops here.
        ASSERT_FALSE(image.isNull()) << still.path;
        EXPECT_EQ(image.size(), still.size) << still.path;
    }
}

// The intro page puts its check-marked rows and its button over the lower part: the picture
// must leave it plain ground.
TEST(GuideArtTest, IntroPicturesKeepTheLowerPartPlain)
{
    const QColor ground(0x20, 0x22, 0x26);
    for (int page = 1; page <= 4; ++page) {
        const QImage image(QStringLiteral(":/res/Feature/Guide/Newbie/background_%1.png").arg(page));
        ASSERT_FALSE(image.isNull()) << page;
        int worst = 0;
        // Starts 55 percent down and samples every fourth pixel: at a height of 600 that is rows
        // 330, 334 and so on to 598. Detail smaller than four pixels can slip between the samples.
        for (int y = image.height() * 55 / 100; y < image.height(); y += 4)
            for (int x = 0; x < image.width(); x += 4)
                worst = std::max(worst, qovtest::channelDistance(image.pixelColor(x, y), ground));
        EXPECT_LE(worst, 3) << "page " << page;
    }
}

TEST(GuideArtTest, CheckMarkIsAccentOnClear)
{
    // Converted to a format with alpha, so that transparency reads the same however the file is
    // stored. A null image stays null and is caught by the next check.
    const QImage mark = QImage(QStringLiteral(":/res/Feature/Guide/Newbie/check_mark.png"))
                            .convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(mark.isNull());
    EXPECT_EQ(mark.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(mark.pixelColor(27, 27).alpha(), 0);
    // Starts fully transparent and takes only a strictly higher alpha, so it ends on the first of
    // the most opaque pixels and passes over the soft edges.
    QColor strongest(Qt::transparent);
    for (int y = 0; y < mark.height(); ++y)
        for (int x = 0; x < mark.width(); ++x)
            if (mark.pixelColor(x, y).alpha() > strongest.alpha())
                strongest = mark.pixelColor(x, y);
    EXPECT_EQ(strongest.alpha(), 255);
    EXPECT_LE(qovtest::channelDistance(strongest, QColor(0x90, 0x87, 0xF6)), 1) << strongest.name().toStdString();
}

// The parameters are the language folder and the step number, which together form the resource
// path.
class GuideMovieTest : public ::testing::TestWithParam<std::tuple<const char *, int>>
{
};

TEST_P(GuideMovieTest, DecodesIntoLoopingFrames)
{
    // Checked first, so a missing plug-in fails with the name of its package and not with an
    // unexplained invalid movie.
    ASSERT_TRUE(canReadWebp(QImageReader::supportedImageFormats()));
    const auto [lang, step] = GetParam();
    const QString path = QStringLiteral(":/res/Feature/Guide/Rookie/%1/page_%2.webp").arg(QLatin1String(lang)).arg(step);
    ASSERT_TRUE(QFile::exists(path)) << path.toStdString();

    QMovie movie(path);
    ASSERT_TRUE(movie.isValid()) << movie.lastErrorString().toStdString();
    // QMovie reports -1 for an animation that repeats forever.
    EXPECT_EQ(movie.loopCount(), -1) << "plays once instead of looping";
    const int frames = movie.frameCount();
    // frameCount gives 0 when the count is unknown, so that fails here too.
    ASSERT_GE(frames, 8);

    ASSERT_TRUE(movie.jumpToFrame(0));
    const QImage first = movie.currentImage();
    bool moves = false;
    for (int i = 0; i < frames; ++i) {
        // Frame 0 is already current, so only later passes step on; moving strictly forward lets
        // every frame be decoded in turn.
        if (i > 0) {
            ASSERT_TRUE(movie.jumpToNextFrame()) << "frame " << i << ": " << movie.lastErrorString().toStdString();
        }
        const QImage frame = movie.currentImage();
        ASSERT_EQ(frame.size(), QSize(600, 520)) << "frame " << i;
        // Stays true once set: a single frame that differs from the first is enough.
        moves = moves || frame != first;
    }
    EXPECT_TRUE(moves) << "every frame is the same picture";
}

// The tour's card puts its restart label at (10, 8) and its 32 px close button at the top
// right over the picture, which is drawn at half size: the top 36 card pixels stay plain
// ground in every frame.
TEST_P(GuideMovieTest, LeavesTheCardsControlsBandPlain)
{
    ASSERT_TRUE(canReadWebp(QImageReader::supportedImageFormats()));
    const auto [lang, step] = GetParam();
    QMovie movie(QStringLiteral(":/res/Feature/Guide/Rookie/%1/page_%2.webp").arg(QLatin1String(lang)).arg(step));
    ASSERT_TRUE(movie.isValid());
    const QColor ground(0x1A, 0x1B, 0x1F);
    for (int i = 0; i < movie.frameCount(); ++i) {
        ASSERT_TRUE(i == 0 ? movie.jumpToFrame(0) : movie.jumpToNextFrame()) << "frame " << i;
        const QImage frame = movie.currentImage();
        int worst = 0;
        // 36 card pixels at half size are 72 picture rows, so y runs from 0 to 70. A step of 2
        // takes one sample for each card pixel.
        for (int y = 0; y < 2 * 36; y += 2)
            for (int x = 0; x < frame.width(); x += 2)
                worst = std::max(worst, qovtest::channelDistance(frame.pixelColor(x, y), ground));
        // Lossy coding blurs the band's lower edge by a few levels, never by a drawn shape.
        EXPECT_LE(worst, 12) << "frame " << i;
    }
}

// Range leaves out its end, so the steps are 1 to 6; with three languages each test runs 18 times.
INSTANTIATE_TEST_SUITE_P(EveryStep, GuideMovieTest,
    ::testing::Combine(::testing::Values("zh", "jp", "en"), ::testing::Range(1, 7)),
    [](const ::testing::TestParamInfo<GuideMovieTest::ParamType> &info) {
        // Gives names such as zh_page_1, keeping to the letters, digits and underscores that
        // GoogleTest accepts.
        return std::string(std::get<0>(info.param)) + "_page_" + std::to_string(std::get<1>(info.param));
    });

} // namespace
