// The headers' and the mixer's visual check: the demo's window is grabbed at each of its
// stages (headers with the mixer closed, the open mixer with its levels, a header copy-drag),
// saved with the expected rectangles for a human to look at
// (<build>/trackview_demo/<platform>_<stage>.png and .json) and probed where the demo's
// layout puts headers, indicators, strips, bars, the master and the drop line. Positions are
// logical window pixels scaled by the grab's device pixel ratio; colours may be a few units
// per channel off.
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <cmath>
#include <functional>
#include <memory>

#include "Feature/Create/Assemble/Track/Head/Headers/TrackBaseHeader.h"
#include "TrackViewDemo.h"
#include "support/ColourProbe.h"
#include "support/DemoGrabTest.h"

namespace {

using Stage = TrackViewDemo::Stage;
using qovtest::over;

constexpr int kTolerance = 3;
const QColor kPanel(0x20, 0x22, 0x26);
const QColor kBorder(0x34, 0x37, 0x40);
const QColor kDark(0x1A, 0x1B, 0x1F);
const QColor kAccent(0x90, 0x87, 0xF6);
const QColor kRed(0xEB, 0x57, 0x57);
const QColor kWhite(Qt::white);

std::string name(const QColor &c)
{
    return c.name().toStdString();
}

struct Grab
{
    TrackViewDemo::Layout layout;
    QImage image;
    double ratio = 1;
    QString path;
    bool saved = false;
};

class TrackViewDemoVisualTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_demo = std::make_unique<TrackViewDemo>();
        s_demo->show();
        take(Stage::Headers, QStringLiteral("headers"));
        s_demo->openMixer();
        take(Stage::Mixer, QStringLiteral("mixer"));
        s_demo->showCopyDrag();
        take(Stage::CopyDrag, QStringLiteral("copydrag"));
    }

    static void TearDownTestSuite()
    {
        s_demo.reset();
        for (Grab &g : s_grabs)
            g.image = QImage();
    }

    static void take(Stage stage, const QString &suffix)
    {
        Grab &g = s_grabs[int(stage)];
        g.layout = s_demo->layout();
        const QPixmap shot = s_demo->window()->grab();
        g.ratio = shot.devicePixelRatio();
        g.image = shot.toImage().convertToFormat(QImage::Format_RGB32);
        const qovtest::SavedGrab saved = qovtest::saveDemoGrab(shot, "QOV_TRACKVIEW_DEMO_DIR",
            QStringLiteral("trackview_demo"),
            qovtest::grabFileStem(g.ratio) + QLatin1Char('_') + suffix,
            TrackViewDemo::toJson(g.layout));
        g.path = saved.pngPath;
        g.saved = saved.saved;
    }

    static const Grab &grab(Stage stage) { return s_grabs[int(stage)]; }

    // The device pixel in which the logical pixel (x, y) has its centre; transparent outside.
    static QColor at(const Grab &g, double x, double y)
    {
        const int dx = int(std::floor((x + 0.5) * g.ratio));
        const int dy = int(std::floor((y + 0.5) * g.ratio));
        if (!g.image.rect().contains(dx, dy))
            return QColor(Qt::transparent);
        return g.image.pixelColor(dx, dy);
    }

    // The last device row of a logical rectangle, at the logical x.
    static QColor lastRow(const Grab &g, const QRectF &r, double x)
    {
        const int dx = int(std::floor((x + 0.5) * g.ratio));
        const int dy = int(std::floor(r.bottom() * g.ratio)) - 1;
        return g.image.rect().contains(dx, dy) ? g.image.pixelColor(dx, dy)
                                               : QColor(Qt::transparent);
    }

    // How many device pixels of the logical rectangle pass the test.
    static int count(const Grab &g, const QRectF &r, const std::function<bool(QColor)> &test)
    {
        const QRect device(int(std::floor(r.left() * g.ratio)), int(std::floor(r.top() * g.ratio)),
            int(std::floor(r.width() * g.ratio)), int(std::floor(r.height() * g.ratio)));
        const QRect clipped = device & g.image.rect();
        int n = 0;
        for (int y = clipped.top(); y <= clipped.bottom(); ++y)
            for (int x = clipped.left(); x <= clipped.right(); ++x)
                n += test(g.image.pixelColor(x, y)) ? 1 : 0;
        return n;
    }

    static bool near(const QColor &a, const QColor &b, int tolerance = kTolerance)
    {
        return qovtest::channelDistance(a, b) <= tolerance;
    }

    static QColor headerBackground(const TrackViewDemo::Header &h)
    {
        return h.selected ? over(h.colour, 0.3, kPanel) : kPanel;
    }

    static QColor flagColour(const TrackViewDemo::Header &h)
    {
        return h.silenced ? over(h.colour, 0.3, headerBackground(h)) : h.colour;
    }

    static inline std::unique_ptr<TrackViewDemo> s_demo;
    static inline Grab s_grabs[3];
};

