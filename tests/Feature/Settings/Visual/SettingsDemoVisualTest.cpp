// The settings as they are painted: each scene of the settings demo (the dialog on each page,
// the bridge notice, the new-device alert, the menu bar with 文件 open) grabbed, saved in
// <build>/settings_demo for a look, then probed. Positions are logical pixels scaled by the
// grab's device pixel ratio; text areas come from the font metrics of the labels, title and
// arrow areas from the bar's own item geometry.
#include <gtest/gtest.h>

#include <QMenu>

#include "SettingsDemo.h"
#include "support/ColourProbe.h"
#include "support/DemoGrabTest.h"

namespace {

using Scene = SettingsDemo::Scene;
using qovtest::expectColour;

const QColor kStrip(0x1A, 0x1B, 0x1F);
const QColor kMenu(26, 27, 31);
const QColor kGround(0x29, 0x2C, 0x32);
const QColor kCheckedButton(0x3A, 0x3E, 0x48);
const QColor kWhite(0xFF, 0xFF, 0xFF);
const QColor kWarning(0xF2, 0x99, 0x4A);
const QColor kAccent(0x90, 0x87, 0xF6);
const QColor kComboGround(0x20, 0x22, 0x26);
constexpr double kArrowW = 8;

struct Shown
{
    SettingsDemo::Layout layout;
    qovtest::DemoShot shot;
};

class SettingsDemoVisualTest : public qovtest::DemoSuiteTest<SettingsDemo>
{
protected:
    static Shown show(Scene scene)
    {
        Shown out;
        EXPECT_TRUE(s_demo->show(scene, 40, 40)) << s_demo->problem().toStdString();
        if (!s_demo->window())
            return out;
        out.layout = s_demo->layout();
        out.shot = qovtest::keepDemoGrab(s_demo->grab(), "QOV_SETTINGS_DEMO_DIR",
            QStringLiteral("settings_demo"), SettingsDemo::stem(scene) + QLatin1Char('_'),
            SettingsDemo::toJson(out.layout));
        return out;
    }

    // Every piece of the page is whole: inside the page, apart from the others, its text no
    // wider than itself.
    static void expectPiecesWhole(const SettingsDemo::Layout &l)
    {
        for (qsizetype i = 0; i < l.pieces.size(); ++i) {
            const SettingsDemo::Piece &piece = l.pieces.at(i);
            SCOPED_TRACE(piece.name.toStdString() + " \"" + piece.text.toStdString() + "\"");
            EXPECT_TRUE(l.page.adjusted(-0.5, -0.5, 0.5, 0.5).contains(piece.rect)) << "outside";
            EXPECT_LE(piece.textWidth, piece.rect.width() + 1) << "text clipped";
            for (qsizetype j = i + 1; j < l.pieces.size(); ++j) {
                EXPECT_FALSE(piece.rect.intersects(l.pieces.at(j).rect))
                    << "overlaps " << l.pieces.at(j).name.toStdString();
            }
        }
    }
};

} // namespace

TEST_F(SettingsDemoVisualTest, TheDialogMarksOnlyTheShownPagesButtonAndLaysItsPageOutWhole)
{
    const struct
    {
        Scene scene;
        int checked;
    } cases[] = {{Scene::Common, 0}, {Scene::Audio, 1}, {Scene::BridgeNotice, 1},
        {Scene::Upgrade, 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(SettingsDemo::stem(c.scene).toStdString());
        const Shown s = show(c.scene);
        const SettingsDemo::Layout &l = s.layout;
        ASSERT_FALSE(s.shot.image.isNull());
        ASSERT_EQ(l.pageButtons.size(), 3);
        EXPECT_EQ(l.checkedButton, c.checked);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            const QRectF button = l.pageButtons.at(i);
            const bool checked = i == c.checked;
            // The checked button stands out by its ground and its white caption.
            expectColour(s.shot, QPointF(button.left() + 6, button.center().y()),
                checked ? kCheckedButton : kGround, "button ground");
            const QRectF caption = button.adjusted(30, 8, -30, -8);
            EXPECT_GT(s.shot.marked(caption, checked ? kCheckedButton : kGround), 20) << "no caption";
            if (checked) {
                EXPECT_LE(s.shot.nearest(caption, kWhite), 8);
            } else {
                EXPECT_GT(s.shot.nearest(caption, kWhite), 40);
            }
        }
        ASSERT_FALSE(l.page.isEmpty());
        expectColour(s.shot, l.page.topLeft() + QPointF(4, 4), kGround, "page ground");
        expectPiecesWhole(l);
    }
}

TEST_F(SettingsDemoVisualTest, TheAudioPageShowsTheDevicesAndTheRateMismatchInTheWarningColour)
{
    const Shown s = show(Scene::Audio);
    const SettingsDemo::Layout &l = s.layout;
    ASSERT_FALSE(s.shot.image.isNull());
    EXPECT_EQ(l.deviceType.toStdString(), "ALSA");
    EXPECT_EQ(l.inputDevice.toStdString(), "Built-in Microphone");
    EXPECT_EQ(l.outputDevice, SettingsDemo::kOutputDevices.first()) << l.outputDevice.toStdString();
    EXPECT_EQ(l.sampleRate.toInt(), SettingsDemo::kProjectRate) << l.sampleRate.toStdString();

    // Two right-aligned lines, painted in the warning colour and nowhere left of them.
    ASSERT_EQ(l.hintLines.size(), 2);
    for (const QRectF &line : l.hintLines) {
        SCOPED_TRACE(line.top());
        EXPECT_GT(s.shot.marked(line, kGround), 40) << "no glyphs";
        EXPECT_LE(s.shot.nearest(line, kWarning), 10) << "not the warning colour";
        const QRectF before(l.page.left() + 24, line.top(), line.left() - l.page.left() - 28,
            line.height());
        EXPECT_EQ(s.shot.marked(before, kGround), 0) << "painted left of the hint";
    }
}

