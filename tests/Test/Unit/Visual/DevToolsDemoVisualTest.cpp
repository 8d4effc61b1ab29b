// The developer tools, grabbed once each from the developer tools demo and saved in
// <build>/devtools_demo for a look, then probed: the test dialog, the global test dialog's
// toggles and frame-rate meter, the inspector, the rap panel's tone toggles and the
// rounded-rect canvas's corners. Positions are logical pixels scaled by the grab's device
// pixel ratio; it runs offscreen and on an X server.
#include <gtest/gtest.h>

#include <QPixmap>

#include <cmath>

#include "DevToolsDemo.h"
#include "support/ColourProbe.h"
#include "support/DemoGrabTest.h"

namespace {

const QColor kOn(0x90, 0x87, 0xF6);
const QColor kOff(0x34, 0x37, 0x40);
const QColor kPanel(41, 44, 50);
const QColor kOrange(255, 128, 0);
const QColor kDarkRed(Qt::darkRed);
const QColor kWhite(Qt::white);

using qovtest::DemoShot;
using qovtest::expectColour;

DemoShot keep(const QPixmap &pixmap, const QString &stem, const QJsonObject &layout = {})
{
    return qovtest::keepDemoGrab(
        pixmap, "QOV_DEVTOOLS_DEMO_DIR", QStringLiteral("devtools_demo"), stem, layout);
}

// A point inside the toggle's back, left of its centred text and clear of the rounded corners.
QPointF backOf(const QRectF &toggle)
{
    return {toggle.left() + 5, toggle.center().y()};
}

class DevToolsDemoVisualTest : public qovtest::DemoSuiteTest<DevToolsDemo>
{
protected:
    static void SetUpTestSuite()
    {
        DemoSuiteTest::SetUpTestSuite();
        s_demo->run();
        const DevToolsDemo::Grabs &grabs = s_demo->grabs();
        s_dialog = keep(grabs.dialog, QStringLiteral("dialog_"),
            DevToolsDemo::toJson(s_demo->layout()));
        s_global = keep(grabs.global, QStringLiteral("global_"));
        s_inspector = keep(grabs.inspector, QStringLiteral("inspector_"));
        s_rap = keep(grabs.rap, QStringLiteral("rap_"));
        s_rounded = keep(grabs.roundedRect, QStringLiteral("rounded_rect_"));
        s_flow = keep(grabs.flow, QStringLiteral("flow_layout_"));
        s_blur = keep(grabs.blur, QStringLiteral("blur_"));
    }

    void SetUp() override
    {
        EXPECT_TRUE(s_demo->problem().isEmpty()) << s_demo->problem().toStdString();
    }

    static const DevToolsDemo::Layout &layout() { return s_demo->layout(); }

    static void expectWholeWindow(const DemoShot &shot, const QRectF &window, const char *what)
    {
        ASSERT_FALSE(shot.image.isNull()) << what;
        EXPECT_FALSE(window.isEmpty()) << what;
        EXPECT_EQ(shot.image.width(), int(std::lround(window.width() * shot.ratio))) << what;
        EXPECT_EQ(shot.image.height(), int(std::lround(window.height() * shot.ratio))) << what;
    }

    static inline DemoShot s_dialog;
    static inline DemoShot s_global;
    static inline DemoShot s_inspector;
    static inline DemoShot s_rap;
    static inline DemoShot s_rounded;
    static inline DemoShot s_flow;
    static inline DemoShot s_blur;
};

} // namespace

// The filter above the list, and the entries' titles written in the list.
TEST_F(DevToolsDemoVisualTest, TheTestDialogShowsItsFilterOverTheEntries)
{
    expectWholeWindow(s_dialog, layout().dialog, "dialog");
    EXPECT_EQ(layout().dialogTitle.toStdString(), "Internal Test Dialog");
    ASSERT_FALSE(layout().firstRows.isEmpty());
    EXPECT_EQ(layout().firstRows.first().toStdString(), "Network Config");
    EXPECT_LT(layout().filterEdit.bottom(), layout().listWidget.top() + 1);
    const QRectF list = layout().listWidget;
    const QColor listBack = s_dialog.at(list.right() - 6, list.bottom() - 6);
    EXPECT_GT(s_dialog.marked(QRectF(list.left(), list.top(), list.width(), 40), listBack), 20)
        << "no titles in the list's first rows";
}