// One statement, so that it can stand alone under an if.
#define EXPECT_COLOUR(actual, expected, what)                                                      \
    do {                                                                                           \
        EXPECT_TRUE(near((actual), (expected)))                                                    \
            << what << ": " << name(actual) << ", expected " << name(expected);                    \
    } while (false)

TEST_F(TrackViewDemoVisualTest, EachStageIsAGrabOfTheWholeWindow)
{
    EXPECT_TRUE(s_demo->problem().isEmpty()) << s_demo->problem().toStdString();
    for (const Grab &g : s_grabs) {
        SCOPED_TRACE(g.path.toStdString());
        EXPECT_TRUE(g.saved) << "could not write " << g.path.toStdString();
        EXPECT_EQ(g.image.width(), int(std::lround(TrackViewDemo::kWindowWidth * g.ratio)));
        EXPECT_EQ(g.image.height(), int(std::lround(TrackViewDemo::kWindowHeight * g.ratio)));
    }
    if (qEnvironmentVariable("QT_SCALE_FACTOR") == QLatin1String("2")) {
        EXPECT_DOUBLE_EQ(grab(Stage::Headers).ratio, 2.0);
    }
    // The rows the layout computes are where the header column put its headers.
    const auto &l = grab(Stage::Headers).layout;
    ASSERT_EQ(l.headers.size(), TrackViewDemo::kTrackCount);
    EXPECT_EQ(l.rowHeight, 88);
    EXPECT_EQ(l.headerWidth, 88);
    EXPECT_EQ(l.rulerHeight, 40);
    EXPECT_DOUBLE_EQ(l.headers.first().rect.top(), l.view.top() + 40);
}

TEST_F(TrackViewDemoVisualTest, HeadersShowSelectionFlagsIndicatorsFocusAndNames)
{
    const Grab &g = grab(Stage::Headers);
    const double nameHeight = QFontMetricsF(TrackBaseHeader::nameFont()).height();
    for (const TrackViewDemo::Header &h : g.layout.headers) {
        SCOPED_TRACE(h.name.toStdString());
        const QRectF r = h.rect;
        const QColor background = headerBackground(h);
        // Left of the picture and below the flag: the header's own background.
        EXPECT_COLOUR(at(g, r.left() + 8, r.top() + 40), background, "background");
        // In the mute flag, clear of the focus frame: the track colour, faint when another
        // track is soloed.
        EXPECT_COLOUR(at(g, r.left() + 4, r.top() + 4), flagColour(h), "mute flag");
        // The focus frame runs 2 px wide along the edges of a focused header.
        const QColor edge = at(g, r.left() + 1, r.top() + r.height() / 2);
        if (h.focus)
            EXPECT_COLOUR(edge, kWhite, "focus frame");
        else
            EXPECT_COLOUR(edge, background, "no focus frame");
        // The indicators: solo's violet square beside its "S", the record dot, the language's
        // dark square; the column is bare where none is due.
        if (!h.soloIndicator.isNull())
            EXPECT_COLOUR(at(g, r.left() + h.soloIndicator.left() + 1,
                              r.top() + h.soloIndicator.center().y()),
                kAccent, "solo indicator");
        if (!h.recordIndicator.isNull())
            EXPECT_COLOUR(at(g, r.left() + h.recordIndicator.center().x(),
                              r.top() + h.recordIndicator.center().y()),
                kRed, "record dot");
        if (!h.languageIndicator.isNull())
            EXPECT_COLOUR(at(g, r.left() + h.languageIndicator.left() + 1,
                              r.top() + h.languageIndicator.center().y()),
                over(Qt::black, 76.0 / 255, background), "language indicator");
        if (h.soloIndicator.isNull() && h.recordIndicator.isNull() && h.languageIndicator.isNull())
            EXPECT_COLOUR(at(g, r.left() + 79, r.top() + 8), background, "no indicator");
        // The name, white, in its band above the bottom 18 px.
        const QRectF nameBand(
            r.left() + 4, r.bottom() - 18 - nameHeight, r.width() - 8, nameHeight);
        EXPECT_GT(count(g, nameBand, [](QColor c) { return near(c, kWhite, 60); }), 4) << "no name";
        EXPECT_COLOUR(lastRow(g, r, r.center().x()), kBorder, "separator");
    }
    // The add row: its icon in the 24 x 24 square about the centre, nothing else in it.
    const QRectF add = g.layout.addRow;
    const double cx = add.left() + (g.layout.headerWidth - 1) / 2;
    const double cy = add.top() + (g.layout.rowHeight - 1) / 2;
    const QRectF icon(cx - 11, cy - 11, 24, 24);
    const auto notPanel = [](QColor c) { return !near(c, kPanel); };
    EXPECT_GT(count(g, icon, notPanel), int(20 * g.ratio * g.ratio)) << "no add icon";
    EXPECT_EQ(count(g, add, notPanel), count(g, icon, notPanel)) << "more than the icon";
}

