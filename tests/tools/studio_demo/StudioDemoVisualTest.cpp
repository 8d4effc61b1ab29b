// The studio window's visual check: the demo's real window (a sing and an audio track with a
// pattern each, two empty tracks, the mixer and the track configuration panel open) is grabbed
// once, saved with the places of its areas for a human to look at
// (<build>/studio_demo/<platform>.png and .json) and probed where the window's layout puts the
// top bar, the panel toggles, the overview's boxes, the singer column, the panel, the headers,
// the pattern-edit toolbar and the edit area's split. Positions are logical window pixels
// scaled by the grab's device pixel ratio; colours may be a few units per channel off.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <cmath>
#include <functional>
#include <memory>

#include "StudioDemo.h"
#include "support/ColourProbe.h"
#include "support/DemoGrabTest.h"

namespace {

using qovtest::over;

constexpr int kTolerance = 3;
const QColor kWindow(41, 44, 50);
const QColor kPanel(0x20, 0x22, 0x26);
const QColor kRaised(0x29, 0x2C, 0x32);
const QColor kBorder(0x34, 0x37, 0x40);
const QColor kAccent(0x90, 0x87, 0xF6);

std::string name(const QColor &c)
{
    return c.name().toStdString();
}

std::string rect(const QRectF &r)
{
    return QStringLiteral("(%1, %2) %3x%4")
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height())
        .toStdString();
}

class StudioDemoVisualTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_demo = std::make_unique<StudioDemo>();
        s_demo->show();
        if (!s_demo->window())
            return;
        s_layout = s_demo->layout();
        const QPixmap shot = s_demo->window()->grab();
        s_ratio = shot.devicePixelRatio();
        s_image = shot.toImage().convertToFormat(QImage::Format_RGB32);
        const qovtest::SavedGrab saved
            = qovtest::saveDemoGrab(shot, "QOV_STUDIO_DEMO_DIR", QStringLiteral("studio_demo"),
                qovtest::grabFileStem(s_ratio), StudioDemo::toJson(s_layout));
        s_pngPath = saved.pngPath;
        s_saved = saved.saved;
    }

    static void TearDownTestSuite()
    {
        s_demo.reset();
        s_image = QImage();
    }

    void SetUp() override
    {
        ASSERT_NE(s_demo->window(), nullptr) << s_demo->problem().toStdString();
    }

    static const StudioDemo::Layout &layout() { return s_layout; }

    // The device pixel in which the logical pixel (x, y) has its centre; transparent outside.
    static QColor at(double x, double y)
    {
        const int dx = int(std::floor((x + 0.5) * s_ratio));
        const int dy = int(std::floor((y + 0.5) * s_ratio));
        if (!s_image.rect().contains(dx, dy))
            return QColor(Qt::transparent);
        return s_image.pixelColor(dx, dy);
    }

    // How many device pixels of the logical rectangle pass the test.
    static int count(const QRectF &r, const std::function<bool(QColor)> &test)
    {
        const QRect device(int(std::floor(r.left() * s_ratio)), int(std::floor(r.top() * s_ratio)),
            int(std::floor(r.width() * s_ratio)), int(std::floor(r.height() * s_ratio)));
        const QRect clipped = device & s_image.rect();
        int n = 0;
        for (int y = clipped.top(); y <= clipped.bottom(); ++y)
            for (int x = clipped.left(); x <= clipped.right(); ++x)
                n += test(s_image.pixelColor(x, y)) ? 1 : 0;
        return n;
    }
    // Device pixels of a logical rectangle.
    static int area(const QRectF &r)
    {
        return int(std::floor(r.width() * s_ratio)) * int(std::floor(r.height() * s_ratio));
    }

    static bool near(const QColor &a, const QColor &b, int tolerance = kTolerance)
    {
        return qovtest::channelDistance(a, b) <= tolerance;
    }
    static bool bright(const QColor &c, int at = 200)
    {
        return c.red() > at && c.green() > at && c.blue() > at;
    }

    static inline std::unique_ptr<StudioDemo> s_demo;
    static inline StudioDemo::Layout s_layout;
    static inline QImage s_image;
    static inline double s_ratio = 1;
    static inline QString s_pngPath;
    static inline bool s_saved = false;
};