// Every switch but "显示背景" is on: the accent back; that one shows the off back. Its unit
// gives it 240 x 560.
TEST_F(DevToolsDemoVisualTest, TheGlobalDialogsTogglesShowTheirSwitches)
{
    expectWholeWindow(s_global, layout().global, "global dialog");
    EXPECT_EQ(layout().global.size(), QSizeF(240, 560));
    const int off = int(layout().toggleTexts.indexOf(QStringLiteral("显示背景")));
    ASSERT_GE(off, 0);
    ASSERT_EQ(layout().toggles.size(), layout().toggleOn.size());
    for (qsizetype i = 0; i < layout().toggles.size(); ++i) {
        SCOPED_TRACE(layout().toggleTexts.at(i).toStdString());
        EXPECT_EQ(layout().toggleOn.at(i), i != off);
        expectColour(s_global, backOf(layout().toggles.at(i)), i == off ? kOff : kOn, "back");
    }
}

// 32 frames a second: an orange bar a little over a quarter of the meter's width, the rate
// written above it.
TEST_F(DevToolsDemoVisualTest, TheFrameRateMeterDrawsItsBarForTheClocksRate)
{
    const QRectF meter = layout().fps;
    ASSERT_FALSE(meter.isEmpty());
    const int w = int(meter.width());
    const int h = int(meter.height());
    const double top = meter.top() + (h - 1) / 2;
    const double barHeight = h / 2;
    const int barWidth = int(double(DevToolsDemo::kClockFps) / 120 * w);
    const double middle = top + barHeight / 2;
    expectColour(s_global, {meter.left() + 2, middle}, kOrange, "bar start");
    expectColour(s_global, {meter.left() + barWidth - 2, middle}, kOrange, "bar end");
    const QColor beyond = s_global.at(meter.left() + barWidth + 3, middle);
    EXPECT_GT(qovtest::channelDistance(beyond, kOrange), 60) << beyond.name().toStdString();
    EXPECT_GT(s_global.marked(QRectF(meter.left(), meter.top(), w / 2.0, top - meter.top()),
                  s_global.at(meter.right() - 2, meter.top() + 1)),
        10)
        << "no rate text";
}

TEST_F(DevToolsDemoVisualTest, TheInspectorAndTheDrawingWindowsAreGrabbedWhole)
{
    expectWholeWindow(s_inspector, layout().inspector, "inspector");
    expectWholeWindow(s_rounded, layout().roundedRect, "rounded rect");
    expectWholeWindow(s_flow, layout().flow, "flow layout");
    expectWholeWindow(s_blur, layout().blur, "blur");
}

// Two selected notes of tone 2: only that toggle is checked; the panel's own dark back.
TEST_F(DevToolsDemoVisualTest, TheRapPanelChecksTheSelectedNotesTone)
{
    expectWholeWindow(s_rap, layout().rap, "rap panel");
    EXPECT_EQ(layout().rapInfo.toStdString(), "歌词: la ma");
    EXPECT_EQ(layout().rapPitchOffset.toStdString(), "1.5");
    ASSERT_EQ(layout().toneToggles.size(), 4);
    for (int tone = 1; tone <= 4; ++tone) {
        SCOPED_TRACE(tone);
        const QRectF toggle = layout().toneToggles.at(tone - 1);
        ASSERT_FALSE(toggle.isEmpty());
        expectColour(s_rap, backOf(toggle), tone == DevToolsDemo::kRapTone ? kOn : kOff, "back");
    }
    expectColour(s_rap, {3, layout().rap.bottom() - 3}, kPanel, "panel");
}

// The default shape: sharp at the top right, rounded (10, 20, 6) at the other corners, whose
// very tips stay white.
TEST_F(DevToolsDemoVisualTest, TheRoundedRectsCornersFollowTheirRadii)
{
    const QRectF canvas = layout().roundedCanvas;
    const QRectF shape = layout().roundedShape;
    ASSERT_FALSE(canvas.isEmpty());
    ASSERT_EQ(shape, QRectF(0, 0, 50, 30));
    const auto at = [&](double x, double y) { return canvas.topLeft() + QPointF(x, y); };
    expectColour(s_rounded, at(47, 2), kDarkRed, "top right, sharp", 8);
    expectColour(s_rounded, at(25, 15), kDarkRed, "middle", 8);
    expectColour(s_rounded, at(1, 1), kWhite, "top left tip", 8);
    expectColour(s_rounded, at(48, 28), kWhite, "bottom right tip", 8);
    expectColour(s_rounded, at(0.5, 29), kWhite, "bottom left tip", 8);
    expectColour(s_rounded, at(60, 15), kWhite, "beside the shape", 8);
}
