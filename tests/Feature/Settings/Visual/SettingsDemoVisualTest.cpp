// The studio's menu bar as it is painted on the top bar's strip, with 文件 open, and the
// settings dialog on each page: grabbed, saved in <build>/settings_demo for a look, then
// probed. Positions are logical pixels scaled by the grab's device pixel ratio; the title
// and arrow areas come from the bar's own item geometry.
#include <gtest/gtest.h>

#include <QMenu>

#include "Feature/Settings/SettingsPage.h"
#include "SettingsDemo.h"
#include "support/ColourProbe.h"
#include "support/DemoGrabTest.h"
#include "support/TempHome.h"

namespace {

const QColor kStrip(0x1A, 0x1B, 0x1F);
const QColor kMenu(26, 27, 31);
constexpr double kArrowW = 8;

qovtest::DemoShot keep(const QPixmap &grab, const QString &stem)
{
    return qovtest::keepDemoGrab(grab, "QOV_SETTINGS_DEMO_DIR", QStringLiteral("settings_demo"), stem);
}

} // namespace

TEST(SettingsDemoVisualTest, MenuBarShowsFourTitlesEachWithItsArrowAndTheOpenFileMenu)
{
    TempHome home;
    settingsdemo::MenuBarScene scene;
    ASSERT_TRUE(settingsdemo::showMenuBar(&scene, 40, 40));
    const qovtest::DemoShot shot = keep(settingsdemo::grabMenuBar(scene), QStringLiteral("menu_bar_"));
    ASSERT_FALSE(shot.image.isNull());
    ASSERT_EQ(scene.titles.size(), 4);
    double previousRight = 0;
    for (const QRectF &title : scene.titles) {
        SCOPED_TRACE(title.x());
        // The glyphs on the left, the arrow in the item's right 8 px, nothing between items.
        const QRectF glyphs(title.left(), title.top(), title.width() - kArrowW, title.height());
        const QRectF arrow(title.right() - kArrowW, title.top(), kArrowW, title.height());
        EXPECT_GT(shot.marked(glyphs, kStrip), 10);
        EXPECT_GT(shot.marked(arrow, kStrip, 40), 2);
        EXPECT_GE(title.left() - previousRight, previousRight > 0 ? 13.0 : 0.0);
        previousRight = title.right();
    }
    // 文件 opened below its title, on the menus' dark ground, with its rows drawn.
    ASSERT_NE(scene.fileMenu, nullptr);
    EXPECT_TRUE(scene.fileMenu->isVisible());
    EXPECT_GE(scene.menu.top(), scene.titles.first().bottom() - 1);
    qovtest::expectColour(shot, scene.menu.topLeft() + QPointF(4, 3), kMenu, "menu ground", 6);
    const QRectF firstRow(scene.menu.left(), scene.menu.top() + 6, scene.menu.width(), 24);
    EXPECT_GT(shot.marked(firstRow, kMenu), 20);
    scene.fileMenu->close();
}

TEST(SettingsDemoVisualTest, SettingsDialogShowsEachPage)
{
    TempHome home;
    for (const SettingsPage page : {SettingsPage::Common, SettingsPage::Audio, SettingsPage::Upgrade}) {
        SCOPED_TRACE(static_cast<int>(page));
        const qovtest::DemoShot shot = keep(settingsdemo::grabSettingsPage(static_cast<int>(page)),
            QStringLiteral("page_%1_").arg(static_cast<int>(page)));
        ASSERT_FALSE(shot.image.isNull());
        EXPECT_GT(shot.image.width(), 200);
    }
}