TEST_F(SettingsDemoVisualTest, TheBridgeNoticeDrawsItsLogoAboveItsTextInsteadOfTheDevices)
{
    const Shown s = show(Scene::BridgeNotice);
    const SettingsDemo::Layout &l = s.layout;
    ASSERT_FALSE(s.shot.image.isNull());
    ASSERT_EQ(l.logo.size(), QSizeF(72, 72));
    EXPECT_NEAR(l.logo.center().x(), l.page.center().x(), 1);
    // The accent square and the white ring of the lens.
    expectColour(s.shot, l.logo.topLeft() + QPointF(8, 36), kAccent, "logo square", 6);
    expectColour(s.shot, l.logo.topLeft() + QPointF(21, 33), kWhite, "logo ring", 12);
    EXPECT_GT(s.shot.marked(l.noticeText, kGround, 30), 40) << "no notice text";
    EXPECT_GT(l.noticeText.top(), l.logo.bottom());
    for (const SettingsDemo::Piece &piece : l.pieces)
        EXPECT_NE(piece.className, QStringLiteral("CommonComboBox")) << piece.name.toStdString();
}

TEST_F(SettingsDemoVisualTest, TheUpdatePageDrawsTheStudioLogo)
{
    const Shown s = show(Scene::Upgrade);
    const SettingsDemo::Layout &l = s.layout;
    ASSERT_EQ(l.logo.size(), QSizeF(182, 182));
    EXPECT_NEAR(l.logo.center().x(), l.page.center().x(), 1);
    EXPECT_GT(s.shot.marked(l.logo, kGround), 182 * 182 / 2 * s.shot.ratio * s.shot.ratio);
}

TEST_F(SettingsDemoVisualTest, TheDeviceAlertShowsTheNewDeviceInItsBox)
{
    const Shown s = show(Scene::DeviceAlert);
    const SettingsDemo::Layout &l = s.layout;
    ASSERT_FALSE(s.shot.image.isNull());
    EXPECT_EQ(l.comboItems, SettingsDemo::kOutputDevices) << l.comboItems.join(", ").toStdString();
    EXPECT_EQ(l.comboCurrent.toStdString(), SettingsDemo::kNewDevice.toStdString());
    ASSERT_FALSE(l.combo.isEmpty());
    expectColour(s.shot, l.combo.topLeft() + QPointF(4, l.combo.height() / 2), kComboGround,
        "box ground");
    // The new device's name is painted whole, to the end its font gives it (the current
    // device's name is shorter), and nothing between it and the arrow.
    const QRectF name = l.newDeviceText;
    ASSERT_FALSE(name.isEmpty());
    EXPECT_GT(s.shot.marked(name, kComboGround), 60) << "no name";
    const QRectF lastGlyph(name.right() - 8, name.top(), 8, name.height());
    EXPECT_GT(s.shot.marked(lastGlyph, kComboGround), 4) << "the name ends early";
    ASSERT_FALSE(l.comboArrow.isEmpty());
    const QRectF gap(
        name.right() + 2, name.top(), l.comboArrow.left() - name.right() - 4, name.height());
    EXPECT_EQ(s.shot.marked(gap, kComboGround), 0) << "painted past the name";
    EXPECT_GT(s.shot.marked(l.comboArrow, kComboGround, 40), 2) << "no arrow";
}

TEST_F(SettingsDemoVisualTest, TheMenuBarShowsFourTitlesEachWithItsArrowAndTheOpenFileMenu)
{
    const Shown s = show(Scene::MenuBar);
    const SettingsDemo::Layout &l = s.layout;
    ASSERT_FALSE(s.shot.image.isNull());
    ASSERT_EQ(l.titles.size(), 4);
    double previousRight = 0;
    for (const QRectF &title : l.titles) {
        SCOPED_TRACE(title.x());
        // The glyphs on the left, the arrow in the item's right 8 px, nothing between items.
        const QRectF glyphs(title.left(), title.top(), title.width() - kArrowW, title.height());
        const QRectF arrow(title.right() - kArrowW, title.top(), kArrowW, title.height());
        EXPECT_GT(s.shot.marked(glyphs, kStrip), 10);
        EXPECT_GT(s.shot.marked(arrow, kStrip, 40), 2);
        EXPECT_GE(title.left() - previousRight, previousRight > 0 ? 13.0 : 0.0);
        previousRight = title.right();
    }
    // 文件 opened below its title, on the menus' dark ground, with its rows drawn.
    ASSERT_FALSE(l.menu.isEmpty()) << "文件 is not open";
    EXPECT_GT(l.menuEntries, 5);
    EXPECT_GE(l.menu.top(), l.titles.first().bottom() - 1);
    expectColour(s.shot, l.menu.topLeft() + QPointF(4, 3), kMenu, "menu ground", 6);
    const QRectF firstRow(l.menu.left(), l.menu.top() + 6, l.menu.width(), 24);
    EXPECT_GT(s.shot.marked(firstRow, kMenu), 20);
}
