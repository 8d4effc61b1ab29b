// The export dialogs as they are painted: each form of the demo (audio options as WAV and as
// MP3, note options as .UFDATA and as .MID, the wait for singing) grabbed, saved in
// <build>/export_demo for a look, then probed: the dark panel and its top bar, the confirm
// button in the accent, the cancel button in the secondary colour, and the phonemes row
// painted only in the .UFDATA form. Positions are logical pixels scaled by the grab's device
// pixel ratio; text areas come from the labels' font metrics.
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QLabel>

#include <cmath>
#include <memory>

#include "ExportDemo.h"
#include "support/ColourProbe.h"
#include "support/DemoGrabTest.h"
#include "support/DemoMain.h"
#include "support/TempHome.h"

namespace {

using Form = ExportDemo::Form;

const QColor kPanel(0x29, 0x2C, 0x32);
const QColor kBar(0x34, 0x37, 0x40);
const QColor kAccent(0x90, 0x87, 0xF6);
const QColor kSecondary(0x64, 0x68, 0x76);

struct Shown
{
    ExportDemo::Layout layout;
    qovtest::DemoShot shot;
    bool exposed = false;
};

using qovtest::expectColour;

class ExportDemoVisualTest
    : public qovtest::DemoSuiteTest<ExportDemo, ::testing::TestWithParam<Form>>
{
protected:
    static Shown show(Form form)
    {
        Shown out;
        out.exposed = s_demo->show(form, 40, 40);
        out.layout = s_demo->layout();
        out.shot = qovtest::keepDemoGrab(s_demo->dialog()->grab(), "QOV_EXPORT_DEMO_DIR",
            QStringLiteral("export_demo"), ExportDemo::stem(form) + QLatin1Char('_'),
            ExportDemo::toJson(out.layout));
        return out;
    }

    // The caption column between the lyrics row and the buttons, as wide as the phonemes
    // caption in the lyrics label's font: where the phonemes row stands when it shows.
    static QRectF belowLyrics(const ExportDemo::Layout &l)
    {
        const auto *lyric = s_demo->dialog()->findChild<QLabel *>(QStringLiteral("withLyricLabel"));
        const double width = lyric
            ? QFontMetricsF(lyric->font()).horizontalAdvance(QStringLiteral("附带音素："))
            : 0;
        return QRectF(l.lyricText.left(), l.lyricText.bottom() + 1, width,
            l.buttonBox.top() - l.lyricText.bottom() - 2);
    }
};

TEST_P(ExportDemoVisualTest, ThePanelIsDarkUnderItsBarAndTheButtonsCarryTheirStyles)
{
    const Form form = GetParam();
    const Shown s = show(form);
    const ExportDemo::Layout &l = s.layout;
    EXPECT_TRUE(s.exposed);
    ASSERT_FALSE(s.shot.image.isNull());
    EXPECT_EQ(s.shot.image.width(), int(std::lround(l.dialog.width() * s.shot.ratio)));
    EXPECT_EQ(s.shot.image.height(), int(std::lround(l.dialog.height() * s.shot.ratio)));
    ASSERT_FALSE(l.panel.isEmpty()) << "no panel";
    ASSERT_FALSE(l.topBar.isEmpty()) << "no top bar";
    EXPECT_EQ(l.topBar.height(), 32);
    EXPECT_TRUE(l.panel.contains(l.topBar.center()));
    // Inside the border and the rounded corners, clear of the rows' margins.
    expectColour(s.shot, QPointF(l.panel.left() + 6, l.topBar.bottom() + 6), kPanel, "panel");
    expectColour(s.shot, QPointF(l.topBar.left() + 6, l.topBar.center().y()), kBar, "top bar");

    ASSERT_FALSE(l.cancel.isEmpty()) << "no cancel button";
    expectColour(
        s.shot, QPointF(l.cancel.left() + 4, l.cancel.center().y()), kSecondary, "cancel button");
    EXPECT_GT(s.shot.marked(l.cancel.adjusted(8, 4, -8, -4), kPanel), 10) << "no cancel caption";
    if (form == Form::Wait) {
        EXPECT_TRUE(l.confirm.isEmpty());
        EXPECT_EQ(l.title, QStringLiteral("AI合成渲染中..."));
        // The loading animation's frames are painted over its dark box, beside the button.
        ASSERT_FALSE(l.animation.isEmpty()) << "no loading animation";
        EXPECT_GT(l.animation.left(), l.cancel.right());
        EXPECT_GT(s.shot.marked(l.animation.adjusted(2, 2, -2, -2), kPanel), 10)
            << "no frame in the loading animation";
        return;
    }
    ASSERT_FALSE(l.confirm.isEmpty()) << "no confirm button";
    EXPECT_GT(l.confirm.left(), l.cancel.right()) << "confirm stands right of cancel";
    expectColour(
        s.shot, QPointF(l.confirm.left() + 4, l.confirm.center().y()), kAccent, "confirm button");
    EXPECT_GT(s.shot.marked(l.confirm.adjusted(8, 4, -8, -4), kPanel), 10) << "no confirm caption";
}

INSTANTIATE_TEST_SUITE_P(Forms, ExportDemoVisualTest, ::testing::ValuesIn(ExportDemo::forms()),
    [](const ::testing::TestParamInfo<Form> &info) {
        return ExportDemo::stem(info.param).toStdString();
    });

using ExportNotesDemoVisualTest = ExportDemoVisualTest;

TEST_F(ExportNotesDemoVisualTest, ThePhonemesRowIsPaintedForUfdataOnly)
{
    const Shown ufdata = show(Form::NotesUfData);
    ASSERT_FALSE(ufdata.layout.lyricText.isEmpty());
    ASSERT_FALSE(ufdata.layout.buttonBox.isEmpty());
    ASSERT_TRUE(ufdata.layout.phonemeShown);
    EXPECT_GT(ufdata.shot.marked(ufdata.layout.lyricText, kPanel), 20) << "no lyrics caption";
    EXPECT_GT(ufdata.shot.marked(ufdata.layout.phonemeText, kPanel), 20) << "no phonemes caption";
    EXPECT_GT(ufdata.shot.marked(belowLyrics(ufdata.layout), kPanel), 20);

    const Shown mid = show(Form::NotesMid);
    ASSERT_FALSE(mid.layout.lyricText.isEmpty());
    ASSERT_FALSE(mid.layout.buttonBox.isEmpty());
    EXPECT_FALSE(mid.layout.phonemeShown);
    EXPECT_GT(mid.shot.marked(mid.layout.lyricText, kPanel), 20) << "no lyrics caption";
    const QRectF below = belowLyrics(mid.layout);
    EXPECT_EQ(mid.shot.marked(below, kPanel), 0)
        << "something is painted in " << qovtest::rectText(below).toStdString();
}

} // namespace
