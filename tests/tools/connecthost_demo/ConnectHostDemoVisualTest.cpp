// The connect-host dialog as it is painted: the demo's dialog (a port pasted from the
// clipboard) grabbed once, saved in <build>/connecthost_demo for a look, then probed at its
// fields and buttons. Colours come from the dialog's own palette, so the check holds for the
// platform's style. Positions are logical pixels scaled by the grab's device pixel ratio.
#include <gtest/gtest.h>

#include <QPalette>
#include <QPixmap>

#include <cmath>
#include <memory>

#include "ConnectHostDemo.h"
#include "support/ColourProbe.h"
#include "support/DemoGrabTest.h"
#include "support/DemoMain.h"
#include "support/TempHome.h"

namespace {

using Shot = qovtest::DemoShot;

class ConnectHostDemoVisualTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_home = std::make_unique<TempHome>();
        s_demo = std::make_unique<ConnectHostDemo>();
        s_exposed = s_demo->show(40, 40);
        s_layout = s_demo->layout();
        s_palette = s_demo->dialog()->palette();
        s_shot = qovtest::keepDemoGrab(s_demo->dialog()->grab(), "QOV_CONNECTHOST_DEMO_DIR",
            QStringLiteral("connecthost_demo"), QStringLiteral("connecthost_"),
            ConnectHostDemo::toJson(s_layout));
    }

    static void TearDownTestSuite()
    {
        s_demo.reset();
        s_home.reset();
    }

    static void expectColour(double x, double y, const QColor &expected)
    {
        const QColor found = s_shot.at(x, y);
        EXPECT_LE(qovtest::channelDistance(found, expected), 3)
            << "at (" << x << ", " << y << "): " << found.name().toStdString() << " instead of "
            << expected.name().toStdString();
    }

    // Some pixel of the rectangle's left part carries the colour (antialiased glyphs).
    static void expectGlyphs(const QRectF &rect, const QColor &colour)
    {
        ASSERT_FALSE(rect.isEmpty());
        const QRectF left(rect.left(), rect.top(), std::min(rect.width(), 40.0), rect.height());
        EXPECT_LE(s_shot.nearest(left, colour), 60)
            << "no glyphs of " << colour.name().toStdString() << " in "
            << qovtest::rectText(left).toStdString();
    }

    static inline std::unique_ptr<TempHome> s_home;
    static inline std::unique_ptr<ConnectHostDemo> s_demo;
    static inline ConnectHostDemo::Layout s_layout;
    static inline QPalette s_palette;
    static inline Shot s_shot;
    static inline bool s_exposed = false;
};

} // namespace

TEST_F(ConnectHostDemoVisualTest, GrabIsTheWholeDialogWithItsFieldsInPlace)
{
    EXPECT_TRUE(s_exposed);
    ASSERT_FALSE(s_shot.image.isNull());
    EXPECT_EQ(s_shot.image.width(), int(std::lround(ConnectHostDemo::kWindowWidth * s_shot.ratio)));
    EXPECT_EQ(
        s_shot.image.height(), int(std::lround(ConnectHostDemo::kWindowHeight * s_shot.ratio)));
    EXPECT_EQ(s_layout.hostLabel, QRectF(10, 20, 61, 21));
    EXPECT_EQ(s_layout.host, QRectF(70, 20, 191, 23));
    EXPECT_EQ(s_layout.portLabel, QRectF(10, 60, 61, 21));
    EXPECT_EQ(s_layout.port, QRectF(70, 62, 191, 21));
    EXPECT_EQ(s_layout.buttonBox, QRectF(20, 91, 241, 31));
}

TEST_F(ConnectHostDemoVisualTest, FieldsShowTheHostAndThePastedPort)
{
    EXPECT_EQ(s_layout.hostText, QStringLiteral("localhost"));
    EXPECT_EQ(s_layout.portText, QString::number(ConnectHostDemo::kPastedPort));
    // Outside the fields the dialog's background, inside them the text base behind glyphs.
    expectColour(4, 4, s_palette.color(QPalette::Window));
    for (const QRectF &field : {s_layout.host, s_layout.port}) {
        expectColour(field.right() - 12, field.center().y(), s_palette.color(QPalette::Base));
        expectGlyphs(field.adjusted(2, 2, -2, -2), s_palette.color(QPalette::Text));
    }
    expectGlyphs(s_layout.hostLabel, s_palette.color(QPalette::WindowText));
    expectGlyphs(s_layout.portLabel, s_palette.color(QPalette::WindowText));
}

TEST_F(ConnectHostDemoVisualTest, OkAndCancelStandSideBySideInTheButtonBox)
{
    ASSERT_FALSE(s_layout.ok.isEmpty());
    ASSERT_FALSE(s_layout.cancel.isEmpty());
    EXPECT_TRUE(s_layout.buttonBox.contains(s_layout.ok));
    EXPECT_TRUE(s_layout.buttonBox.contains(s_layout.cancel));
    EXPECT_FALSE(s_layout.ok.intersects(s_layout.cancel));
    EXPECT_EQ(s_layout.ok.center().y(), s_layout.cancel.center().y());
    EXPECT_FALSE(s_layout.okText.isEmpty());
    EXPECT_FALSE(s_layout.cancelText.isEmpty());
    for (const QRectF &button : {s_layout.ok, s_layout.cancel}) {
        // The caption is painted over the button's face.
        const QRectF caption
            = button.adjusted(button.width() * 0.25, 4, -button.width() * 0.25, -4);
        EXPECT_LE(s_shot.nearest(caption, s_palette.color(QPalette::ButtonText)), 60)
            << qovtest::rectText(button).toStdString();
    }
}