TEST_F(TrackViewDemoVisualTest, OpenMixerShowsStripsWithLevelBarsAndTheMaster)
{
    const Grab &g = grab(Stage::Mixer);
    const auto &l = g.layout;
    ASSERT_EQ(l.strips.size(), TrackViewDemo::kTrackCount);
    // The strip's columns are its parts' size hints: the meter keeps its own 188.
    EXPECT_EQ(l.mixerWidth, 32 + 32 + 14 + 64 + 10 + 188 + 14);

    // A bar from the meter's left edge: its colour up to its width (±1 px), then the dark fill.
    const auto expectBar
        = [&](const TrackViewDemo::Meter &m, int width, double y, const char *bar) {
              SCOPED_TRACE(bar);
              EXPECT_COLOUR(at(g, m.rect.left() + std::max(2, width / 2), y), m.barColour, "bar");
              const bool endClear = width + 2 < m.handle.left() || width - 3 > m.handle.right();
              if (endClear && width >= 4) {
                  EXPECT_COLOUR(at(g, m.rect.left() + width - 2, y), m.barColour, "bar's end");
                  EXPECT_COLOUR(at(g, m.rect.left() + width + 1, y), kDark, "past the bar");
              }
          };
    const auto expectMeter = [&](const TrackViewDemo::Meter &m) {
        expectBar(m, m.leftBar, m.rect.top() + 5, "left");
        expectBar(m, m.rightBar, m.rect.top() + 15, "right");
        const QColor clip = at(g, m.rect.right() - 5, m.rect.top() + 10);
        if (m.clip)
            EXPECT_COLOUR(clip, kRed, "clip mark");
        else
            EXPECT_COLOUR(clip, kDark, "no clip mark");
    };

    for (int i = 0; i < l.strips.size(); ++i) {
        SCOPED_TRACE(i);
        const TrackViewDemo::Strip &s = l.strips.at(i);
        const TrackViewDemo::Header &h = l.headers.at(i);
        expectMeter(s.meter);
        // The solo button: violet when soloed, else the strip's own background.
        const QColor background = headerBackground(h);
        EXPECT_COLOUR(at(g, s.solo.right() - 4, s.solo.top() + 10), h.soloed ? kAccent : background,
            "solo button");
        // The record dot: live only on audio tracks (the demo has an input device).
        const bool audio = i % 2 == 1;
        EXPECT_EQ(s.recordEnabled, audio);
        const QColor dotColour = !s.recordEnabled ? kDark : h.armed ? kRed : kWhite;
        EXPECT_COLOUR(at(g, s.record.center().x(), s.record.center().y()), dotColour, "record dot");
        // The strip's free right margin and its separator.
        EXPECT_COLOUR(at(g, s.rect.right() - 5, s.rect.top() + 5), background, "strip background");
        EXPECT_COLOUR(lastRow(g, s.rect, s.meter.rect.center().x()), kBorder, "separator");
        // Beside the strips the headers' flags show the level: white at half opacity over
        // the flag below y = 24 - the level height, the plain flag above it.
        // (Probes clear of the 2 px focus frame.)
        const int b = 24 - h.flagLevelHeight;
        if (b - 2 >= 3)
            EXPECT_COLOUR(at(g, h.rect.left() + 4, h.rect.top() + b - 2), flagColour(h), "flag");
        EXPECT_COLOUR(at(g, h.rect.left() + 4, h.rect.top() + b + 1),
            over(kWhite, 0.5, flagColour(h)), "level over the flag");
    }

    // The master strip above: #343740, the grey caption, the violet bars of the master.
    EXPECT_COLOUR(at(g, l.master.right() - 5, l.master.top() + 5), kBorder, "master strip");
    const QRectF caption(l.master.left() + TrackViewDemo::kMasterLeftMargin, l.master.top() + 4,
        TrackViewDemo::kMasterCaptionWidth, l.master.height() - 8);
    EXPECT_GT(count(g, caption, [](QColor c) { return near(c, QColor(0x99, 0x9B, 0x9F), 40); }), 4)
        << "no caption";
    EXPECT_EQ(l.masterMeter.barColour, kAccent);
    expectMeter(l.masterMeter);
}

TEST_F(TrackViewDemoVisualTest, CopyDragDrawsAWhiteLineAboveTheDropRow)
{
    const Grab &g = grab(Stage::CopyDrag);
    const QRectF line = g.layout.copyLine;
    ASSERT_FALSE(line.isNull());
    for (const double x : {line.left() + 20, line.center().x(), line.right() - 20}) {
        EXPECT_COLOUR(at(g, x, line.top()), kWhite, "drop line");
        EXPECT_COLOUR(at(g, x, line.top() + 1), kWhite, "drop line");
        EXPECT_FALSE(near(at(g, x, line.top() - 3), kWhite)) << "the line is 2 px high";
    }
    // No such line in the grab of the mixer stage.
    EXPECT_FALSE(near(at(grab(Stage::Mixer), line.center().x(), line.top()), kWhite));
}

} // namespace