// One statement, so that it can stand alone under an if.
#define EXPECT_COLOUR(actual, expected, what)                                                      \
    do {                                                                                           \
        EXPECT_TRUE(near((actual), (expected)))                                                    \
            << what << ": " << name(actual) << ", expected " << name(expected);                    \
    } while (false)

TEST_F(StudioDemoVisualTest, TheGrabIsTheWholeWindowFillingTheScreen)
{
    EXPECT_TRUE(s_demo->problem().isEmpty()) << s_demo->problem().toStdString();
    EXPECT_TRUE(s_saved) << "could not write " << s_pngPath.toStdString();
    const StudioDemo::Layout &l = layout();
    // Every entry runs on a 1920 x 1080 logical screen.
    EXPECT_EQ(l.screen.size(), QSizeF(1920, 1080));
    EXPECT_EQ(l.window.size(), l.screen.size());
    EXPECT_EQ(s_image.width(), int(std::lround(l.window.width() * s_ratio)));
    EXPECT_EQ(s_image.height(), int(std::lround(l.window.height() * s_ratio)));
    const QScreen *screen = s_demo->window()->screen();
    ASSERT_NE(screen, nullptr);
    EXPECT_DOUBLE_EQ(s_ratio, screen->devicePixelRatio());
    if (qEnvironmentVariable("QT_QPA_PLATFORM").contains(QLatin1String("ratio_2"))) {
        EXPECT_DOUBLE_EQ(s_ratio, 2.0);
    }
}

TEST_F(StudioDemoVisualTest, TheTopBarRuns54PxAcrossTheTopWithTheTransportAndTheTime)
{
    const StudioDemo::Layout &l = layout();
    ASSERT_FALSE(l.topBar.isNull()) << "no top bar";
    EXPECT_EQ(l.topBar.height(), StudioDemo::kTopBarHeight);
    EXPECT_LE(l.topBar.top(), 1);
    EXPECT_GE(l.topBar.width(), l.window.width() - 2);
    // The transport in the middle third, in its #292C32 frame.
    ASSERT_FALSE(l.transport.isNull()) << "no transport in the top bar";
    EXPECT_GT(l.transport.left(), l.topBar.left() + l.topBar.width() / 3 - 1);
    EXPECT_LT(l.transport.right(), l.topBar.left() + 2 * l.topBar.width() / 3 + 1);
    // The time "0:00:00" white and bold, ":000" white at half strength beside it.
    EXPECT_EQ(l.timeText.toStdString(), "0:00:00");
    EXPECT_EQ(l.msText.toStdString(), ":000");
    ASSERT_FALSE(l.timeLabel.isNull());
    EXPECT_GT(count(l.timeLabel, [](QColor c) { return bright(c, 230); }), 40 * s_ratio * s_ratio)
        << "no white time at " << rect(l.timeLabel);
    ASSERT_FALSE(l.msLabel.isNull());
    EXPECT_GT(
        count(l.msLabel, [](QColor c) { return c.red() > 120 && c.red() < 180 && c.blue() > 120; }),
        6 * s_ratio * s_ratio)
        << "no half-white milliseconds at " << rect(l.msLabel);
    EXPECT_EQ(count(l.msLabel, [](QColor c) { return bright(c, 230); }), 0)
        << "the milliseconds are as bright as the time";
    // The transport between two thin 1 x 30 separators, centred in the bar.
    for (const QRectF &line : {l.separatorLeft, l.separatorRight}) {
        SCOPED_TRACE(rect(line));
        EXPECT_EQ(line.size(), QSizeF(1, 30));
        EXPECT_DOUBLE_EQ(line.center().y(), l.topBar.center().y());
        EXPECT_COLOUR(at(line.left(), line.center().y()), kBorder, "separator");
    }
    EXPECT_LT(l.separatorLeft.right(), l.transport.left());
    EXPECT_GT(l.separatorRight.left(), l.transport.right() - 1);
    // The window buttons at the right end: minimise, maximise and close pictures.
    ASSERT_FALSE(l.windowButtons.isNull()) << "no window buttons";
    EXPECT_GT(l.windowButtons.left(), l.topBar.left() + 2 * l.topBar.width() / 3);
    EXPECT_NEAR(l.windowButtons.right(), l.topBar.right() - 8, 1);
    EXPECT_GT(count(l.windowButtons, [](QColor c) { return bright(c, 150); }), 12)
        << "no pictures on the window buttons at " << rect(l.windowButtons);
    // Left of the transport and right of the export button: the bar's own dark background.
    EXPECT_COLOUR(at(l.transport.left() - 30, l.topBar.top() + 4), kWindow, "top bar");
    ASSERT_FALSE(l.exportButton.isNull());
    EXPECT_EQ(l.exportButton.size(), QSizeF(40, 54));
    EXPECT_GT(count(l.exportButton, [](QColor c) { return bright(c, 150); }), 10)
        << "no export picture at " << rect(l.exportButton);
}

