// The loading dialogs as they are painted: the demo's two dialogs grabbed (saved for a look
// under QOV_SHELL_DEMO_DIR) and probed where the form puts the logo, the panels and their
// edges. Runs offscreen and on an X server.
#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Base/UIKit/Loading/AfterLoginDialog.h"
#include "Base/UIKit/Loading/LaunchDialog.h"
#include "ShellDemo.h"
#include "support/ColourProbe.h"
#include "support/DemoGrabTest.h"
#include "support/TempHome.h"

namespace {

// The colours expected in the painted dialogs, compared within a tolerance and not for equality.
const QColor kDialogBackground(0x20, 0x22, 0x26);
const QColor kTextPanel(0x29, 0x2C, 0x32);
const QColor kEdge(0x34, 0x37, 0x40);
const QColor kLogoAccent(0x90, 0x87, 0xF6);

// Builds the demo and grabs both dialogs once for the whole suite; the tests only read the stored
// images and layout, so their order does not matter.
class LoadingDialogsVisualTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_home = std::make_unique<TempHome>();
        s_demo = std::make_unique<ShellDemo>();
        s_demo->show();
        // Kept as a flag for a test to check, so setup still goes on to the grabs when a window is
        // not exposed in time. The second dialog is not waited for if the first one fails.
        s_exposed = QTest::qWaitForWindowExposed(s_demo->launchDialog())
            && QTest::qWaitForWindowExposed(s_demo->loadingDialog());
        s_layout = s_demo->layout();
        s_launch = grab(s_demo->launchDialog(), QStringLiteral("launch_"), &s_launchSaved);
        s_loading = grab(s_demo->loadingDialog(), QStringLiteral("loading_"), &s_loadingSaved);
    }

    // Released here and not at static destruction, when the application object that widgets need
    // may be gone. The demo goes first because it was created inside the temporary home.
    static void TearDownTestSuite()
    {
        s_demo.reset();
        s_home.reset();
    }

    // Paints the dialog into a pixmap, tries to save it and returns it in device pixels. Each call
    // overwrites the shared ratio, so the probes rely on both dialogs having the same one.
    static QImage grab(QWidget *dialog, const QString &prefix, bool *saved)
    {
        const QPixmap pixmap = dialog->grab();
        s_ratio = pixmap.devicePixelRatio();
        *saved = qovtest::saveDemoGrab(pixmap, "QOV_SHELL_DEMO_DIR", QStringLiteral("shell_demo"),
            prefix + qovtest::grabFileStem(s_ratio))
                     .saved;
        return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    }

    // The pixel at a logical position of the dialog.
    static QColor at(const QImage &image, double x, double y)
    {
        // Image pixels are device pixels: at ratio 1.5 a logical y of 137 becomes 205.5 and is
        // floored to row 205.
        return image.pixelColor(int(std::floor(x * s_ratio)), int(std::floor(y * s_ratio)));
    }

    static void expectColour(
        const QImage &image, double x, double y, const QColor &expected, int tolerance = 3)
    {
        const QColor found = at(image, x, y);
        EXPECT_LE(qovtest::channelDistance(found, expected), tolerance)
            << "at (" << x << ", " << y << "): " << found.name().toStdString() << " instead of "
            << expected.name().toStdString();
    }

    static inline std::unique_ptr<TempHome> s_home;
    static inline std::unique_ptr<ShellDemo> s_demo;
    static inline ShellDemo::Layout s_layout;
    static inline QImage s_launch;
    static inline QImage s_loading;
    static inline bool s_exposed = false;
    static inline bool s_launchSaved = false;
    static inline bool s_loadingSaved = false;
    static inline double s_ratio = 1;
};

TEST_F(LoadingDialogsVisualTest, GrabsAreWholeDialogs)
{
    EXPECT_TRUE(s_exposed);
    EXPECT_TRUE(s_launchSaved);
    EXPECT_TRUE(s_loadingSaved);
    // The grab is measured in device pixels: a side of 440 at ratio 1.25 has to be 550.
    const int width = int(std::lround(ShellDemo::kDialogWidth * s_ratio));
    const int height = int(std::lround(ShellDemo::kDialogHeight * s_ratio));
    EXPECT_EQ(s_launch.size(), QSize(width, height));
    EXPECT_EQ(s_loading.size(), QSize(width, height));
}

TEST_F(LoadingDialogsVisualTest, LaunchLogoSitsCentred100PixelsFromTheTop)
{
    // Centred in 440 px: (440 - 200) / 2 = 120 on the left.
    EXPECT_EQ(s_layout.launchLogo, QRectF(120, 100, 200, 200));
    expectColour(s_launch, 220, 96, kDialogBackground);
    // The logo's ring crosses its vertical middle line a quarter in from its top edge.
    expectColour(s_launch, 220, 100 + 37, kLogoAccent, 12);
}

TEST_F(LoadingDialogsVisualTest, LaunchTextPanelGrowsUpwardsFromTheBottom)
{
    const QRectF panel = s_layout.launchTextPanel;
    // QRectF puts the bottom at top plus height, without the one-pixel offset of QRect, so 600 is
    // the dialog's full height.
    EXPECT_EQ(panel.bottom(), 600);
    EXPECT_EQ(panel.width(), 440);
    // The long progress text wraps inside the panel.
    EXPECT_TRUE(panel.contains(s_layout.launchProgressLine));
    EXPECT_GT(s_layout.launchProgressLine.height(), 2 * 19);
    expectColour(s_launch, 10, panel.center().y(), kTextPanel);
    // Half a pixel down lies inside the panel's first logical row at whole ratios: the only device
    // row at ratio 1, the second of two at ratio 2. Two pixels above the panel the background must
    // show again.
    expectColour(s_launch, 220, panel.top() + 0.5, kEdge);
    expectColour(s_launch, 220, panel.top() - 2, kDialogBackground);
}

TEST_F(LoadingDialogsVisualTest, LoadingDialogFrameEdgeLogoAndAnimation)
{
    expectColour(s_loading, 220, 450, kDialogBackground);
    // The middles of the first and the last column. A probe at 440 itself would fall outside the
    // image.
    expectColour(s_loading, 0.5, 300, kEdge);
    expectColour(s_loading, 439.5, 300, kEdge);
    // 66 px of margin inside the frame's 1 px edge.
    EXPECT_EQ(s_layout.loadingLogo, QRectF(120, 67, 200, 200));
    EXPECT_EQ(s_layout.loadingView.size(), QSizeF(86, 14));
    EXPECT_EQ(s_layout.loadingView.center().x(), 220);
    EXPECT_GE(s_layout.loadingView.top(), 300);
    EXPECT_LE(s_layout.loadingView.bottom(), 350);
}

} // namespace
