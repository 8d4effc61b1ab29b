// The studio window in the running program, on an X server of the test's own (the xvfb-run
// entry sets QOV_TEST_OWN_X_SERVER; elsewhere the test is skipped), against the stand-in
// server, driven with xdotool as a user's keys and pointer would. The bare X server has no
// window manager to give the maximised window the screen, so xdotool does that first. The
// window, read back from the X server, shows the top bar, the vision bar with the singer
// toggle checked and the new project's name, the empty singer column and the arrangement;
// "space" runs the time in the top bar, "c" opens the track configuration panel at 416 px (the
// screen is 1920 px wide), and the close button ends the program with code 0. Every probe is
// measured from the checked singer toggle at the left of the vision bar. The grabs are kept in
// QOV_STUDIO_PROCESS_DIR when it is set.
#include <QDir>
#include <QImage>
#include <QRect>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <optional>

#include "Component/Application/StudioProcess.h"
#include "Component/Application/XdoTool.h"
#include "Component/Application/XdoToolTest.h"
#include "support/ColourProbe.h"
#include "support/QtWaiters.h"
#include "support/TempHome.h"

using studiotest::countIn;
using studiotest::isPaletteColour;
using studiotest::same;
using studiotest::Studio;
using studiotest::xdotool;

namespace {

// The window's fixed layout: the top bar, the vision bar's 1 px borders around its 56 px
// toggles (43 px wide), the singer column, the splitter handle, the panel's width on a
// 1920 px screen, the arrangement's ruler and the window buttons' 24 px squares, 8 px from the
// top bar's right end.
constexpr int kTopBarHeight = 54;
constexpr int kToggleWidth = 43;
constexpr int kToggleHeight = 56;
constexpr int kToggleFrameWidth = 132;
constexpr int kSingerColumnWidth = 214;
constexpr int kHandleWidth = 4;
constexpr int kPanelWidth = 416;
constexpr int kRulerHeight = 40;
constexpr int kWindowButton = 24;
constexpr int kWindowButtonsMargin = 8;
// The transport's separators: 1 x 30, centred in the top bar; the time label (at least 108
// px) and its milliseconds (40 px) end 8 px left of the right one.
constexpr int kSeparatorHeight = 30;
constexpr int kTimeWidth = 108 + 40;
constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;

const QColor kAccent(0x90, 0x87, 0xF6);
const QColor kPanel(0x20, 0x22, 0x26);
const QColor kBorder(0x34, 0x37, 0x40);

bool bright(QColor c, int at = 150)
{
    return c.red() > at && c.green() > at && c.blue() > at;
}

bool isAccent(QColor c)
{
    return qovtest::channelDistance(c, kAccent) <= 3;
}

// The checked singer toggle: the top-left corner of the first 43 x 56 block of the accent
// colour, scanning from the top-left.
std::optional<QRect> findSingerToggle(const QImage &image)
{
    for (int y = 0; y + kToggleHeight <= image.height(); ++y) {
        for (int x = 0; x + kToggleWidth <= image.width(); ++x) {
            if (!isAccent(image.pixelColor(x, y)))
                continue;
            const bool corners = isAccent(image.pixelColor(x + kToggleWidth - 1, y))
                && isAccent(image.pixelColor(x, y + kToggleHeight - 1))
                && isAccent(image.pixelColor(x + kToggleWidth - 1, y + kToggleHeight - 1));
            const bool closed = (x + kToggleWidth >= image.width()
                                    || !isAccent(image.pixelColor(x + kToggleWidth, y)))
                && (y + kToggleHeight >= image.height()
                    || !isAccent(image.pixelColor(x, y + kToggleHeight)));
            if (corners && closed)
                return QRect(x, y, kToggleWidth, kToggleHeight);
        }
    }
    return std::nullopt;
}

// The left edge of the first splitter handle (a #343740 band kHandleWidth wide running the
// whole height of the probe rows) at or right of x in the rows; -1 when there is none before
// limit.
int findHandle(const QImage &image, int x, int limit, int top, int bottom)
{
    const auto column = [&](int cx) {
        for (int y = top; y <= bottom; y += 4) {
            if (!same(image, cx, y, kBorder))
                return false;
        }
        return true;
    };
    for (; x + kHandleWidth <= limit && x + kHandleWidth <= image.width(); ++x) {
        bool band = true;
        for (int dx = 0; dx < kHandleWidth && band; ++dx)
            band = column(x + dx);
        if (band && !column(x + kHandleWidth))
            return x;
    }
    return -1;
}

// The right one of the transport's separators in the top bar's middle third: a column of
// #343740 kSeparatorHeight high, centred, with other colours beside it; -1 when there is none.
int findRightSeparator(const QImage &image, const QRect &topBar)
{
    const int top = topBar.top() + (topBar.height() - kSeparatorHeight) / 2;
    const auto isLine = [&](int x) {
        for (int y = top; y < top + kSeparatorHeight; ++y) {
            if (!same(image, x, y, kBorder))
                return false;
        }
        return true;
    };
    for (int x = topBar.left() + 2 * topBar.width() / 3; x > topBar.left() + topBar.width() / 3;
         --x) {
        if (isLine(x) && !isLine(x - 1) && !isLine(x + 1))
            return x;
    }
    return -1;
}

class StudioWindowProcessTest : public studiotest::XdoToolTest
{
protected:
    StudioWindowProcessTest()
        : XdoToolTest("QOV_STUDIO_PROCESS_DIR")
    { }
};

TEST_F(StudioWindowProcessTest, TheWindowShowsItsAreasSpaceRunsTheTimeCOpensThePanelCloseExits)
{
    studiotest::StandinStudio running;
    const QString problem = running.start();
    ASSERT_TRUE(problem.isEmpty()) << qPrintable(problem);
    Studio &studio = running.studio();
    const QString window = running.window();
    // As a window manager does for a maximised window: the whole screen.
    xdotool({QStringLiteral("windowmove"), QStringLiteral("--sync"), window, QStringLiteral("0"),
        QStringLiteral("0")});
    xdotool({QStringLiteral("windowsize"), QStringLiteral("--sync"), window,
        QString::number(kScreenWidth), QString::number(kScreenHeight)});
    ASSERT_TRUE(qovtest::waitUntil([&] {
        return studiotest::geometryOf(window).size() == QSize(kScreenWidth, kScreenHeight);
    })) << "the window does not take the screen";

    // The new project's window: the vision bar's singer toggle checked, the arrangement's
    // headers in their colours under the ruler.
    QImage grab;
    std::optional<QRect> toggle;
    const auto editLeft = [&] { return toggle->left() + kSingerColumnWidth; };
    const auto editTop = [&] { return toggle->bottom() + 2; };
    // The window buttons' close square at the top bar's right end, once the window's content
    // fills the screen.
    const auto closeButtonAt = [&] {
        const int top = toggle->top() - 1 - kTopBarHeight + (kTopBarHeight - kWindowButton) / 2;
        return QRect(grab.width() - 1 - kWindowButtonsMargin - kWindowButton, top, kWindowButton,
            kWindowButton);
    };
    const auto closeButtonShown = [&] {
        return countIn(grab, closeButtonAt(), [](QColor c) { return bright(c, 120); }) > 6;
    };
    const bool shown = qovtest::waitUntil(
        [&] {
            grab = studiotest::grabXWindow(window);
            toggle = grab.isNull() ? std::nullopt : findSingerToggle(grab);
            return toggle && grab.width() == kScreenWidth
                && isPaletteColour(grab.pixelColor(editLeft() + 4, editTop() + kRulerHeight + 4))
                && closeButtonShown();
        },
        30000);
    keep(grab, QStringLiteral("studio.png"));
    ASSERT_FALSE(grab.isNull()) << "the window could not be read from the X server";
    ASSERT_TRUE(toggle) << "no checked singer toggle in the window; "
                        << qPrintable(studio.describe());
    ASSERT_TRUE(shown) << "no track header right of the singer column at (" << editLeft() << ", "
                       << editTop() + kRulerHeight << ")";

    // The top bar: the 54 rows above the vision bar's top border, the window buttons at its
    // right end.
    const QRect topBar(0, toggle->top() - 1 - kTopBarHeight, grab.width(), kTopBarHeight);
    ASSERT_GE(topBar.top(), 0) << "no room for the top bar above the vision bar";
    EXPECT_LE(topBar.top(), 1) << "the top bar does not start at the window's top";
    const QRect closeButton = closeButtonAt();
    EXPECT_TRUE(closeButtonShown()) << "no close button at the top bar's right end";
    // The vision bar: the project's name right of the toggles.
    const QRect name(toggle->left() + kToggleFrameWidth + 16, toggle->top() + 10, 120, 18);
    EXPECT_GT(countIn(grab, name, [](QColor c) { return bright(c, 180); }), 20)
        << "no project name in the vision bar";
    // The singer column holds the singer pane: more than its #202226 ground.
    const QRect column(toggle->left() + 8, editTop() + 8, kSingerColumnWidth - 16, 200);
    EXPECT_GT(countIn(grab, column, [](QColor c) { return c.rgb() != kPanel.rgb(); }), 0)
        << "the singer column is empty";

    // The time "0:00:00:000" left of the transport's right separator; space plays, and while
    // it plays the time runs on.
    const int separator = findRightSeparator(grab, topBar);
    ASSERT_GT(separator, 0) << "no separator right of the transport";
    const QRect time(separator - 8 - kTimeWidth, topBar.top() + 8, kTimeWidth, kTopBarHeight - 16);
    EXPECT_GT(countIn(grab, time, [](QColor c) { return bright(c, 230); }), 60)
        << "no time left of the separator at x " << separator;
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
    const QImage stopped = grab.copy(time);
    QImage shownTime = stopped;
    xdotool({QStringLiteral("key"), QStringLiteral("space")});
    const bool runs = qovtest::waitUntil(
        [&] {
            grab = studiotest::grabXWindow(window);
            if (grab.isNull() || grab.copy(time) == shownTime)
                return false;
            if (shownTime != stopped)
                return true; // changed twice: it runs
            shownTime = grab.copy(time);
            return false;
        },
        15000);
    keep(grab, QStringLiteral("playing.png"));
    EXPECT_TRUE(runs) << (shownTime == stopped ? "the time did not change after space"
                                               : "the time changed once but does not run on")
                      << "; " << qPrintable(studio.describe());
    xdotool({QStringLiteral("key"), QStringLiteral("space")});

    // "c" opens the panel between the singer column and the edit area: the splitter's handle
    // moves from none to 416 px right of the column.
    const int probeTop = editTop() + 120;
    const int probeBottom = grab.height() - 40;
    grab = studiotest::grabXWindow(window);
    ASSERT_FALSE(grab.isNull());
    EXPECT_EQ(
        findHandle(grab, editLeft(), editLeft() + kPanelWidth + 40, probeTop, probeBottom), -1)
        << "a panel is open before \"c\"";
    xdotool({QStringLiteral("key"), QStringLiteral("c")});
    int handle = -1;
    const bool opened = qovtest::waitUntil(
        [&] {
            grab = studiotest::grabXWindow(window);
            handle = grab.isNull() ? -1
                                   : findHandle(grab, editLeft(), editLeft() + kPanelWidth + 40,
                                       probeTop, probeBottom);
            return handle == editLeft() + kPanelWidth;
        },
        10000);
    keep(grab, QStringLiteral("panel.png"));
    EXPECT_TRUE(opened) << "no 416 px panel after \"c\": handle at " << handle - editLeft()
                        << " px right of the singer column; " << qPrintable(studio.describe());
    // The panel's toggle is checked now, right of the singer toggle.
    EXPECT_TRUE(isAccent(grab.pixelColor(toggle->right() + 2 + 2, toggle->top() + 2)))
        << "the panel's toggle is not checked";

    // The close button ends the program: the unchanged project asks nothing.
    const QRect frame = studiotest::geometryOf(window);
    xdotool({QStringLiteral("mousemove"), QString::number(frame.left() + closeButton.center().x()),
        QString::number(frame.top() + closeButton.center().y()), QStringLiteral("click"),
        QStringLiteral("1")});
    ASSERT_TRUE(studio.waitForExit(60000)) << qPrintable(studio.describe());
    EXPECT_EQ(studio.exitStatus(), QProcess::NormalExit) << qPrintable(studio.describe());
    EXPECT_EQ(studio.exitCode(), 0) << qPrintable(studio.describe());
}

} // namespace