TEST_F(StudioDemoVisualTest, TheThreeTogglesSitLeftInTheVisionBarCheckedInTheAccent)
{
    const StudioDemo::Layout &l = layout();
    ASSERT_FALSE(l.visionBar.isNull()) << "no vision bar";
    EXPECT_EQ(l.visionBar.height(), StudioDemo::kVisionBarHeight);
    EXPECT_DOUBLE_EQ(l.visionBar.top(), l.topBar.bottom());
    EXPECT_EQ(l.controlFrame.size(), QSizeF(132, 56));
    // Singer list open, panel open, mixer open: all three checked.
    EXPECT_TRUE(l.singerChecked);
    EXPECT_TRUE(l.trackConfigChecked);
    EXPECT_TRUE(l.mixerChecked);
    const QRectF toggles[] = {l.singerToggle, l.trackConfigToggle, l.mixerToggle};
    double left = l.controlFrame.left();
    for (const QRectF &t : toggles) {
        SCOPED_TRACE(rect(t));
        EXPECT_EQ(t.size(), QSizeF(StudioDemo::kToggleWidth, StudioDemo::kToggleHeight));
        EXPECT_DOUBLE_EQ(t.left(), left);
        left = t.right() + 1; // one pixel apart
        // The corner is the checked background; the picture lies in the middle.
        EXPECT_COLOUR(at(t.left() + 2, t.top() + 2), kAccent, "checked toggle");
        EXPECT_GT(count(QRectF(t.left() + 6, t.top() + 12, t.width() - 12, t.height() - 24),
                      [](QColor c) { return !near(c, kAccent, 12); }),
            10)
            << "no picture on the toggle";
    }
    // Between the toggles and the right border of the frame: its #343740.
    EXPECT_COLOUR(at(l.controlFrame.right() - 1, l.controlFrame.center().y()), kBorder,
        "toggle frame's right border");
    // The bar's bottom border under the overview.
    EXPECT_COLOUR(at(l.overview.center().x(), l.visionBar.bottom() - 1), kBorder,
        "vision bar's bottom border");
    // The unsaved project's name and hint, in white and faint white.
    EXPECT_EQ(l.projectName.toStdString(), "未命名工程");
    EXPECT_EQ(l.saveHint.toStdString(), "尚未保存");
    EXPECT_EQ(l.projectState.width(), 150);
    EXPECT_GT(count(QRectF(l.projectState.left() + 16, l.projectState.top() + 12, 120, 16),
                  [](QColor c) { return bright(c, 180); }),
        20 * s_ratio * s_ratio)
        << "no project name";
}

