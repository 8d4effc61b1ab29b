/*
 * Checks how the scale calculators turn a zoom factor into pixel positions, tick positions and
 * grid cells. The fixture hands the calculator small functions that read its fields, so a test
 * changes the grid setting or the zoom limits by assigning a field. The factor and the scale base
 * set the pixels per tick, and these together with the grid setting and the project's beats per
 * bar give the cell spacing, which snapping then uses. That spacing is stored, so a changed grid
 * setting counts only after a recalculation. The last tests cover the calculator for track rows,
 * which works in whole pixels.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <cmath>
#include <limits>
#include <vector>

#include "Component/Project/Project.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRTimelineScaleXAxisCalculator.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRTrackScaleYAxisCalculator.h"
#include "support/LogCapture.h"
#include "../Timeline/TimelineTestFixture.h"
#include "../HeldControl.h"

namespace {

using X = RIRTimelineScaleXAxisCalculator;

// A limit of -1 means there is none, which is also what the base class reports for both of its
// limits.
constexpr double kNoLimit = -1;
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Keeps the project's beats per bar at a known value for the spacing rule.
class ScaleCalcTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The project is a shared instance, so its value is kept here and put back in TearDown;
        // otherwise a test that sets 3 or 0 beats would change the spacing in later ones.
        m_savedBeatsPerBar = Project::instance()->beatsPerBar();
        Project::instance()->setBeatsPerBar(4);
    }
    void TearDown() override { Project::instance()->setBeatsPerBar(m_savedBeatsPerBar); }

    // The calculator reads these three through the functions given in makeCalc, so they may be
    // changed after it is built.
    int m_grid = X::kAutoStandardCells;
    double m_min = kNoLimit;
    double m_max = kNoLimit;

    // The functions capture the fixture, so a calculator must not be used after its test has
    // ended.
    X *makeCalc(double factor = 1.0)
    {
        return new X(
            &m_owner, 32, factor, [this] { return m_grid; }, [this] { return m_min; },
            [this] { return m_max; });
    }

private:
    QObject m_owner;
    int m_savedBeatsPerBar = 0;
};

struct FactorCase
{
    double min;
    double max;
    double input;
    double expected; // the factor afterwards (1 = refused)
    const char *warning; // nullptr when none
};

TEST_F(ScaleCalcTest, SetScaleFactorClampsFirstThenRefusesUnusableFactors)
{
    // Clamping comes before the check for usable values. With limits 0.5 and 4, an input of 0
    // becomes 0.5 and is accepted; without limits it stays 0 and is refused. NaN is not caught by
    // the clamp, so it is refused in both settings.
    const std::vector<FactorCase> cases = {
        {0.5, 4, 5, 4, nullptr},
        {0.5, 4, 0.1, 0.5, nullptr},
        {0.5, 4, 0, 0.5, nullptr}, // the clamp comes first
        {0.5, 4, -3, 0.5, nullptr},
        {0.5, 4, kInf, 4, nullptr},
        {0.5, 4, -kInf, 0.5, nullptr},
        {kNoLimit, kNoLimit, 0, 1, "called with 0, ignored."},
        {kNoLimit, kNoLimit, kNaN, 1, "called with nan, ignored."},
        {0.5, 4, kNaN, 1, "called with nan, ignored."},
        {kNoLimit, kNoLimit, kInf, 1, "called with inf, ignored."},
        {kNoLimit, kNoLimit, -kInf, 1, "called with -inf, ignored."},
        {kNoLimit, kNoLimit, -2, 1, "called with -2, ignored."},
        {kNoLimit, kNoLimit, 1e-6, 1e-6, nullptr},
    };
    for (const FactorCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "min " << c.min << " max " << c.max << " input " << c.input);
        m_min = c.min;
        m_max = c.max;
        X *calc = makeCalc();
        QSignalSpy about(calc, &X::scaleAboutToChange);
        QSignalSpy changed(calc, &X::scaleChanged);
        LogCapture log;
        calc->setScaleFactor(c.input);
        EXPECT_DOUBLE_EQ(calc->scaleFactor(), c.expected);
        // The calculator starts at factor 1, so an expected 1 stands for a refusal. This holds
        // only as long as no accepted case in the table ends at 1.
        const int emitted = c.expected == 1 ? 0 : 1;
        EXPECT_EQ(about.count(), emitted);
        EXPECT_EQ(changed.count(), emitted);
        if (c.warning) {
            // Stops here when nothing was logged, because first() needs a list that is not empty.
            ASSERT_EQ(log.count(QtWarningMsg), 1);
            EXPECT_TRUE(log.messages(QtWarningMsg).first().endsWith(c.warning))
                << log.messages(QtWarningMsg).first().toStdString();
        } else {
            EXPECT_EQ(log.count(QtWarningMsg), 0);
        }
        delete calc;
    }
}

TEST_F(ScaleCalcTest, SameFactorAgainEmitsNothing)
{
    m_min = 0.5;
    m_max = 4;
    X *calc = makeCalc();
    calc->setScaleFactor(5);
    // The spy is created after the first change, so it counts only the repeats. Both 4 and 6 end
    // at the stored 4, the latter after clamping.
    QSignalSpy changed(calc, &X::scaleChanged);
    calc->setScaleFactor(4);
    calc->setScaleFactor(6);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(calc->scaleFactor(), 4);
}

TEST_F(ScaleCalcTest, FactorInRangeIsStrict)
{
    m_min = 0.5;
    m_max = 4;
    X *calc = makeCalc();
    // The limits themselves are outside the range, so a factor that already sits at 4 or 0.5
    // counts as having reached its end.
    EXPECT_FALSE(calc->factorInRange(4));
    EXPECT_FALSE(calc->factorInRange(0.5));
    EXPECT_TRUE(calc->factorInRange(3.99));
    EXPECT_TRUE(calc->factorInRange(0.51));
    m_min = 0;
    // A maximum of -1 switches the upper check off, so even 1e9 is in range.
    m_max = -1;
    EXPECT_TRUE(calc->factorInRange(1e9));
    EXPECT_TRUE(calc->factorInRange(1e-9));
}

TEST_F(ScaleCalcTest, ScaleBaseIgnoresFuzzyEqualValues)
{
    X *calc = makeCalc();
    QSignalSpy about(calc, &X::scaleAboutToChange);
    QSignalSpy changed(calc, &X::scaleChanged);
    // The relative difference of 1e-14 is large enough for a double to hold, so this value is not
    // equal to 32 bit by bit; the setter must compare with a tolerance to ignore it.
    calc->setScaleBase(32 * (1 + 1e-14));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(calc->scaleBase(), 32);
    calc->setScaleBase(64);
    EXPECT_EQ(about.count(), 1);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(calc->scaleBase(), 64);
}

TEST_F(ScaleCalcTest, MapsTicksAndPixels)
{
    // At factor 1, 960 ticks take the scale base of 32 px, so at factor 2 they take 64 px.
    // Negative ticks map the same way: -480 gives -32.
    X *calc = makeCalc(2);
    EXPECT_DOUBLE_EQ(calc->getPaintXForTick(960), 64);
    EXPECT_DOUBLE_EQ(calc->getTickForPaintX(64), 960);
    EXPECT_DOUBLE_EQ(calc->getPaintXForTick(-480), -32);
    // The inverse question: 1920 ticks spread over 128 px are 64 px for each 960 ticks, which is
    // twice the base.
    EXPECT_DOUBLE_EQ(calc->calculateScaleFactorByTick(1920, 0, 128), 2);
    // A caller's own time base: 1000 ticks a second.
    EXPECT_DOUBLE_EQ(calc->getPaintXForTime([](double s) { return s * 1000; }, 0.96), 64);
    EXPECT_DOUBLE_EQ(calc->getTimeForPaintX([](double t) { return t / 1000; }, 64), 0.96);
}

using ScaleCalcTempoTest = timeline_test::TimelineFixture;

TEST_F(ScaleCalcTempoTest, SecondsGoThroughTheProjectTempoMap)
{
    QObject owner;
    X calc(&owner, 32, 1, [] { return 4; });
    // 120 bpm: a second is 960 ticks, 32 px at factor 1.
    EXPECT_DOUBLE_EQ(calc.getPaintXForTime(1.0), 32);
    EXPECT_DOUBLE_EQ(calc.getTimeForPaintX(64), 2.0);
    // Two seconds over 128 px make 64 px a second, twice the 32 px of factor 1.
    EXPECT_DOUBLE_EQ(calc.calculateScaleFactorByTime(2.0, 0.0, 128), 2);
    // At 60 bpm a second has only 480 ticks, so it shrinks to 16 px.
    Project::instance()->setTempoInfo(tempoInfos({{0, 60.0, false}}));
    // Announces the new tempo map before the next conversion is checked.
    emit TimelineGlobalState::instance()->tempoChanged();
    EXPECT_DOUBLE_EQ(calc.getPaintXForTime(1.0), 16);
}

// Spacing (ticks) at factors 0.25 .. 64, scale base 32, 4 beats per bar.
TEST_F(ScaleCalcTest, CellSpacingFollowsZoomAndGridSetting)
{
    // Worked example for the standard grid at 0.25: a minimum cell of 40 px covers 4800 ticks, or
    // 10 beats of 480. That is cut to 8 beats, two whole bars, and the spacing is 8 * 240 = 1920.
    // A fixed cell count limits only the fine end: 3 stops at 240 / 3 = 80 and 4 at 240 / 4 = 60.
    const std::vector<double> factors = {0.25, 0.5, 1, 2, 4, 8, 16, 32, 64};
    const std::vector<int> standard = {1920, 960, 480, 240, 240, 120, 60, 30, 15};
    const struct
    {
        int grid;
        std::vector<int> spacing;
    } cases[] = {
        {X::kAutoStandardCells, standard},
        {X::kAutoTightCells, {960, 480, 240, 240, 120, 60, 30, 15, 15}},
        {X::kAutoLooseCells, {4800, 1920, 960, 480, 240, 240, 120, 60, 30}},
        {1, {1920, 960, 480, 240, 240, 240, 240, 240, 240}},
        {3, {1920, 960, 480, 240, 240, 80, 80, 80, 80}},
        {4, {1920, 960, 480, 240, 240, 120, 60, 60, 60}},
        {16, standard},
        {X::kNoQuantizeCells, standard},
    };
    for (const auto &c : cases) {
        m_grid = c.grid;
        X *calc = makeCalc();
        for (size_t i = 0; i < factors.size(); ++i) {
            // One calculator goes through all the factors, so this also checks that a factor
            // change renews the spacing without a call to recalcCellSpacing.
            calc->setScaleFactor(factors[i]);
            EXPECT_EQ(calc->cellSpacing(), c.spacing[i])
                << "grid " << c.grid << " factor " << factors[i];
        }
        delete calc;
    }
}

TEST_F(ScaleCalcTest, WideCellsSpanWholeBarsOfTheProject)
{
    // Set before the calculator is built, because the constructor already computes a spacing.
    Project::instance()->setBeatsPerBar(3);
    X *calc = makeCalc(0.25); // 10 beats per minimum cell -> 9 beats, three bars
    EXPECT_EQ(calc->cellSpacing(), 9 * 240);
    EXPECT_EQ(X::getBarTickCount(), 1440);

    // A project without a bar length yet keeps the even beat count instead of dividing by 0.
    Project::instance()->setBeatsPerBar(0);
    // The new bar length reaches the stored spacing through this call.
    calc->recalcCellSpacing();
    EXPECT_EQ(calc->cellSpacing(), 10 * 240);
}

TEST_F(ScaleCalcTest, AbsurdZoomFactorsStillGiveASpacing)
{
    // So small a factor puts an enormous number of beats into one cell; only a positive result is
    // required. At the other end the spacing stops at 15 ticks.
    X *calc = makeCalc(1e-300);
    EXPECT_GT(calc->cellSpacing(), 0);
    calc->setScaleFactor(1e300);
    EXPECT_EQ(calc->cellSpacing(), 15);
}

TEST_F(ScaleCalcTest, SpacingIsRecomputedOnlyWhenAsked)
{
    m_grid = 1;
    X *calc = makeCalc(8);
    ASSERT_EQ(calc->cellSpacing(), 240);
    QSignalSpy spacing(calc, &X::cellSpacingChanged);

    // Neither a new value from the grid function nor a new function touches the stored 240 until
    // recalcCellSpacing is called.
    m_grid = 4;
    EXPECT_EQ(calc->cellSpacing(), 240);
    calc->setUserCellsFunc([] { return 3; });
    EXPECT_EQ(calc->cellSpacing(), 240);
    EXPECT_EQ(spacing.count(), 0);

    calc->recalcCellSpacing();
    EXPECT_EQ(calc->cellSpacing(), 80);
    EXPECT_EQ(spacing.count(), 1);
    // Recomputing or setting the value already stored sends no signal.
    calc->recalcCellSpacing();
    calc->setCellSpacing(80);
    EXPECT_EQ(spacing.count(), 1);
    // A spacing set directly is taken as it is, even if it is no step of the grid.
    calc->setCellSpacing(7);
    EXPECT_EQ(spacing.count(), 2);
}

TEST_F(ScaleCalcTest, ViewCellSpaceByGridSetting)
{
    const std::pair<int, int> cases[] = {{X::kAutoTightCells, 20}, {X::kAutoStandardCells, 40},
        {X::kAutoLooseCells, 80}, {X::kNoQuantizeCells, 40}, {1, 40}, {16, 40}};
    X *calc = makeCalc();
    for (const auto &[grid, px] : cases) {
        m_grid = grid;
        // Unlike the spacing, this width follows the grid setting at once, so one calculator
        // serves all the cases. Fixed counts share the standard 40 px.
        EXPECT_EQ(calc->viewCellSpace(), px) << "grid " << grid;
    }
}

TEST_F(ScaleCalcTest, SnapsTicksInEachDirection)
{
    X *calc = makeCalc();
    // Fixes the spacing so that the cases do not depend on the zoom. Then -130 lies between -240
    // and -120: Floor goes down to -240, while Ceil and Trunc go to -120. NaN has no defined
    // conversion to int and must come out as 0.
    calc->setCellSpacing(120);
    const struct
    {
        double tick;
        CellMode mode;
        int expected;
    } cases[] = {
        {130, CellMode::Floor, 120},
        {130, CellMode::Ceil, 240},
        {130, CellMode::Round, 120},
        {130, CellMode::Trunc, 120},
        {180, CellMode::Round, 240}, // half away from zero
        {-130, CellMode::Floor, -240},
        {-130, CellMode::Ceil, -120},
        {-130, CellMode::Round, -120},
        {-130, CellMode::Trunc, -120},
        {-180, CellMode::Round, -240}, // half away from zero
        {240, CellMode::Ceil, 240},
        {kNaN, CellMode::Floor, 0},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(calc->getCelledTickForTick(c.tick, c.mode), c.expected)
            << c.tick << " mode " << static_cast<int>(c.mode);
    }
}

TEST_F(ScaleCalcTest, NoQuantizationTruncatesTowardZero)
{
    m_grid = X::kNoQuantizeCells;
    X *calc = makeCalc();
    calc->setCellSpacing(120);
    EXPECT_EQ(calc->getCelledTickForTick(130.7, CellMode::Floor), 130);
    // The mode is ignored without quantization: a real floor would give -131.
    EXPECT_EQ(calc->getCelledTickForTick(-130.7, CellMode::Floor), -130);
    EXPECT_FALSE(calc->shouldConsiderCell());
    EXPECT_EQ(calc->getCellConsideredTickForTick(130, CellMode::Floor), 130);
}

TEST_F(ScaleCalcTest, ControlOrTheSwitchBypassSnapping)
{
    X *calc = makeCalc();
    calc->setCellSpacing(120);
    // A Control key left held by an earlier test would make the checks below fail for the wrong
    // reason.
    ASSERT_FALSE(QGuiApplication::keyboardModifiers() & Qt::ControlModifier);
    EXPECT_TRUE(calc->shouldConsiderCell());
    EXPECT_EQ(calc->getCellConsideredTickForTick(130, CellMode::Floor), 120);
    EXPECT_EQ(calc->getCellConsideredTickForTick(-130, CellMode::Floor), -240);
    // x 131 at factor 1 is tick 3930.
    EXPECT_EQ(calc->getCellConsideredTickForPaintX(131, CellMode::Floor), 3840);

    {
        // Control counts as held until the end of this block; the assertion after it checks the
        // release.
        HeldControl control;
        ASSERT_TRUE(QGuiApplication::keyboardModifiers() & Qt::ControlModifier);
        EXPECT_FALSE(calc->shouldConsiderCell());
        EXPECT_EQ(calc->getCellConsideredTickForTick(130, CellMode::Floor), 130);
        EXPECT_EQ(calc->getCellConsideredTickForTick(-130.9, CellMode::Floor), -130);
        EXPECT_EQ(calc->getCellConsideredTickForPaintX(131, CellMode::Floor), 3930);
        // Plain snapping ignores the key.
        EXPECT_EQ(calc->getCelledTickForTick(130, CellMode::Floor), 120);
    }
    ASSERT_FALSE(QGuiApplication::keyboardModifiers() & Qt::ControlModifier);

    // The switch has the same effect as the key, here with no key held.
    calc->setEnableConsiderCell(false);
    EXPECT_FALSE(calc->enableConsiderCell());
    EXPECT_EQ(calc->getCellConsideredTickForTick(130, CellMode::Floor), 130);
    calc->setEnableConsiderCell(true);
    EXPECT_EQ(calc->getCellConsideredTickForTick(130, CellMode::Floor), 120);
}

TEST_F(ScaleCalcTest, BaseClassHasNoLimits)
{
    RIRScaleAxisCalculator calc(10, 1);
    EXPECT_EQ(calc.maxScaleFactor(), -1);
    EXPECT_EQ(calc.minScaleFactor(), -1);
    // With both limits at -1 there is no clamping, so this large factor is stored unchanged.
    calc.setScaleFactor(1e6);
    EXPECT_EQ(calc.scaleFactor(), 1e6);
}

using ScaleCalcDeathTest = ScaleCalcTest;

TEST_F(ScaleCalcDeathTest, ProgrammingErrorsStop)
{
    // In this style GoogleTest runs the test binary anew for each death check instead of only
    // forking, which matters in a process that may have several threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(X(nullptr, 32, 1), "A_UNREACHABLE was reached");
    X *calc = makeCalc();
    // The value 4 is none of the four modes used in the snapping test, so it must end the process
    // and not return some tick.
    EXPECT_DEATH(calc->getCelledTickForTick(130, static_cast<CellMode>(4)), "A_UNREACHABLE was reached");
}

TEST(TrackScaleYAxisCalculatorTest, RowsAreWholePixels)
{
    // A row is 88 * 1.5 = 132 px high, so row 1 covers 132 to 263 and row 2 starts at 264.
    RIRTrackScaleYAxisCalculator calc(nullptr, 1.5);
    EXPECT_EQ(calc.scaleBase(), 88);
    EXPECT_EQ(calc.trackHeight(), 132);
    EXPECT_EQ(calc.getTrackIndexForPaintY(263), 1);
    EXPECT_EQ(calc.getTrackIndexForPaintY(264), 2);
    EXPECT_EQ(calc.getPaintYForTrackIndex(2), 264);
    calc.setScaleFactor(1.004); // 88.35 px rows truncate to 88
    EXPECT_EQ(calc.trackHeight(), 88);
}

TEST(TrackScaleYAxisCalculatorTest, RowsBelowOnePixelCountAsOne)
{
    // 88 * 0.005 is 0.44, which truncates to a height of 0. The conversions then count with 1 px
    // per row, which avoids a division by zero.
    RIRTrackScaleYAxisCalculator calc(nullptr, 0.005);
    EXPECT_EQ(calc.trackHeight(), 0);
    EXPECT_EQ(calc.getTrackIndexForPaintY(5.5), 5);
    EXPECT_EQ(calc.getPaintYForTrackIndex(5), 5);
}

} // namespace
