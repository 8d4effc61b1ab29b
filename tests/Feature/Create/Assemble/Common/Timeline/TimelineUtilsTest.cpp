/*
 * Pins down the timeline helper functions with small tables of inputs and expected results: beat
 * labels, drag action, colour blending, fader curves, gain text and tick clamping, then a guard
 * that puts a view's switch back. The pure functions run in plain tests. Beat labels depend on the
 * shared Project, so their fixture saves and restores the bar length, while tests that need a
 * scene or view build an Editor on top of TimelineFixture. The guard tests keep the switch in the
 * fixture and log each access, and they use inner blocks so that the destructor has run before the
 * last checks.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QGuiApplication>
#include <QTest>
#include <QWidget>

#include <cmath>
#include <limits>

#include "Component/Project/Project.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineUtils.h"
#include "TimelineTestFixture.h"

namespace {

using namespace TimelineUtils;
using namespace TimelineUtils::MixerUtils;

// Project is a single instance shared by the whole test process, so the bar length found before
// the test is put back even when an expectation fails.
class BeatsPerBarTest : public ::testing::Test
{
protected:
    void SetUp() override { m_saved = Project::instance()->beatsPerBar(); }
    void TearDown() override { Project::instance()->setBeatsPerBar(m_saved); }

private:
    int m_saved = 0;
};

using TimelineUtilsBeatStrTest = BeatsPerBarTest;

// A beat is 480 ticks and the label counts by rounding down, also below zero. Tick -481 lies in
// beat -2, the third beat of the 4/4 bar before the start, hence "-1.3". Bar numbers go from -1
// straight to 1.
TEST_F(TimelineUtilsBeatStrTest, BarAndBeatFromOneWithoutBarZero)
{
    const struct
    {
        int beatsPerBar;
        int tick;
        const char *text;
    } cases[] = {
        {4, 0, "1.1"},
        {4, 479, "1.1"},
        {4, 480, "1.2"},
        {4, 1920, "2.1"},
        {4, 2399, "2.1"},
        {4, 2400, "2.2"},
        {4, -1, "-1.4"},
        {4, -480, "-1.4"},
        {4, -481, "-1.3"},
        {4, -1920, "-1.1"},
        {4, -1921, "-2.4"},
        {3, 1440, "2.1"},
        {3, -1, "-1.3"},
        {0, 960, "3.1"}, // no bar length yet: every beat counts as a bar
    };
    for (const auto &c : cases) {
        // getBeatStr takes only a tick and reads the bar length from the project, so it has to be
        // set before each call.
        Project::instance()->setBeatsPerBar(c.beatsPerBar);
        EXPECT_EQ(getBeatStr(c.tick), c.text) << c.beatsPerBar << " beats, tick " << c.tick;
    }
}

TEST(TimelineUtilsTest, DragActionIsCopyWithAlt)
{
    EXPECT_EQ(getDragMoveAction(Qt::AltModifier), 1);
    EXPECT_EQ(getDragMoveAction(Qt::AltModifier | Qt::ShiftModifier), 1);
    EXPECT_EQ(getDragMoveAction(Qt::ShiftModifier | Qt::ControlModifier), 0);
    EXPECT_EQ(getDragMoveAction(Qt::NoModifier), 0);
    // Without an argument the keys held at that moment decide, so this expects no Alt key to be
    // down.
    EXPECT_EQ(getDragMoveAction(), 0);
}

TEST(TimelineUtilsTest, DragActionAsksForTheHeldKeys)
{
    QWidget target;
    QTest::keyPress(&target, Qt::Key_Alt, Qt::AltModifier);
    const bool altVisible = QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier;
    const int held = getDragMoveAction();
    // The release comes before the skip, because GTEST_SKIP leaves the test at once and Alt would
    // otherwise stay pressed for later tests.
    QTest::keyRelease(&target, Qt::Key_Alt, Qt::NoModifier);
    if (!altVisible)
        GTEST_SKIP() << "this platform does not report held keys to queryKeyboardModifiers";
    EXPECT_EQ(held, 1);
    EXPECT_EQ(getDragMoveAction(), 0);
}

// Compares with a tolerance because QColor stores channels as integers, so a fraction such as 2/3
// does not come back exactly.
void expectColor(const QColor &actual, double r, double g, double b, double a)
{
    EXPECT_NEAR(actual.redF(), r, 1e-3);
    EXPECT_NEAR(actual.greenF(), g, 1e-3);
    EXPECT_NEAR(actual.blueF(), b, 1e-3);
    EXPECT_NEAR(actual.alphaF(), a, 1e-3);
}

TEST(TimelineUtilsTest, BlendComposesFirstOverSecond)
{
    expectColor(blendAlphaRgb(Qt::red, QColor(10, 200, 30, 77)), 1, 0, 0, 1);
    expectColor(blendAlphaRgb(QColor::fromRgbF(1, 1, 1, 0.5), Qt::black), 0.5, 0.5, 0.5, 1);
    // Resulting alpha is 0.5 + 0.5 * (1 - 0.5) = 0.75. Each colour is weighted by its share of
    // that: red 0.5 / 0.75 = 2/3, blue 0.25 / 0.75 = 1/3.
    expectColor(blendAlphaRgb(QColor::fromRgbF(1, 0, 0, 0.5), QColor::fromRgbF(0, 0, 1, 0.5)),
        2.0 / 3, 0, 1.0 / 3, 0.75);
    // Other colour models are converted first.
    expectColor(blendAlphaRgb(QColor::fromHsvF(0, 1, 1, 0.5), QColor::fromHslF(0, 0, 0, 1)), 0.5,
        0, 0, 1);
    // Two fully transparent colours give alpha 0, where dividing by the resulting alpha would be
    // undefined; the expected result is a valid transparent black.
    const QColor clear = blendAlphaRgb(QColor(255, 0, 0, 0), QColor(0, 255, 0, 0));
    EXPECT_TRUE(clear.isValid());
    expectColor(clear, 0, 0, 0, 0);
    EXPECT_EQ(blendAlphaRgb(Qt::red, Qt::blue).spec(), QColor::Rgb);
}

TEST(TimelineUtilsTest, TrackFaderCurve)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct
    {
        double pos;
        bool inverted;
        bool clamp;
        double db;
    } cases[] = {
        {160, false, false, 0},
        {158.5, false, false, 0},
        {161.5, false, false, 0},
        {170, false, false, 3},
        {180, false, false, 6},
        {120, false, false, -12},
        {80, false, false, -24},
        {1, false, false, -70},
        {200, false, false, 12},
        {200, false, true, 6},
        {0, false, true, -70},
        {-5, false, true, -70}, // ln of a negative: NaN, clamped
        {10, true, false, 3}, // 170 from the quiet end
        {100, true, false, -24},
    };
    for (const auto &c : cases) {
        EXPECT_NEAR(getLevelForPaintPosTrackGain(c.pos, 180, c.inverted, c.clamp), c.db, 1e-9)
            << "pos " << c.pos << " inverted " << c.inverted << " clamp " << c.clamp;
    }
    // Unclamped, position 0 means the logarithm of zero, and positions under 1 px run on below -70
    // dB.
    EXPECT_TRUE(std::isinf(getLevelForPaintPosTrackGain(0, 180, false, false)));
    EXPECT_LT(getLevelForPaintPosTrackGain(0.5, 180, false, false), -70);
    // NaN must end at the quiet limit. A bare std::clamp would hand it through, since every
    // comparison with NaN is false.
    EXPECT_EQ(getLevelForPaintPosTrackGain(nan, 180, false, true), -70);
}

TEST(TimelineUtilsTest, TrackFaderInverse)
{
    EXPECT_DOUBLE_EQ(getPaintPosForLevelTrackGain(-24, 180, false), 80);
    EXPECT_DOUBLE_EQ(getPaintPosForLevelTrackGain(-24, 180, true), 100);
    EXPECT_DOUBLE_EQ(getPaintPosForLevelTrackGain(0, 180, false), 160);
    EXPECT_DOUBLE_EQ(getPaintPosForLevelTrackGain(6, 180, false), 180);
    EXPECT_DOUBLE_EQ(getPaintPosForLevelTrackGain(-12, 180, false), 120);
    EXPECT_NEAR(getPaintPosForLevelTrackGain(-70, 180, false), 1, 1e-12);
    // Round trip across the logarithmic part, the knee and the linear part. Apart from 0 itself,
    // the levels stay clear of the snap zone around 0 dB, which would not return them unchanged.
    for (double db : {-60.0, -30.0, -24.0, -5.0, 0.0, 3.0, 6.0}) {
        const double pos = getPaintPosForLevelTrackGain(db, 180, true);
        EXPECT_NEAR(getLevelForPaintPosTrackGain(pos, 180, true, true), db, 1e-9) << db;
    }
}

TEST(TimelineUtilsTest, ClipGainCurve)
{
    // 0 dB at 2/3 of 300 px = 200, the knee at 100.
    const std::pair<double, double> cases[] = {
        {200, 0}, {201.9, 0}, {250, 15}, {300, 30}, {150, -12}, {100, -24}, {1, -70}};
    for (const auto &[pos, db] : cases) {
        EXPECT_NEAR(getLevelForPaintPosAudioGain(pos, 300, false, false), db, 1e-9) << pos;
        // 201.9 snaps to 0 dB, and the way back from 0 dB leads to 200, so this pair has no
        // inverse.
        if (pos != 201.9) {
            EXPECT_NEAR(getPaintPosForLevelAudioGain(db, 300, false), pos, 1e-9) << db;
        }
    }
    // Inverted, -100 is 400 px from the quiet end, 200 px past the 0 dB point; at 0.3 dB per pixel
    // that is 60 dB, which clamping cuts to the 30 dB top.
    EXPECT_NEAR(getLevelForPaintPosAudioGain(-100, 300, true, false), 60, 1e-9);
    EXPECT_EQ(getLevelForPaintPosAudioGain(-100, 300, true, true), 30);
    EXPECT_NEAR(getPaintPosForLevelAudioGain(15, 300, true), 50, 1e-9);
}

// -45 dB is the last level shown as a number; anything lower, and NaN, reads "-inf". One decimal
// is kept with rounding, so 5.96 shows as 6.0.
TEST(TimelineUtilsTest, GainText)
{
    EXPECT_EQ(getGainStr(-45), "-45.0");
    EXPECT_EQ(getGainStr(-45.01), "-inf");
    EXPECT_EQ(getGainStr(-std::numeric_limits<double>::infinity()), "-inf");
    EXPECT_EQ(getGainStr(std::numeric_limits<double>::quiet_NaN()), "-inf");
    EXPECT_EQ(getGainStr(0), "0.0");
    EXPECT_EQ(getGainStr(6), "6.0");
    EXPECT_EQ(getGainStr(5.96), "6.0");
}

class TimelineUtilsSceneTest : public timeline_test::TimelineFixture
{
};

TEST_F(TimelineUtilsSceneTest, MakeTickValidClampsToTheScene)
{
    timeline_test::Editor editor(&m_grid);
    // The half tick separates the two overloads: global limits are 1000.5 and 6000.5, which the
    // int version cuts to 1000 and 6000. Local ticks are limited to 0 through 5000 instead.
    editor.scene->setTickBegin(1000.5);
    editor.scene->setTickDur(5000);
    TimelineState *state = editor.state.get();

    const struct
    {
        double tick;
        bool local;
        int intResult;
        double doubleResult;
    } cases[] = {
        {-10, true, 0, 0},
        {2500, true, 2500, 2500},
        {7000, true, 5000, 5000},
        {-10, false, 1000, 1000.5},
        {3000, false, 3000, 3000},
        {9000, false, 6000, 6000.5},
    };
    for (const auto &c : cases) {
        int i = static_cast<int>(c.tick);
        double d = c.tick;
        makeTickValid(state, i, c.local);
        makeTickValid(state, d, c.local);
        EXPECT_EQ(i, c.intResult) << c.tick << " local " << c.local;
        EXPECT_DOUBLE_EQ(d, c.doubleResult) << c.tick << " local " << c.local;
    }
}

TEST_F(TimelineUtilsSceneTest, MakeTickValidWithoutSceneLeavesTheTick)
{
    // This state was never given a view or scene, so there is no range to clamp to; a null state
    // is treated the same way.
    timeline_test::TestState state;
    int tick = -50;
    double dtick = 1e9;
    makeTickValid(&state, tick, true);
    makeTickValid(nullptr, dtick, false);
    EXPECT_EQ(tick, -50);
    EXPECT_EQ(dtick, 1e9);
}

// The switch lives in the test; the guard only sees it through getter and setter.
class VisionGuardTest : public timeline_test::TimelineFixture
{
protected:
    // Both callbacks capture the fixture, so a guard must not outlive the test body. They log the
    // view they are handed, which lets tests check who was asked and how often.
    ShouldSaveVisionOnScrollStateSaver makeGuard(TimelineView *view)
    {
        return ShouldSaveVisionOnScrollStateSaver(
            view,
            [this](TimelineView *v) {
                seenViews.append(v);
                return saveOnScroll;
            },
            [this](TimelineView *v, bool value) {
                seenViews.append(v);
                saveOnScroll = value;
                ++writes;
            });
    }

    bool saveOnScroll = true;
    int writes = 0;
    QList<TimelineView *> seenViews;
};

TEST_F(VisionGuardTest, DestructionPutsTheSwitchBack)
{
    timeline_test::Editor editor(&m_grid);
    {
        auto guard = makeGuard(editor.view.get());
        guard.setValue(false);
        EXPECT_FALSE(saveOnScroll);
        EXPECT_FALSE(guard.getValue());
    }
    EXPECT_TRUE(saveOnScroll);
    // One write from setValue and one from the destructor.
    EXPECT_EQ(writes, 2);
    for (TimelineView *v : seenViews)
        EXPECT_EQ(v, editor.view.get());
}

TEST_F(VisionGuardTest, RestoreWritesOnceUnlessForced)
{
    timeline_test::Editor editor(&m_grid);
    {
        auto guard = makeGuard(editor.view.get());
        guard.setValue(false);
        guard.restore(false);
        EXPECT_TRUE(saveOnScroll);
        EXPECT_EQ(writes, 2);

        // Changes the switch behind the guard's back, so a second write by restore would show up
        // both in the value and in the count.
        saveOnScroll = false;
        guard.restore(false);
        EXPECT_FALSE(saveOnScroll);
        EXPECT_EQ(writes, 2);

        guard.restore(true);
        EXPECT_TRUE(saveOnScroll);
        EXPECT_EQ(writes, 3);
        saveOnScroll = false;
    }
    // Already restored: the destructor leaves the switch alone.
    EXPECT_FALSE(saveOnScroll);
    EXPECT_EQ(writes, 3);
}

TEST_F(VisionGuardTest, SavedValueIsReadAtConstruction)
{
    timeline_test::Editor editor(&m_grid);
    saveOnScroll = false;
    {
        auto guard = makeGuard(editor.view.get());
        // The guard must put back the false it read when built, not the value the switch holds
        // when the guard ends.
        saveOnScroll = true;
    }
    EXPECT_FALSE(saveOnScroll);
}

TEST_F(VisionGuardTest, AGoneViewIsNeitherReadNorWritten)
{
    timeline_test::Editor editor(&m_grid);
    {
        auto guard = makeGuard(editor.view.get());
        guard.setValue(false);
        editor.view.reset();
        // seenViews grows on reads and writes alike, so an unchanged size proves that getValue did
        // not call the getter.
        const int reads = seenViews.size();
        EXPECT_TRUE(guard.getValue()); // the saved value
        EXPECT_EQ(seenViews.size(), reads);
        guard.setValue(true);
        guard.restore(true);
        // Only the setValue made while the view existed counts; even a forced restore writes
        // nothing afterwards.
        EXPECT_EQ(writes, 1);
    }
    EXPECT_EQ(writes, 1);
    EXPECT_FALSE(saveOnScroll);
}

} // namespace