TEST_F(StudioDemoVisualTest, TheOverviewDrawsABoxPerPatternInItsTrackColourAndNoRowForEmptyTracks)
{
    const StudioDemo::Layout &l = layout();
    ASSERT_FALSE(l.overview.isNull()) << "no overview in the vision bar";
    EXPECT_EQ(l.overview.height(), StudioDemo::kOverviewHeight);
    EXPECT_DOUBLE_EQ(l.overview.left(), l.projectState.right());
    EXPECT_DOUBLE_EQ(l.overview.right(), l.visionBar.right());
    // One box on each of the two pattern tracks; the empty tracks have no row.
    ASSERT_EQ(l.overviewBoxes.size(), 2);
    double lowest = 0;
    for (const StudioDemo::OverviewBox &b : l.overviewBoxes) {
        SCOPED_TRACE(b.track);
        // Inside the box: its track's colour under the viewport's faint white; a box still
        // to render pulses between half and full strength.
        const QColor inside = at(b.rect.center().x(), b.rect.center().y());
        const QColor full = over(Qt::white, 13 / 255.0, b.colour);
        if (b.rendered) {
            EXPECT_TRUE(near(inside, full, 6)) << name(inside) << ", expected " << name(full);
        } else {
            const QColor half = over(b.colour, 0.5, kPanel);
            EXPECT_LE(qovtest::channelDistance(inside, b.colour),
                qovtest::channelDistance(half, b.colour) + 8)
                << name(inside) << " is not between " << name(half) << " and " << name(full);
        }
        // Left of the box the row is the overview's background (the pattern starts later).
        const QColor before = at(b.rect.left() - 6, b.rect.center().y());
        EXPECT_LE(qovtest::channelDistance(before, kPanel), 14)
            << "before the box: " << name(before);
        lowest = std::max(lowest, b.rect.bottom());
    }
    // Below the second row no colour: the background, the viewport's white tint and outline
    // and the play line only.
    const QRectF below(l.overview.left() + 2, lowest + 3, l.overview.width() - 4,
        l.overview.bottom() - lowest - 6);
    EXPECT_EQ(count(below, [](QColor c) { return c.hsvSaturation() > 60; }), 0)
        << "a third row in the overview at " << rect(below);
}

TEST_F(StudioDemoVisualTest, TheSingerColumnIs214PxAtTheLeftUnderTheVisionBar)
{
    const StudioDemo::Layout &l = layout();
    ASSERT_FALSE(l.singerColumn.isNull()) << "no singer column";
    EXPECT_EQ(l.singerColumn.width(), StudioDemo::kSingerColumnWidth);
    EXPECT_DOUBLE_EQ(l.singerColumn.top(), l.visionBar.bottom());
    EXPECT_LE(l.singerColumn.left(), 1);
    // The singer pane fills it: its search field and sections draw on the panel's background.
    const QRectF inside(l.singerColumn.left() + 10, l.singerColumn.top() + 10,
        l.singerColumn.width() - 20, l.singerColumn.height() - 30);
    EXPECT_GT(count(inside, [](QColor c) { return !near(c, kPanel); }), 0)
        << "the singer column is plain " << name(kPanel) << ": no singer pane";
}

TEST_F(StudioDemoVisualTest, ThePanelIs416PxRightOfTheSingerColumnOnA1920PxScreen)
{
    const StudioDemo::Layout &l = layout();
    ASSERT_TRUE(l.panelShown) << "the track configuration panel is closed";
    EXPECT_EQ(l.expectedPanelWidth, StudioDemo::kPanelWidthWide);
    EXPECT_EQ(l.panelFrame.width(), l.expectedPanelWidth);
    EXPECT_EQ(l.panel.width(), l.expectedPanelWidth);
    EXPECT_DOUBLE_EQ(l.panelFrame.left(), l.singerColumn.right());
    EXPECT_DOUBLE_EQ(l.panel.height(), l.panelFrame.height());
    // Its top frame: 84 px of #292C32 closed by a #343740 line, under it the panel's #202226.
    ASSERT_FALSE(l.panelTopFrame.isNull()) << "no top frame in the panel";
    EXPECT_EQ(l.panelTopFrame.height(), StudioDemo::kPanelTopFrameHeight);
    EXPECT_COLOUR(at(l.panelTopFrame.right() - 4, l.panelTopFrame.bottom() - 1), kBorder,
        "top frame's bottom line");
    EXPECT_COLOUR(at(l.panel.right() - 4, l.panelTopFrame.bottom() + 6), kPanel, "panel");
    // The selected sing track's strip in the top frame: its name in white.
    EXPECT_GT(count(QRectF(l.panelTopFrame.left(), l.panelTopFrame.top(), 120, 40),
                  [](QColor c) { return bright(c, 200); }),
        10 * s_ratio * s_ratio)
        << "no track name in the panel's top frame";
    // The splitter's 4 px handle right of the panel, then the edit area.
    const double handle = l.panelFrame.right();
    for (int dx = 0; dx < StudioDemo::kSplitterHandle; ++dx)
        EXPECT_COLOUR(at(handle + dx, l.panel.center().y()), kBorder, "splitter handle");
    EXPECT_DOUBLE_EQ(l.editArea.left(), handle + StudioDemo::kSplitterHandle);
}

