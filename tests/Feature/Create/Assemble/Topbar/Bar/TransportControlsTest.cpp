/*
 * These tests drive single top bar controls directly, with no model or engine behind them, and
 * check what each one emits, shows and paints. Clicks arrive through btnClick() or through
 * synthetic mouse presses and releases, and signal spies record the requests that come out. Looks
 * are checked in two ways: by searching the style sheet text, or by grabbing the widget and
 * reading pixels at known points. Most cases resize the control to 40 by 54 first, because the
 * press points, dot centres and sampled pixels are all written for that size.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QKeySequence>
#include <QPushButton>
#include <QSignalSpy>

#include "Base/UIKit/ToolTip/CommonToolTipper.h"
#include "Feature/Create/Assemble/Topbar/Controls/RIRBackToBeginControl.h"
#include "Feature/Create/Assemble/Topbar/Controls/RIRExportAudioControl.h"
#include "Feature/Create/Assemble/Topbar/Controls/RIRFlipPageControl.h"
#include "Feature/Create/Assemble/Topbar/Controls/RIRLoopControl.h"
#include "Feature/Create/Assemble/Topbar/Controls/RIRMetronomeControl.h"
#include "Feature/Create/Assemble/Topbar/Controls/RIRPlayControl.h"
#include "Feature/Create/Assemble/Topbar/Controls/RIRRecordControl.h"
#include "Feature/Create/Assemble/Topbar/Controls/RIRUserControl.h"

#include "BarEvents.h"

using namespace bartest;

namespace {

// Calls the timer's slot by name through the meta-object, so a frame step happens at once and no
// test waits for the real timer. The assertion fails if the slot is renamed or is no longer
// invokable.
void tick(RIRPlayControl &play)
{
    ASSERT_TRUE(QMetaObject::invokeMethod(&play, "onLoadingTimerTimeOut"));
}

// The colour at a point given in the widget's own (logical) pixels.
QColor colourAt(QWidget &widget, QPointF logical)
{
    // grab() renders the widget without it being on screen. The picture is in device pixels, so at
    // a ratio of 2 the logical point (20, 27) is read at (40, 54).
    const QImage image = widget.grab().toImage();
    const QPointF device = logical * image.devicePixelRatio();
    return image.pixelColor(device.toPoint());
}

// Cuts the current picture's name out of the indicator's style sheet, from "circle_" up to the
// closing bracket of the url, giving for instance "circle_0.png". A sheet without a frame gives an
// empty string.
QString indicatorFrame(const RIRPlayControl &play)
{
    const QString sheet = play.renderTagWidget()->styleSheet();
    const qsizetype at = sheet.indexOf(QLatin1String("circle_"));
    return at < 0 ? QString() : sheet.mid(at, sheet.indexOf(QLatin1Char(')'), at) - at);
}

} // namespace

// A click emits the opposite of the shown state as a request and leaves the button alone; only
// setBtnChecked() moves it. If the button flipped itself, it would show playback that the engine
// may have refused.
TEST(PlayControl, AClickAsksButLeavesTheButtonToTheEngine)
{
    RIRPlayControl play;
    play.resize(40, 54);
    QSignalSpy clicked(&play, &RIRPlayControl::playBtnClicked);
    play.btnClick();
    // Fatal, because reading at(0) from an empty spy would be out of range.
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_TRUE(clicked.at(0).at(0).toBool());
    EXPECT_FALSE(play.playBtnIsChecked());
    EXPECT_EQ(play.toolTipper()->mainText(), "播放");
    EXPECT_EQ(play.toolTipper()->subText(),
        QKeySequence(Qt::Key_Space).toString(QKeySequence::NativeText));

    // Stands in for the engine's answer. The tooltip changes with the checked state, and the next
    // click therefore asks for false.
    play.setBtnChecked(true);
    EXPECT_TRUE(play.playBtnIsChecked());
    EXPECT_EQ(play.toolTipper()->mainText(), "暂停");
    play.btnClick();
    EXPECT_FALSE(clicked.at(1).at(0).toBool());
    EXPECT_TRUE(play.playBtnIsChecked());

    // A disabled control swallows the click, so the count stays at the two earlier requests.
    play.setEnabled(false);
    play.btnClick();
    EXPECT_EQ(clicked.count(), 2);
}

// Each tag is tried from a state that makes its effect visible: Playing starts unchecked, Stopped
// starts checked, and None is run from both to show that it keeps whatever was there.
TEST(PlayControl, RenderTagsSetTheButtonAndTheIndicator)
{
    struct TagCase
    {
        PlayBtnRenderTag tag;
        bool checkedBefore;
        bool checkedAfter;
        bool indicator;
    };
    const QList<TagCase> cases = {
        {PlayBtnRenderTagNone, true, true, false},
        {PlayBtnRenderTagNone, false, false, false},
        {PlayBtnRenderTagPlaying, false, true, true},
        {PlayBtnRenderTagStopped, true, false, true},
    };
    for (const TagCase &c : cases) {
        SCOPED_TRACE(int(c.tag));
        RIRPlayControl play;
        play.resize(40, 54);
        // isVisible() is true only when the parents are visible too, so without show() the
        // indicator would read as hidden in every case.
        play.show();
        EXPECT_FALSE(play.renderTagWidget()->isVisible());
        play.setBtnChecked(c.checkedBefore);
        // Set before the tag, so that the checks at the end can see the tag clear it.
        play.setPreplay(true);
        play.setCurrntRenderTag(c.tag);
        EXPECT_EQ(play.currentRenderTag(), c.tag);
        EXPECT_EQ(play.playBtnIsChecked(), c.checkedAfter);
        EXPECT_EQ(play.renderTagWidget()->isVisible(), c.indicator);
        // The timer runs exactly while the indicator is shown; the interval of 33 ms, about 30
        // frames a second, is set even when it is idle.
        EXPECT_EQ(play.loadingTimer().isActive(), c.indicator);
        EXPECT_EQ(play.loadingTimer().interval(), 33);
        // Any tag ends a count-in look.
        EXPECT_FALSE(play.isPreplay());
        EXPECT_FALSE(play.playButton()->styleSheet().contains("play_btn_preplay.svg"));
    }
}

// A step shows the current frame and then advances the counter, so the first step shows frame 0,
// the 39th shows frame 38, and the counter has by then wrapped to 0.
TEST(PlayControl, TheIndicatorTurnsThroughItsThirtyNineFrames)
{
    RIRPlayControl play;
    // A tag that shows the indicator also starts the timer, but this test runs no event loop, so
    // only the explicit steps move the frames.
    play.setCurrntRenderTag(PlayBtnRenderTagStopped);
    tick(play);
    EXPECT_EQ(indicatorFrame(play), "circle_0.png");
    // Starts at 1 because one step has already been taken; 38 more make 39.
    for (int i = 1; i < RIRPlayControl::kLoadingFrameCount; ++i)
        tick(play);
    EXPECT_EQ(indicatorFrame(play), "circle_38.png");
    EXPECT_EQ(play.loadingFrame(), 0);
    tick(play);
    EXPECT_EQ(indicatorFrame(play), "circle_0.png");

    // Every frame is a picture that the indicator can show.
    for (int i = 0; i < RIRPlayControl::kLoadingFrameCount; ++i) {
        const QImage frame(
            QStringLiteral(":/res/Feature/Create/Assemble/Topbar/LoadingIndicator/circle_%1.png")
                .arg(i));
        EXPECT_FALSE(frame.isNull()) << i;
        EXPECT_EQ(frame.width(), frame.height()) << i;
    }
    // The picture after the last one must not exist, which ties the frame count to the resources:
    // adding a picture without raising the constant fails here.
    EXPECT_TRUE(QImage(
        QStringLiteral(":/res/Feature/Create/Assemble/Topbar/LoadingIndicator/circle_39.png"))
                    .isNull());
}

// During a count-in the resting image is the preplay one, while hover and pressed show the stop
// images. The images for the checked state stay in the sheet untouched.
TEST(PlayControl, TheCountInLookSwapsOnlyTheStoppedImages)
{
    RIRPlayControl play;
    const QString normal = play.playButton()->styleSheet();
    play.setPreplay(true);
    const QString preplay = play.playButton()->styleSheet();
    EXPECT_TRUE(preplay.contains("QPushButton#playBtn{border:none;image:url(:/res/Feature/Create/"
                                 "Assemble/Topbar/play_btn_preplay.svg)"));
    EXPECT_TRUE(preplay.contains("QPushButton#playBtn:hover{image:url(:/res/Feature/Create/"
                                 "Assemble/Topbar/stop_btn.svg)"));
    EXPECT_TRUE(preplay.contains("QPushButton#playBtn:pressed{image:url(:/res/Feature/Create/"
                                 "Assemble/Topbar/stop_btn_pressed.svg)"));
    // "play_btn.svg" is not a part of "play_btn_preplay.svg", so this really proves that the
    // normal resting image is gone.
    EXPECT_FALSE(preplay.contains("play_btn.svg"));
    EXPECT_TRUE(preplay.contains("host_play.svg"));
    play.setPreplay(false);
    // Comparing the whole sheet with the saved one shows that leaving the look restores every
    // rule, not just the three checked above.
    EXPECT_EQ(play.playButton()->styleSheet(), normal);
}

// A press alone changes nothing; the release decides by its position. On a 40 by 54 control, x =
// 60 lies past the right edge and y = 80 below the bottom, so both cancel the click.
TEST(RecordControl, ToggleOnReleaseInsideOnly)
{
    struct ReleaseCase
    {
        const char *name;
        QPointF at;
        bool toggles;
    };
    const QList<ReleaseCase> cases = {
        {"inside", {20, 27}, true},
        {"outside", {60, 27}, false},
        {"below", {20, 80}, false},
    };
    for (const ReleaseCase &c : cases) {
        SCOPED_TRACE(c.name);
        RIRRecordControl record;
        record.resize(40, 54);
        QSignalSpy clicked(&record, &RIRRecordControl::btnClicked);
        press(&record, QPointF(20, 27));
        release(&record, c.at);
        EXPECT_EQ(record.isChecked(), c.toggles);
        EXPECT_EQ(clicked.count(), c.toggles ? 1 : 0);
    }

    RIRRecordControl record;
    QSignalSpy clicked(&record, &RIRRecordControl::btnClicked);
    // Setting the state from code is silent, which lets a caller update the button without setting
    // off another record request.
    record.setBtnChecked(true);
    EXPECT_TRUE(record.isChecked());
    EXPECT_EQ(clicked.count(), 0);
    // Unlike the play button, this one flips itself first and then emits its new state, here
    // false.
    record.btnClick();
    EXPECT_FALSE(record.isChecked());
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_FALSE(clicked.at(0).at(0).toBool());
}

// Samples the centre, where the icon's fill is a flat colour, so exact comparison works.
TEST(RecordControl, PaintsARedDotWhileCheckedAndTheGreyIconWhileDisabled)
{
    RIRRecordControl record;
    record.resize(40, 54);
    const QPointF middle(20, 27);
    EXPECT_EQ(colourAt(record, middle), QColor(255, 255, 255));
    record.setBtnChecked(true);
    EXPECT_EQ(colourAt(record, middle), QColor(235, 87, 87));
    // The control is still checked here, so this also shows that the disabled look wins over the
    // red dot.
    record.setEnabled(false);
    const QColor disabled = colourAt(record, middle);
    EXPECT_NE(disabled, QColor(235, 87, 87));
    EXPECT_EQ(disabled, QColor(100, 104, 118));
}

// Dots fill two columns, left then right, in rows 12 pixels apart that are centred on y = 27, half
// the height. Four dots give two rows at 27 - 6 = 21 and 27 + 6 = 33.
TEST(MetronomeControl, DotRowsFollowTheBeatsPerBar)
{
    struct RowsCase
    {
        int dots;
        QList<double> rowYs; // one per row, top to bottom
    };
    const QList<RowsCase> cases = {
        {2, {27}},
        {4, {21, 33}},
        {8, {9, 21, 33, 45}},
    };
    for (const RowsCase &c : cases) {
        SCOPED_TRACE(c.dots);
        RIRMetronomeControl metronome;
        metronome.resize(40, 54);
        metronome.setPointCount(c.dots);
        const QList<QPointF> centres = metronome.dotCentres();
        ASSERT_EQ(centres.size(), c.dots);
        for (int i = 0; i < c.dots; ++i) {
            // An even index is in the left column and i / 2 is the row: with eight dots, index 5
            // lies at x = 27 in row 2, y = 33.
            EXPECT_EQ(centres.at(i).x(), i % 2 == 0 ? 14.0 : 27.0) << i;
            EXPECT_EQ(centres.at(i).y(), c.rowYs.at(i / 2)) << i;
        }
    }
    // Zero beats must give an empty list rather than a row without dots.
    RIRMetronomeControl none;
    none.setPointCount(0);
    EXPECT_TRUE(none.dotCentres().isEmpty());
}

// The switch reacts to the left press itself; no release is sent here. Switching on lights dot 0
// at once, before any clock update arrives.
TEST(MetronomeControl, SwitchingLightsTheFirstDotOrNone)
{
    RIRMetronomeControl metronome;
    metronome.resize(40, 54);
    metronome.setPointCount(4);
    QSignalSpy switched(&metronome, &RIRMetronomeControl::playNodeMusic);
    press(&metronome, QPointF(20, 27), Qt::RightButton);
    EXPECT_FALSE(metronome.isChecked());
    EXPECT_EQ(switched.count(), 0);

    press(&metronome, QPointF(20, 27));
    EXPECT_TRUE(metronome.isChecked());
    EXPECT_EQ(metronome.litDot(), 0);
    ASSERT_EQ(switched.count(), 1);
    EXPECT_TRUE(switched.at(0).at(0).toBool());
    // With four dots, dot 0 is at (14, 21) and dot 1 at (27, 21). The unlit one is expected at red
    // 144 + 111 * 76 / 255 = 177, with a tolerance of 3 for rounding in the blend.
    EXPECT_EQ(colourAt(metronome, {14, 21}), QColor(255, 255, 255)); // the lit dot
    EXPECT_EQ(colourAt(metronome, {2, 2}), QColor(144, 135, 246)); // the checked fill
    // An unlit dot: white at 30 % over the fill.
    EXPECT_NEAR(colourAt(metronome, {27, 21}).red(), 144 + (255 - 144) * 76 / 255, 3);

    // The clock's index is taken as the lit dot directly, and -1 puts them all out without
    // switching the metronome off.
    metronome.updateClock(3);
    EXPECT_EQ(metronome.litDot(), 3);
    metronome.updateClock(-1);
    EXPECT_EQ(metronome.litDot(), -1);

    press(&metronome, QPointF(20, 27));
    EXPECT_FALSE(metronome.isChecked());
    EXPECT_EQ(metronome.litDot(), -1);
    EXPECT_FALSE(switched.at(1).at(0).toBool());
}

// "On" is a state of its own beside the button's checked state: it picks the background of the
// unchecked rule, grey when off and fully transparent when on.
TEST(FlipPageControl, TheOnStateChoosesTheUncheckedLook)
{
    RIRFlipPageControl page;
    // The expected rules select by "#flipPageCtrl", so the name is given before the sheets are
    // read.
    page.setObjectName(QStringLiteral("flipPageCtrl"));
    QSignalSpy onChanged(&page, &RIRFlipPageControl::isOnChanged);
    page.setIsOn(false);
    EXPECT_FALSE(page.isOn());
    EXPECT_TRUE(page.styleSheet().startsWith(
        "#flipPageCtrl{image:url(:/res/Feature/Create/Assemble/Topbar/page.svg);border:none;"
        "background-color:rgb(100, 104, 118);}"));
    page.setIsOn(true);
    EXPECT_TRUE(page.isOn());
    EXPECT_TRUE(page.styleSheet().contains("#flipPageCtrl{image:url(:/res/Feature/Create/"
                                           "Assemble/Topbar/page.svg);border:none;"
                                           "background-color:rgba(41, 44, 50, 0);}"));
    EXPECT_TRUE(page.styleSheet().contains("#flipPageCtrl:checked{"));
    // Two calls, two signals: the first setIsOn(false) counts as well.
    EXPECT_EQ(onChanged.count(), 2);
}

TEST(TransportControls, ToolTipsNameTheControlAndItsKey)
{
    // Shortcut text differs between platforms, so the expected strings come from Qt in the same
    // native format instead of being spelled out.
    auto native = [](const QKeySequence &keys) { return keys.toString(QKeySequence::NativeText); };
    RIRBackToBeginControl back;
    RIRPlayControl play;
    RIRRecordControl record;
    RIRMetronomeControl metronome;
    RIRLoopControl loop;
    RIRFlipPageControl page;
    RIRExportAudioControl exportAudio;
    RIRUserControl user;
    struct TipCase
    {
        const char *name;
        // Borrowed from the controls above, which live until the end of the test.
        CommonToolTipper *tipper;
        QString main;
        QString sub;
    };
    // An empty second text means that the tooltip names no shortcut.
    const QList<TipCase> cases = {
        {"back", back.toolTipper(), "回到开头", native(QKeySequence(Qt::Key_Return))},
        {"play", play.toolTipper(), "播放", native(QKeySequence(Qt::Key_Space))},
        {"record", record.toolTipper(), "录音", "R"},
        {"metronome", metronome.toolTipper(), "节拍器", ""},
        {"loop", loop.toolTipper(), "循环段", native(QKeySequence(Qt::CTRL | Qt::Key_L))},
        {"page", page.toolTipper(), "自动翻页", ""},
        {"export", exportAudio.toolTipper(), "导出音频",
            native(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R))},
        {"user", user.toolTipper(), "账号中心", ""},
    };
    for (const TipCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Fatal, since the next lines go through the pointer.
        ASSERT_NE(c.tipper, nullptr);
        EXPECT_EQ(c.tipper->mainText(), c.main);
        EXPECT_EQ(c.tipper->subText(), c.sub);
        EXPECT_EQ(c.tipper->type(), CommonToolTip::Instant);
    }
}
