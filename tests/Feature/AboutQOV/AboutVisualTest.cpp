// The about dialog as it is painted: the demo's dialog grabbed (saved for a look under
// QOV_SHELL_DEMO_DIR) and probed at its title bar, banner and links. Runs offscreen and on an
// X server; the title bar's drag only on an X server, where windows really move.
#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "AboutDemo.h"
#include "Feature/AboutQOV/AboutQOVDialog.h"
#include "support/ColourProbe.h"
#include "support/DemoGrabTest.h"
#include "support/QtWaiters.h"
#include "support/TempHome.h"

namespace {

const QColor kTitleBar(0x34, 0x37, 0x40);
const QColor kBackground(0x29, 0x2C, 0x32);
const QColor kLink(0x90, 0x87, 0xF6);
// The banner's logo disc.
const QColor kBannerDisc(0x90, 0x87, 0xF6);

class AboutVisualTest : public qovtest::DialogGrabTest<AboutDemo>
{
protected:
    static void SetUpTestSuite() { grabDialog(QStringLiteral("about")); }

    // The closest a pixel inside the rectangle comes to the colour.
    static int closestDistance(const QRectF &rect, const QColor &colour)
    {
        int best = 255;
        const QRect pixels = QRectF(rect.topLeft() * s_ratio, rect.size() * s_ratio).toRect();
        for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
            for (int x = pixels.left(); x <= pixels.right(); ++x)
                best = std::min(best, qovtest::channelDistance(s_image.pixelColor(x, y), colour));
        }
        return best;
    }
};

TEST_F(AboutVisualTest, GrabIsTheWholeFixedSizeDialog)
{
    EXPECT_TRUE(s_exposed);
    EXPECT_TRUE(s_saved);
    EXPECT_EQ(
        s_image.size(), QSize(int(std::lround(412 * s_ratio)), int(std::lround(520 * s_ratio))));
}

TEST_F(AboutVisualTest, TitleBarSpansTheTopIn343740)
{
    EXPECT_EQ(s_layout.titleBar, QRectF(0, 0, 412, 32));
    expectColour(10, 16, kTitleBar);
    expectColour(250, 2, kTitleBar);
    // Below it the content's background, its 1 px edge at the sides.
    expectColour(200, 300, kBackground);
    expectColour(0.5, 300, kTitleBar);
    expectColour(411.5, 300, kTitleBar);
}

TEST_F(AboutVisualTest, BannerSits24PixelsIntoTheContent)
{
    EXPECT_EQ(s_layout.banner, QRectF(25, 32 + 24, 364, 66));
    // The logo disc at the banner's left; the banner is drawn over the background.
    expectColour(s_layout.banner.x() + 18, s_layout.banner.y() + 33, kBannerDisc, 6);
    EXPECT_GT(qovtest::channelDistance(
                  at(s_layout.banner.x() + 200, s_layout.banner.y() + 5), kBackground),
        6);
}

TEST_F(AboutVisualTest, LinksAreDrawnIn9087F6)
{
    for (const QRectF &link : {s_layout.websiteLink, s_layout.mailLink, s_layout.firstContact}) {
        ASSERT_FALSE(link.isEmpty()) << s_demo->describe().toStdString();
        EXPECT_EQ(link.height(), 13);
        EXPECT_LE(closestDistance(link, kLink), 24);
    }
    EXPECT_GT(
        closestDistance(
            QRectF(s_layout.websiteLink.right() + 2, s_layout.websiteLink.top(), 20, 13), kLink),
        60)
        << "the spacer right of the link stays background";
    EXPECT_LT(s_layout.websiteLink.top(), s_layout.mailLink.top());
    EXPECT_LT(s_layout.mailLink.top(), s_layout.firstContact.top());
}

// Offscreen windows do not move; on an X server a press on the title bar carries the window.
TEST_F(AboutVisualTest, DraggingTheTitleBarMovesTheDialog)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "windows move only on an X server";
    AboutQOVDialog *dialog = s_demo->dialog();
    auto *titleBar = dialog->findChild<QWidget *>(QStringLiteral("topTitleFrame"));
    ASSERT_NE(titleBar, nullptr);
    dialog->raise();
    dialog->activateWindow();
    const QPoint before = dialog->pos();
    const QPoint grab(100, 16);
    QTest::mousePress(titleBar, Qt::LeftButton, {}, grab);
    QTest::mouseMove(titleBar, grab + QPoint(30, 20));
    QTest::mouseRelease(titleBar, Qt::LeftButton, {}, grab + QPoint(30, 20));
    const QPoint expected = before + QPoint(30, 20);
    EXPECT_TRUE(qovtest::waitUntil([&] { return dialog->pos() == expected; }))
        << "at (" << dialog->pos().x() << ", " << dialog->pos().y() << "), was at (" << before.x()
        << ", " << before.y() << ")";
}

} // namespace
