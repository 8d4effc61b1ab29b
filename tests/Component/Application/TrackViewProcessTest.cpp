// The arrangement of a new project in the running program, on an X server of the test's own
// (the xvfb-run entry sets QOV_TEST_OWN_X_SERVER; elsewhere the test is skipped), against the
// stand-in server: the window, found with xdotool and read back from the X server, shows the
// headers of the sing track and the audio track and the add row under them; after the key
// "m" it shows a mixer strip per track and the master strip above them. Every probe lies in
// a rectangle worked out from the arrangement's layout, measured from the corner piece above
// the header column. The grabs are kept in QOV_TRACKVIEW_PROCESS_DIR when it is set.
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Component/Application/StudioProcess.h"
#include "Component/Application/XdoTool.h"
#include "Component/Application/XdoToolTest.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRTrackScaleYAxisCalculator.h"
#include "Feature/Create/Assemble/Track/Head/Headers/TrackBaseHeader.h"
#include "support/QtWaiters.h"
#include "support/TempHome.h"

using studiotest::countIn;
using studiotest::isPaletteColour;
using studiotest::same;
using studiotest::Studio;
using studiotest::xdotool;

namespace {

// The arrangement's fixed layout: the ruler's height, the corner piece above the headers
// (header width x ruler height) and the mixer strip's columns, each its part's size hint:
// solo 32, record 32, gap 14, pan slider 64, gap 10, level meter 188, gap 14.
constexpr int kRulerHeight = 40;
constexpr int kSoloWidth = 32;
constexpr int kRecordWidth = 32;
constexpr int kPanLeft = kSoloWidth + kRecordWidth + 14;
constexpr int kPanWidth = 64;
constexpr int kMeterLeft = kPanLeft + kPanWidth + 10;
constexpr int kMeterWidth = 188;
constexpr int kStripWidth = kMeterLeft + kMeterWidth + 14;
// The master strip: caption from 46, 74 wide, then its meter up to 14 from the right.
constexpr int kMasterCaptionLeft = 46;
constexpr int kMasterCaptionWidth = 74;

const QColor kPanelBackground(0x20, 0x22, 0x26);
const QColor kBorder(0x34, 0x37, 0x40);
const QColor kDarkFill(0x1A, 0x1B, 0x1F);

// Where in the rectangle the first few pixels that pass the test lie, for failure messages.
std::string whereIn(const QImage &image, const QRect &rect, const std::function<bool(QColor)> &test)
{
    QString found;
    int listed = 0;
    const QRect clipped = rect & image.rect();
    for (int y = clipped.top(); y <= clipped.bottom() && listed < 6; ++y)
        for (int x = clipped.left(); x <= clipped.right() && listed < 6; ++x)
            if (test(image.pixelColor(x, y))) {
                found += QStringLiteral(" (%1, %2) %3")
                             .arg(x - rect.left())
                             .arg(y - rect.top())
                             .arg(image.pixelColor(x, y).name());
                ++listed;
            }
    return found.toStdString();
}

bool bright(QColor c, int at = 150)
{
    return c.red() > at && c.green() > at && c.blue() > at;
}

class TrackViewProcessTest : public studiotest::XdoToolTest
{
protected:
    TrackViewProcessTest()
        : XdoToolTest("QOV_TRACKVIEW_PROCESS_DIR")
    { }
};

TEST_F(TrackViewProcessTest, NewProjectShowsBothHeadersTheAddRowAndMOpensTheMixer)
{
    studiotest::StandinStudio running;
    const QString problem = running.start();
    ASSERT_TRUE(problem.isEmpty()) << qPrintable(problem);
    Studio &studio = running.studio();
    const QString window = running.window();

    const int rowHeight = RIRTrackScaleYAxisCalculator().trackHeight();
    const int headerWidth = TrackBaseHeader::kWidth;
    const int flag = TrackBaseHeader::kFlagSize;
    // Rows below the corner piece: the sing track, the audio track, the add row.
    const auto rowRect = [&](QPoint origin, int row) {
        return QRect(
            origin.x(), origin.y() + kRulerHeight + row * rowHeight, headerWidth, rowHeight);
    };
    // A header's mute flag (the top-left triangle): well inside it, the track's colour.
    const auto flagColour = [&](const QImage &image, QPoint origin, int row) {
        const QRect header = rowRect(origin, row);
        return image.pixelColor(header.left() + flag / 6, header.top() + flag / 6);
    };

    // The window paints the new project's headers some time after the studio is ready.
    QImage grab;
    std::optional<QPoint> origin;
    const bool headersShown = qovtest::waitUntil(
        [&] {
            grab = studiotest::grabXWindow(window);
            origin = grab.isNull() ? std::nullopt : studiotest::findArrangement(grab, headerWidth);
            return origin && isPaletteColour(flagColour(grab, *origin, 0))
                && isPaletteColour(flagColour(grab, *origin, 1));
        },
        30000);
    keep(grab, QStringLiteral("arrangement.png"));
    ASSERT_FALSE(grab.isNull()) << "the window could not be read from the X server";
    ASSERT_TRUE(origin) << "no corner piece above a header column in the window; "
                        << qPrintable(studio.describe());
    ASSERT_TRUE(headersShown) << "no two track headers under the corner piece at (" << origin->x()
                              << ", " << origin->y() << ")";

    // Two headers, each closed by its separator, in two track colours.
    EXPECT_NE(flagColour(grab, *origin, 0).rgb(), flagColour(grab, *origin, 1).rgb());
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        const QRect header = rowRect(*origin, row);
        EXPECT_TRUE(same(grab, header.center().x(), header.bottom(), kBorder));
    }
    // The sing track's name "歌手轨" in white under its picture; the audio track has none.
    const QRect singName(
        rowRect(*origin, 0).left() + 4, rowRect(*origin, 0).bottom() - 40, headerWidth - 8, 40);
    EXPECT_GT(countIn(grab, singName, [](QColor c) { return bright(c, 200); }), 10);

