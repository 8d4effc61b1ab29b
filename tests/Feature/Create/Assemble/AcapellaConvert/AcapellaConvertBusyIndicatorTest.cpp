// The confirm dialog's queue strip: the estimate's format, the level's text and dot.
#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <limits>

#include "Component/Service/AcapellaConvert/AcapellaConvertConfig.h"
#include "Feature/Create/Assemble/AcapellaConvert/AcapellaConvertBusyIndicator.h"
#include "support/ColourProbe.h"

namespace acapella_dialog_test {
namespace {

// The time is the wait in the queue in seconds, and the rate is what the vocal's length is divided
// by. The version is fixed because no check in this file looks at it.
AcapellaConvertConfig config(int level, double time, double rate)
{
    AcapellaConvertConfig c;
    c.level = level;
    c.version = QStringLiteral("2.1");
    c.time = time;
    c.rate = rate;
    return c;
}

QColor dotColour(AcapellaConvertBusyIndicator &strip)
{
    // No layout sizes the strip here, so it takes its own size hint before it is drawn.
    strip.resize(strip.sizeHint());
    QImage image(strip.size(), QImage::Format_ARGB32);
    // A new QImage has undefined pixels; clearing it keeps leftovers out of places the strip does
    // not paint.
    image.fill(Qt::transparent);
    strip.render(&image);
    // The middle of the 12 px dot at (8, 7).
    return image.pixelColor(13, 12);
}

// The value is rounded to whole seconds before it is split: 59.6 becomes 60 and reads 1min, and
// 3599.5 becomes 3600 and reads 60min, as there is no hour unit. Results below one second show as
// 1s, and zero seconds after the minutes are left out. Infinite, NaN and negative values give two
// dashes.
TEST(AcapellaConvertBusyIndicatorTest, EstimatesInWholeMinutesAndSeconds)
{
    const struct
    {
        double seconds;
        const char *text;
    } cases[] = {
        {0.2, "1s"},
        {0.0, "1s"},
        {59.4, "59s"},
        {59.6, "1min"},
        {120.0, "2min"},
        {125.0, "2min5s"},
        {3599.5, "60min"},
        {std::numeric_limits<double>::infinity(), "--"},
        {std::nan(""), "--"},
        {-3.0, "--"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(
            AcapellaConvertBusyIndicator::formatEstimate(c.seconds), QString::fromUtf8(c.text));
    }
}

// Levels outside 1 to 3, here 0 and 7, lose the queue phrase and get the neutral dot but keep the
// estimate.
TEST(AcapellaConvertBusyIndicatorTest, EachLevelHasItsTextAndDot)
{
    const struct
    {
        int level;
        double rate;
        const char *text;
        QColor dot;
    } cases[] = {
        // 120 s of vocal at rate 4 is 30 s, plus 30 s in the queue.
        {1, 4.0, "队列畅通，预计耗时 1min", QColor(0x99, 0xF0, 0x7B)},
        {2, 4.0, "队列缓慢，预计耗时 1min", QColor(0xF1, 0xC9, 0x70)},
        {3, 4.0, "队列拥挤，预计耗时 1min", QColor(0xEB, 0x57, 0x57)},
        {0, 4.0, "预计耗时 1min", QColor(0x29, 0x2C, 0x32)},
        {7, 4.0, "预计耗时 1min", QColor(0x29, 0x2C, 0x32)},
        // No usable speed: no estimate.
        {2, 0.0, "队列缓慢，预计耗时 --", QColor(0xF1, 0xC9, 0x70)},
        {2, -1.0, "队列缓慢，预计耗时 --", QColor(0xF1, 0xC9, 0x70)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        AcapellaConvertBusyIndicator strip;
        strip.setConfig(config(c.level, 30.0, c.rate), 120.0);
        EXPECT_EQ(strip.level(), c.level);
        EXPECT_EQ(strip.text(), QString::fromUtf8(c.text));
        // The tolerance of 2 per channel leaves room for rounding while painting.
        EXPECT_LE(qovtest::channelDistance(dotColour(strip), c.dot), 2) << c.level;
    }
}

TEST(AcapellaConvertBusyIndicatorTest, BeforeAConfigurationItWaitsWithANeutralDot)
{
    AcapellaConvertBusyIndicator strip;
    // Level -1 means that no configuration has been set, which differs from a configuration that
    // carries level 0.
    EXPECT_EQ(strip.level(), -1);
    EXPECT_EQ(strip.text(), QStringLiteral("确认服务器队列状态中……"));
    EXPECT_LE(qovtest::channelDistance(dotColour(strip), QColor(0x29, 0x2C, 0x32)), 2);
}

} // namespace
} // namespace acapella_dialog_test
