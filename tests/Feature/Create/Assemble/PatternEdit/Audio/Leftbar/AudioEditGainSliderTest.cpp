// The clip-gain slider of the audio editor's left bar: its scale, its label, the preview of a
// press or drag on every selected pattern, the one undo step it leaves, the double click and
// its paint.
#include <gtest/gtest.h>

#include <QImage>
#include <QSignalSpy>

#include <limits>
#include <vector>

#include "Feature/Create/Assemble/Common/Timeline/TimelineUtils.h"
#include "Feature/Create/Assemble/PatternEdit/Audio/Leftbar/Controls/Gain/AudioEditGainSlider.h"
#include "Feature/Create/Assemble/Track/Mixer/SliderValueIndicator.h"
#include "LeftbarFixture.h"

namespace leftbar_test {
namespace {

class AudioEditGainSliderTest : public LeftbarFixture
{
protected:
    void SetUp() override
    {
        // The slider takes a raw pointer to the audio state, so the base fixture has to make that
        // first; TearDown drops the slider before the base cleans up.
        LeftbarFixture::SetUp();
        slider = std::make_unique<AudioEditGainSlider>(audioState.get());
        slider->resize(152, 14);
    }
    void TearDown() override
    {
        slider.reset();
        LeftbarFixture::TearDown();
    }

    // The mouse helpers vary x only; y = 7 is the middle of the 14 px high slider.
    void press(double x) { send(slider.get(), QEvent::MouseButtonPress, QPointF(x, 7)); }
    void move(double x) { send(slider.get(), QEvent::MouseMove, QPointF(x, 7)); }
    void release(double x) { send(slider.get(), QEvent::MouseButtonRelease, QPointF(x, 7)); }

    QString indicatorText() const
    {
        auto *indicator = slider->findChild<SliderValueIndicator *>();
        // Without an indicator child the text is empty, so a missing label fails the comparison
        // instead of crashing the test.
        return indicator ? indicator->text() : QString();
    }

    static int steps() { return RIRUndoStack::instance()->count(); }
    static void undo() { RIRUndoStack::instance()->undo(); }
    static void redo() { RIRUndoStack::instance()->redo(); }