    // The add row: its icon in the 24 x 24 square about its centre, and above the icon only
    // the column's background (its lower part may lie under the view's bottom shadow).
    const QRect addRow = rowRect(*origin, 2);
    const int cx = addRow.left() + (headerWidth - 1) / 2;
    const int cy = addRow.top() + (rowHeight - 1) / 2;
    const QRect icon(cx - 11, cy - 11, 24, 24);
    const auto notBackground = [](QColor c) { return c.rgb() != kPanelBackground.rgb(); };
    EXPECT_GT(countIn(grab, icon, notBackground), 20) << "no add icon";
    // The timeline starts one pixel left of the column's edge, so its last column is the
    // viewport's.
    const QRect aboveIcon(addRow.left(), addRow.top(), headerWidth - 1, icon.top() - addRow.top());
    EXPECT_EQ(countIn(grab, aboveIcon, notBackground), 0)
        << "the add row holds more than its icon:" << whereIn(grab, aboveIcon, notBackground);

    // "m" opens the mixer; it slides open in 150 ms.
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
    xdotool({QStringLiteral("key"), QStringLiteral("m")});
    const int mixerLeft = origin->x() + headerWidth;
    const QRect master(mixerLeft, origin->y(), kStripWidth, kRulerHeight);
    const auto stripRect = [&](int row) {
        return QRect(
            mixerLeft, origin->y() + kRulerHeight + row * rowHeight, kStripWidth, rowHeight);
    };
    // The master's meter: right of the caption, up to 14 from the strip's right edge.
    const QRect masterMeter(master.left() + kMasterCaptionLeft + kMasterCaptionWidth, master.top(),
        kStripWidth - kMasterCaptionLeft - kMasterCaptionWidth - 14, kRulerHeight);
    const auto dark = [](QColor c) { return c.rgb() == kDarkFill.rgb(); };
    const bool mixerShown = qovtest::waitUntil(
        [&] {
            grab = studiotest::grabXWindow(window);
            // Open when the master strip's right margin is its own #343740 and its meter is in.
            const QRect margin(master.right() - 12, master.top() + 2, 10, kRulerHeight - 4);
            return !grab.isNull()
                && countIn(grab, margin, [](QColor c) { return c.rgb() == kBorder.rgb(); })
                == margin.width() * margin.height()
                && countIn(grab, masterMeter, dark) > masterMeter.width() * 10;
        },
        10000);
    keep(grab, QStringLiteral("mixer.png"));
    ASSERT_TRUE(mixerShown) << "no master strip after \"m\"; " << qPrintable(studio.describe());

    // The master strip: its caption "Master" in grey on #343740 (clear of the shadow).
    const QRect caption(master.left() + kMasterCaptionLeft, master.top() + 4, kMasterCaptionWidth,
        kRulerHeight - 8);
    EXPECT_GT(countIn(grab, caption, [](QColor c) { return bright(c, 110); }), 10)
        << "no caption in the master strip";

    // A strip per track: the solo button's white "S", the pan slider and the level meter
    // (both on #1A1B1F), and its separator along the bottom.
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        const QRect strip = stripRect(row);
        // The mixer's shadow dims the button's left edge, not its white letter.
        const QRect solo(strip.left(), strip.top() + 8, kSoloWidth, rowHeight - 16);
        EXPECT_GT(countIn(grab, solo, [](QColor c) { return bright(c); }), 3)
            << "no \"S\" on the solo button";
        const QRect pan(strip.left() + kPanLeft, strip.top(), kPanWidth, rowHeight);
        EXPECT_GT(countIn(grab, pan, dark), kPanWidth * 8) << "no pan slider";
        const QRect meter(strip.left() + kMeterLeft, strip.top(), kMeterWidth, rowHeight);
        EXPECT_GT(countIn(grab, meter, dark), kMeterWidth * 10) << "no level meter";
        EXPECT_TRUE(
            same(grab, strip.left() + kMeterLeft + kMeterWidth / 2, strip.bottom(), kBorder))
            << "no separator under the strip";
    }
    // The headers stay beside the strips.
    EXPECT_TRUE(isPaletteColour(flagColour(grab, *origin, 0)));
    EXPECT_TRUE(isPaletteColour(flagColour(grab, *origin, 1)));
}

} // namespace