TEST_F(StudioDemoVisualTest, HeadersShowEachTrackInItsColourTheSelectedOneTinted)
{
    const StudioDemo::Layout &l = layout();
    ASSERT_EQ(l.headers.size(), StudioDemo::kTrackCount);
    for (int i = 0; i < l.headers.size(); ++i) {
        const StudioDemo::Header &h = l.headers.at(i);
        SCOPED_TRACE(h.name.toStdString());
        EXPECT_TRUE(l.upperPage.contains(h.rect.center())) << "outside the upper page";
        EXPECT_EQ(h.selected, i == StudioDemo::kSingTrack);
        const QColor background = h.selected ? over(h.colour, 0.3, kPanel) : kPanel;
        EXPECT_COLOUR(at(h.rect.left() + 8, h.rect.top() + 40), background, "header background");
        EXPECT_COLOUR(at(h.rect.left() + 4, h.rect.top() + 4), h.colour, "mute flag");
    }
    // The sing pattern in its row in the track colour, the audio pattern in its.
    for (int track : {StudioDemo::kSingTrack, StudioDemo::kAudioTrack}) {
        const StudioDemo::Header &h = l.headers.at(track);
        const QRectF row(l.mixerMaster.right(), h.rect.top(),
            l.upperPage.right() - l.mixerMaster.right(), h.rect.height());
        EXPECT_GT(
            count(row, [&](QColor c) { return near(c, h.colour, 6); }), 400 * s_ratio * s_ratio)
            << "no pattern of " << h.name.toStdString() << " in its row at " << rect(row);
    }
    // The mixer is open beside the headers: a strip per track and the master strip.
    EXPECT_TRUE(l.mixerOpen);
    EXPECT_EQ(l.mixerStrips.size(), StudioDemo::kTrackCount);
    EXPECT_FALSE(l.mixerMaster.isNull());
}

TEST_F(StudioDemoVisualTest, TheToolbarIs44PxAndTheEditAreaSplits2To3)
{
    const StudioDemo::Layout &l = layout();
    ASSERT_FALSE(l.toolbar.isNull()) << "no pattern-edit toolbar strip";
    EXPECT_EQ(l.toolbar.height(), StudioDemo::kToolbarHeight);
    EXPECT_DOUBLE_EQ(l.toolbar.top(), l.lowerArea.top());
    EXPECT_DOUBLE_EQ(l.lowerPage.top(), l.toolbar.bottom());
    EXPECT_DOUBLE_EQ(l.toolbar.width(), l.editArea.width());
    // The upper page and the lower area share the height 2 : 3 over the 4 px handle.
    const double upper = l.upperPage.height();
    const double lower = l.lowerArea.height();
    EXPECT_NEAR(upper / (upper + lower), 0.4, 1.0 / (upper + lower) + 1e-9)
        << "upper " << upper << " px, lower " << lower << " px";
    EXPECT_DOUBLE_EQ(l.lowerArea.top(), l.upperPage.bottom() + StudioDemo::kSplitterHandle);
    for (int dy = 0; dy < StudioDemo::kSplitterHandle; ++dy)
        EXPECT_COLOUR(at(l.editArea.center().x(), l.upperPage.bottom() + dy), kBorder,
            "edit splitter handle");
    // The editor under it shows the sing pattern's notes in the track's colour.
    const QColor noteColour = l.headers.isEmpty() ? QColor() : l.headers.first().colour;
    EXPECT_GT(count(l.lowerPage, [&](QColor c) { return near(c, noteColour, 8); }),
        2000 * s_ratio * s_ratio)
        << "no notes of the sing pattern in the editor at " << rect(l.lowerPage);
    // The toolbar strip is painted, not left to the window.
    EXPECT_LT(count(l.toolbar, [](QColor c) { return near(c, kWindow, 1); }), area(l.toolbar))
        << "the toolbar strip shows only the window's background";
}

} // namespace