    std::unique_ptr<AudioEditGainSlider> slider;
};

TEST_F(AudioEditGainSliderTest, TheScaleAt152Pixels)
{
    // The scale changes slope at the thirds of the width: -24 dB at 50.67, 0 dB at 101.33 and 30
    // dB at 152. Halfway through the middle third, x = 76 gives -12 dB. Around 0 dB positions
    // snap: x = 100 would be about -0.63 dB and x = 103 about 0.99 dB, yet both give exactly 0.
    const double third = 152.0 / 3.0;
    struct Case
    {
        double x;
        double db;
    };
    // Position to level, clamped.
    for (const Case &c : std::vector<Case> {{100.0, 0.0}, {2 * third, 0.0}, {103.0, 0.0},
             {152.0, 30.0}, {200.0, 30.0}, {2 * third + third / 2, 15.0}, {third, -24.0},
             {76.0, -12.0}, {1.0, -70.0}, {0.0, -70.0}, {-5.0, -70.0}}) {
        EXPECT_NEAR(slider->getLevelForPaintX(c.x), c.db, 1e-9) << "x " << c.x;
        EXPECT_DOUBLE_EQ(slider->getLevelForPaintX(c.x),
            TimelineUtils::MixerUtils::getLevelForPaintPosAudioGain(c.x, 152, false, true));
    }
    // Level to position, not clamped.
    for (const Case &c :
        std::vector<Case> {{2 * third, 0.0}, {152.0, 30.0}, {third, -24.0}, {76.0, -12.0},
            {1.0, -70.0}, {2 * third + third / 2, 15.0}, {2 * third + 2 * third, 60.0}}) {
        // The inverse has no snapping and no limit at the width: 60 dB lands at 4 / 3 of 152,
        // about 202.7. The floor of -70 dB maps to x = 1, although x = 0 reads as -70 dB too.
        EXPECT_NEAR(slider->getPaintXForLevel(c.db), c.x, 1e-9) << "dB " << c.db;
    }
    EXPECT_NEAR(slider->getPaintXForLevel(0.0), 101.333, 1e-3);
    // NaN fails ordinary range comparisons, so it needs a defined result of its own: the bottom of
    // the scale.
    EXPECT_EQ(slider->getLevelForPaintX(std::numeric_limits<double>::quiet_NaN()), -70.0);
}

TEST_F(AudioEditGainSliderTest, TheLabelShowsTheGainOfThePress)
{
    const auto track = audioTrack();
    const auto pattern = audioPattern(track, 10.0);
    select({{track, pattern}});

    struct Case
    {
        double db;
        const char *text;
    };
    // The text turns to -inf well above the -70 dB floor, as -50 dB shows. Pressing at the
    // position computed for a level also checks that both conversions agree through the widget.
    for (const Case &c : {Case {-50.0, "-inf"}, Case {-12.0, "-12.0"}, Case {15.0, "15.0"}}) {
        press(slider->getPaintXForLevel(c.db));
        EXPECT_EQ(indicatorText(), QString::fromLatin1(c.text)) << c.db;
        EXPECT_TRUE(slider->findChild<SliderValueIndicator *>()->isVisible());
        release(slider->getPaintXForLevel(c.db));
        EXPECT_FALSE(slider->findChild<SliderValueIndicator *>()->isVisible());
    }
}

TEST_F(AudioEditGainSliderTest, ADragOverThreePatternsIsOneStepThatUndoesEachGain)
{
    const auto t1 = audioTrack();
    const auto t2 = audioTrack();
    const auto p1 = audioPattern(t1, 10.0, -3.0f);
    const auto p2 = audioPattern(t2, 10.0, -9.5f);
    // Shares t2 with p2 but starts at 20000, so the drag covers two tracks as well as two patterns
    // on one track.
    const auto p3 = audioPattern(t2, 10.0, 6.0f, 20000);
    select({{t1, p1}, {t2, p2}, {t2, p3}});

    press(40.0);
    move(60.0);
    move(120.0);
    // Gains are stored as float while the scale works in double, hence the cast before comparing;
    // x = 120 is about 11.05 dB.
    const float dragged = float(slider->getLevelForPaintX(120.0));
    for (const auto &p : {p1, p2, p3})
        EXPECT_FLOAT_EQ(p->gain(), dragged);
    // The preview already writes to the patterns, but the undo step is pushed only on release.
    EXPECT_EQ(steps(), 0);
    release(120.0);
    ASSERT_EQ(steps(), 1);
    EXPECT_FALSE(slider->isPreview());

    undo();
    // Exact comparison: undo has to bring back the gain each pattern had before the press, not a
    // common level or one recomputed from a position.
    EXPECT_EQ(p1->gain(), -3.0f);
    EXPECT_EQ(p2->gain(), -9.5f);
    EXPECT_EQ(p3->gain(), 6.0f);
    redo();
    for (const auto &p : {p1, p2, p3})
        EXPECT_FLOAT_EQ(p->gain(), dragged);
}

TEST_F(AudioEditGainSliderTest, APressSetsDifferingGainsToTheSmallestThenToThePressedLevel)
{
    const auto t1 = audioTrack();
    const auto t2 = audioTrack();
    const auto quiet = audioPattern(t1, 10.0, -6.0f);
    const auto loud = audioPattern(t2, 10.0, 0.0f);
    select({{t1, quiet}, {t2, loud}});
    EXPECT_TRUE(slider->shouldDrawInRangeMode());

    std::vector<std::pair<AudioPattern *, float>> changes;
    QObject::connect(audioState.get(), &AudioPatternEditState::patternGainChanged, slider.get(),
        [&changes](std::shared_ptr<AudioTrack>, std::shared_ptr<AudioPattern> p) {
            // Stores the gain at the moment of the signal, since a later change in the same press
            // overwrites it.
            changes.emplace_back(p.get(), p->gain());
        });
    press(130.0);
    const float pressed = float(slider->getLevelForPaintX(130.0));
    // One press makes three changes: loud goes from 0 to -6 dB, the smallest gain, while quiet is
    // there already and sends nothing; then both go to the pressed level, about 16.97 dB.
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[0], std::make_pair(loud.get(), -6.0f));
    EXPECT_FLOAT_EQ(quiet->gain(), pressed);
    EXPECT_FLOAT_EQ(loud->gain(), pressed);
    EXPECT_FALSE(slider->shouldDrawInRangeMode());
    const double level = slider->getLevelForPaintX(130.0);
    EXPECT_EQ(slider->viewGainRange(), std::make_pair(level, level));
    release(130.0);

    // One step back to both gains from before the press.
    undo();
    EXPECT_EQ(quiet->gain(), -6.0f);
    EXPECT_EQ(loud->gain(), 0.0f);
}

TEST_F(AudioEditGainSliderTest, APressAfterAnEarlierPreviewOfTheSameGainStillApplies)
{
    const auto t1 = audioTrack();
    const auto t2 = audioTrack();
    const auto first = audioPattern(t1, 10.0, 0.0f);
    const auto second = audioPattern(t2, 10.0, 0.0f);
    select({{t1, first}});
    slider->beginPreview();
    slider->setPreviewGain(-12.0);
    slider->commitPreview();

    // The smallest gain of the new selection is the gain the last preview ended on.
    select({{t1, first}, {t2, second}});
    // The smallest gain here is -12 dB, just where the previous preview ended. If the slider
    // skipped a level equal to its last one, second would stay at 0 dB, so the decision has to
    // rest on the patterns' own gains.
    slider->beginPreview();
    EXPECT_EQ(second->gain(), -12.0f);
    slider->commitPreview();
    // One step from each commit: the first moved first to -12 dB, the second moved second there.
    EXPECT_EQ(steps(), 2);
}

TEST_F(AudioEditGainSliderTest, APressThatChangesNoGainPushesNothing)
{
    const auto track = audioTrack();
    const auto pattern = audioPattern(track, 10.0, 0.0f);
    select({{track, pattern}});
    QSignalSpy changes(audioState.get(), &AudioPatternEditState::patternGainChanged);

    // Inside the dead zone round 0 dB.
    press(100.0);
    move(102.0);
    release(102.0);
    EXPECT_EQ(steps(), 0);
    EXPECT_EQ(changes.size(), 0);

    // Away and back again before the release.
    press(40.0);
    // The press at 40 does change the gain, to below -24 dB, but x = 101 snaps back to exactly 0.
    // What counts for the step is the gain before the press against the gain at release, not
    // whether something moved in between.
    move(101.0);
    release(101.0);
    EXPECT_EQ(pattern->gain(), 0.0f);
    EXPECT_EQ(steps(), 0);
}

TEST_F(AudioEditGainSliderTest, APatternThatLeavesTheSelectionMidDragIsInTheStep)
{
    const auto t1 = audioTrack();
    const auto t2 = audioTrack();
    const auto kept = audioPattern(t1, 10.0, -3.0f);
    const auto left = audioPattern(t2, 10.0, -9.0f);
    select({{t1, kept}, {t2, left}});

    press(60.0);
    const float atPress = float(slider->getLevelForPaintX(60.0));
    // Dropping a pattern in mid-drag ends the preview for it alone: left keeps the level of the
    // press, about -19.58 dB, while kept follows the move to about 16.97 dB.
    select({{t1, kept}});
    move(130.0);
    const float atRelease = float(slider->getLevelForPaintX(130.0));
    release(130.0);
    EXPECT_FLOAT_EQ(kept->gain(), atRelease);
    EXPECT_FLOAT_EQ(left->gain(), atPress);
    ASSERT_EQ(steps(), 1);

    undo();
    EXPECT_EQ(kept->gain(), -3.0f);
    EXPECT_EQ(left->gain(), -9.0f);
    // The two patterns end on different levels, so the step has to hold an old and a new gain for
    // each pattern it touched, including one no longer selected.
    redo();
    EXPECT_FLOAT_EQ(kept->gain(), atRelease);
    EXPECT_FLOAT_EQ(left->gain(), atPress);
}

// How the double click reaches the widget: straight from a test, or as the window system
// delivers it, with a second press before the double click.
class AudioEditGainSliderDoubleClickTest : public AudioEditGainSliderTest,
                                           public ::testing::WithParamInterface<bool>
{
};

TEST_P(AudioEditGainSliderDoubleClickTest, ADoubleClickIsOneStepToZero)
{
    const bool secondPress = GetParam();
    const auto t1 = audioTrack();
    const auto t2 = audioTrack();
    const auto p1 = audioPattern(t1, 10.0, -6.0f);
    const auto p2 = audioPattern(t2, 10.0, -12.0f);
    select({{t1, p1}, {t2, p2}});
    // An earlier step that the double click must leave alone.
    press(130.0);
    release(130.0);
    const float before1 = p1->gain();
    const float before2 = p2->gain();
    ASSERT_EQ(steps(), 1);

    const double x = 30.0;
    // Taken alone, this click at x = 30 would leave a step of its own. As the first half of a
    // double click it must not survive as one, which the count of 2 and the undo below check.
    press(x);
    release(x);
    if (secondPress)
        press(x);
    send(slider.get(), QEvent::MouseButtonDblClick, QPointF(x, 7));
    // The release that follows a double click must neither start a preview nor push a further
    // step.
    release(x);

    EXPECT_EQ(p1->gain(), 0.0f);
    EXPECT_EQ(p2->gain(), 0.0f);
    EXPECT_FALSE(slider->isPreview());
    EXPECT_EQ(RIRUndoStack::instance()->index(), 2);
    EXPECT_EQ(steps(), 2);
    // The bar shrinks to the 0 dB line.
    EXPECT_FALSE(slider->shouldDrawInRangeMode());
    EXPECT_EQ(slider->viewGain(), 0.0);

    // The first undo goes straight to the gains left by the earlier press at 130, skipping the
    // level of x = 30; the second reaches the gains the patterns were made with.
    undo();
    EXPECT_EQ(p1->gain(), before1);
    EXPECT_EQ(p2->gain(), before2);
    undo();
    EXPECT_EQ(p1->gain(), -6.0f);
    EXPECT_EQ(p2->gain(), -12.0f);
}

INSTANTIATE_TEST_SUITE_P(Delivery, AudioEditGainSliderDoubleClickTest, ::testing::Bool(),
    [](const ::testing::TestParamInfo<bool> &info) {
        return info.param ? std::string("WithSecondPress") : std::string("Direct");
    });

TEST_F(AudioEditGainSliderTest, RepaintsForGainChangesOfSelectedPatternsOnly)
{
    const auto track = audioTrack();
    const auto selected = audioPattern(track, 10.0);
    const auto other = audioPattern(track, 10.0, 0.0f, 20000);
    select({{track, selected}});
    QSignalSpy viewGain(slider.get(), &AudioEditGainSlider::viewGainChanged);

    other->setGain(-3.0f);
    // Sent by hand after setGain(), so the slider gets exactly one notice per change and the
    // counts can tell a selected pattern from another.
    emit audioState->patternGainChanged(track, other);
    EXPECT_EQ(viewGain.size(), 0);
    selected->setGain(-3.0f);
    emit audioState->patternGainChanged(track, selected);
    EXPECT_EQ(viewGain.size(), 1);
    select({{track, other}});
    // A new selection changes the shown gain too, so it adds a signal without any gain being
    // edited.
    EXPECT_EQ(viewGain.size(), 2);
}

// Lines of 1 px on fractional x cover parts of two columns: white shows as a light column.
bool whitish(const QColor &c)
{
    // A white line covering half a column over the dark track gives about 140 per channel and
    // passes, while the bar's fill peaks at about 99 in red and does not.
    return c.red() > 120 && c.green() > 120 && c.blue() > 120;
}

TEST_F(AudioEditGainSliderTest, PaintsTheTrackTheBarOrTheRange)
{
    const QRgb trackColor = qRgb(0x1A, 0x1B, 0x1F);
    const QRgb border = qRgb(0x34, 0x37, 0x40);
    const auto t1 = audioTrack(QStringLiteral("#FF0000"));
    const auto t2 = audioTrack(QStringLiteral("#00FF00"));
    QColor red(Qt::red);
    red.setAlphaF(0.3);
    // The lowest track's colour at 30 % over the panel.
    const QRgb fill = TimelineUtils::blendAlphaRgb(red, QColor(0x20, 0x22, 0x26)).rgb();
    const auto grab
        = [this] { return slider->grab().toImage().convertToFormat(QImage::Format_RGB32); };

    // Nothing selected: the dark track only, without a border.
    {
        const QImage image = grab();
        for (const QPoint p : {QPoint(0, 0), QPoint(76, 7), QPoint(101, 7), QPoint(151, 13)})
            EXPECT_EQ(image.pixel(p), trackColor) << p.x() << "," << p.y();
    }

    const auto p1 = audioPattern(t1, 10.0, -12.0f);
    const auto p2 = audioPattern(t2, 10.0, -12.0f);
    // -12 dB lies at x = 76 exactly, -24 dB at 50.67, 0 dB at 101.33.
    ASSERT_DOUBLE_EQ(slider->getPaintXForLevel(-12.0), 76.0);

    // Equal gains: one bar from -12 dB to the white 0 dB line, no outline at its left end.
    select({{t1, p1}, {t2, p2}});
    EXPECT_FALSE(slider->shouldDrawInRangeMode());
    {
        const QImage image = grab();
        // Columns 75 and 76 meet at the bar's left end: a white outline there would tint them, so
        // exact colours prove that there is none.
        EXPECT_EQ(image.pixel(75, 7), trackColor);
        EXPECT_EQ(image.pixel(76, 7), fill);
        EXPECT_EQ(image.pixel(88, 7), fill);
        EXPECT_TRUE(whitish(image.pixelColor(101, 7)));
        EXPECT_EQ(image.pixel(120, 7), trackColor);
        // The border's 2 px pen, centred on the outermost rows and columns (the corners
        // are bevelled).
        for (const QPoint p : {QPoint(0, 7), QPoint(151, 7), QPoint(76, 0), QPoint(76, 13)})
            EXPECT_EQ(image.pixel(p), border) << p.x() << "," << p.y();
    }

    // Differing gains: the range from -24 to -12 dB, outlined in white, nothing up to 0 dB.
    p1->setGain(-24.0f);
    // True without any signal being sent, so the mode follows the patterns' current gains; grab()
    // then renders afresh.
    EXPECT_TRUE(slider->shouldDrawInRangeMode());
    {
        const QImage image = grab();
        EXPECT_TRUE(whitish(image.pixelColor(50, 7)));
        EXPECT_EQ(image.pixel(60, 7), fill);
        EXPECT_TRUE(whitish(image.pixelColor(76, 7)));
        EXPECT_EQ(image.pixel(90, 7), trackColor);
        EXPECT_TRUE(whitish(image.pixelColor(101, 7)));
    }
}

} // namespace
} // namespace leftbar_test
