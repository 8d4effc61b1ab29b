/*
 * Checks how curves, segments and records are written into a SingPattern by reading them back.
 * Drawn curves are given as points in global seconds and should touch just the ticks under the
 * line, so those tests compare the stored ticks with the line itself, under both tempo maps. The
 * remaining tests use a constant tempo, where times and ticks convert by a fixed 960 per second
 * and expected values can be worked out by hand. They cover the edges: data outside the pattern,
 * cleared flags, zero envelopes and degenerate segments.
 */
#include <gtest/gtest.h>

#include <QPointF>

#include "Base/Utils/Math/MathUtils.h"
#include "SingPatternTestSupport.h"

using namespace SingPatternTestSupport;

namespace {

// Pattern at tick 480 with two touching notes, so the origin pitch bends at their join.
constexpr int PatternPos = 480;

// The pitches 60 and 64 differ, so the origin pitch is not constant and an error in adding or
// removing it would show.
std::shared_ptr<SingPattern> twoNotePattern()
{
    return makePattern(PatternPos, 1920, {noteInfo(0, 960, 60), noteInfo(960, 960, 64)});
}

// A polyline through half-tick times (ticks 99.5, 700.5, 1300.5), so exactly the ticks
// 100 to 1300 lie under it whatever the rounding of the times.
QList<QPointF> polyline(float y0, float y1, float y2)
{
    // The middle point lies between ticks 700 and 701, so no tick sits on the corner of the line.
    return {QPointF(timeOf(PatternPos + 99.5), y0), QPointF(timeOf(PatternPos + 700.5), y1),
        QPointF(timeOf(PatternPos + 1300.5), y2)};
}

// The drawn line at the time of pattern tick i.
double drawnAt(const QList<QPointF> &points, float t)
{
    // Picks the first leg up to and including the middle point, the second after it. There is no
    // range check: a time outside the points would be read off an extended leg.
    const int k = t <= points[1].x() ? 0 : 1;
    return MathUtils::LineValue(points[k], points[k + 1], t);
}

// Both ends are included, so 101 to 1299 gives 1199 times. They are global, as the pattern's
// readers expect.
QList<float> tickTimes(int first, int last)
{
    QList<float> times;
    for (int i = first; i <= last; ++i)
        times.append(timeOf(PatternPos + i));
    return times;
}

class SingPatternDrawTest : public TempoMapTest
{
};

// The drawn pitch is absolute but is stored as an offset from the origin pitch. Reading it back
// needs the same origin pitch at the same times, which is why getOriginPitch is asked first.
TEST_P(SingPatternDrawTest, DrawnUserPitchReadsBackAtEachTick)
{
    const auto pattern = twoNotePattern();
    const QList<QPointF> points = polyline(62.0f, 65.0f, 61.0f);
    pattern->setUserPitch(points);

    // The record starts at tick 0, so the index into its mask is the tick itself.
    const MetaRealParamInfo stored = pattern->getUserPitchDelta(0, 1500);
    for (int i = 0; i <= 1500; ++i)
        ASSERT_EQ(stored.mask()[i], i >= 100 && i <= 1300) << "tick " << i;

    // A time narrowed to float may land a hair outside its tick, where the masked reader
    // also asks the unset neighbour: the first and last drawn ticks are left out here.
    const QList<float> times = tickTimes(101, 1299);
    const QList<float> read = pattern->getUserPitch(times, pattern->getOriginPitch(times));
    // Stops here on a wrong size, because the loop indexes read by the size of times.
    ASSERT_EQ(read.size(), times.size());
    for (int k = 0; k < times.size(); ++k)
        ASSERT_NEAR(read[k], drawnAt(points, times[k]), 1e-4) << "tick " << 101 + k;
}

TEST_P(SingPatternDrawTest, DrawnRealEnergyReadsBackThroughTheEnvelope)
{
    const auto pattern = twoNotePattern();
    // An envelope from 0.5 up to 2.5, so the upper part is clamped to 2 on both sides.
    QList<float> envelope;
    // Runs to 1920 inclusive, one value for each tick of the pattern. At tick 960 the envelope is
    // 0.5 + 2 * 0.5 = 1.5.
    for (int i = 0; i <= 1920; ++i)
        envelope.append(0.5f + 2.0f * float(i) / 1920.0f);
    pattern->setEnergy(plainRecord(0, envelope));
    const QList<QPointF> points = polyline(0.2f, 0.9f, 0.4f);
    // The envelope has to be in place first: the write divides the drawn value by it and the read
    // multiplies by it again. Where the envelope is 1.5, a drawn 0.6 is stored as 0.4 and read as
    // 0.6.
    pattern->setRealEnergy(points);

    const QList<float> times = tickTimes(101, 1299);
    const QList<float> read = pattern->getRealEnergy(times);
    for (int k = 0; k < times.size(); ++k)
        ASSERT_NEAR(read[k], drawnAt(points, times[k]), 1e-4) << "tick " << 101 + k;
}

TEST_P(SingPatternDrawTest, DrawnEnvelopeReadsBackAndLeavesTheRest)
{
    const auto pattern = twoNotePattern();
    const QList<QPointF> points = polyline(0.5f, 1.8f, 1.2f);
    pattern->setEnergy(points);

    // An envelope has no flags that could turn a read at the edge into NaN, so the first and last
    // drawn ticks are checked here too.
    const QList<float> times = tickTimes(100, 1300);
    const QList<float> read = pattern->getEnergy(times);
    for (int k = 0; k < times.size(); ++k)
        ASSERT_NEAR(read[k], drawnAt(points, times[k]), 1e-4) << "tick " << 100 + k;
    const QList<float> around = pattern->getEnergy(0, 1920).data();
    // The neighbours just outside the drawn ticks must keep the growth value 1, which shows that
    // the line is not extended past its ends.
    EXPECT_EQ(around[99], 1.0f);
    EXPECT_EQ(around[1301], 1.0f);
}

// The suite has its own instantiation, as googletest instantiates by suite and not by shared base
// class.
INSTANTIATE_TEST_SUITE_P(TempoMaps, SingPatternDrawTest,
    ::testing::Values(TempoMap::Constant120, TempoMap::Ramp), tempoMapName);

// Fixes the tempo at 120 BPM, so the tests can write times as plain seconds: 1.25 s is tick 1200.
class SingPatternWriteTest : public ::testing::Test
{
protected:
    ScopedTempoMap m_map {TempoMap::Constant120};
};

// The record covers ticks -3 to 1. The first three values are dropped, 4 lands on tick 0 and 5 on
// tick 1, where the value is stored although its flag is false. Tick 2 is untouched.
TEST_F(SingPatternWriteTest, RecordValuesBeforeTickZeroAreDropped)
{
    const auto pattern = makePattern(0, 100);
    pattern->setUserPitchDelta(
        maskedRecord(-3, {1.0f, 2.0f, 3.0f, 4.0f, 5.0f}, {true, true, true, true, false}));

    const MetaRealParamInfo read = pattern->getUserPitchDelta(0, 2);
    EXPECT_EQ(read.data(), QList<float>({4.0f, 5.0f, 0.0f}));
    EXPECT_EQ(read.mask(), QList<bool>({true, false, false}));
    // Dropping values at the front must not change the length, which stays at 100 ticks plus the
    // one at the end.
    EXPECT_EQ(pattern->paramLength(), 101);
}

// Ten values from tick 98 end at tick 107, so the length grows from 101 to 108. The layers that
// were not written must grow with it, taking their growth values and unset flags on ticks 101 to
// 107, or they would no longer cover the same ticks.
TEST_F(SingPatternWriteTest, RecordPastTheEndGrowsEveryLayer)
{
    const auto pattern = makePattern(0, 100);
    pattern->setEnergy(plainRecord(98, QList<float>(10, 2.0f)));

    EXPECT_EQ(pattern->paramLength(), 108);
    EXPECT_EQ(pattern->defaultParamLength(), 108);
    EXPECT_EQ(pattern->getEnergy(98, 107).data(), QList<float>(10, 2.0f));
    EXPECT_EQ(pattern->getTension(101, 107).data(), QList<float>(7, 1.0f));
    EXPECT_EQ(pattern->getGender(101, 107).data(), QList<float>(7, 0.0f));
    EXPECT_EQ(pattern->getUserPitchDelta(101, 107).mask(), QList<bool>(7, false));
    EXPECT_EQ(pattern->getRealFalsetto(101, 107).mask(), QList<bool>(7, false));
    // Tick 105 exists only because of the growth. The pattern starts at 0, so the global tick is
    // also the pattern's own.
    const QList<float> late {timeOf(105)};
    EXPECT_FLOAT_EQ(pattern->getDefaultTension(late)[0], SingPattern::DefaultTensionValue);
    EXPECT_FLOAT_EQ(pattern->getDefaultBreathiness(late)[0], 1.0f);
    EXPECT_FLOAT_EQ(pattern->getDefaultEnergy(late)[0], 0.0f);
}

// The second record covers ticks 11 to 13 and replaces values and flags alike: 7 and 9 are stored
// but become unset. Ticks 10 and 14 lie outside it and keep 1 with its flag.
TEST_F(SingPatternWriteTest, FalseFlagsInARecordClearThePatternsFlags)
{
    const auto pattern = makePattern(0, 100);
    pattern->setUserPitchDelta(filledRecord(10, 5, 1.0f));
    pattern->setUserPitchDelta(maskedRecord(11, {7.0f, 8.0f, 9.0f}, {false, true, false}));

    const MetaRealParamInfo read = pattern->getUserPitchDelta(10, 14);
    EXPECT_EQ(read.data(), QList<float>({1.0f, 7.0f, 8.0f, 9.0f, 1.0f}));
    EXPECT_EQ(read.mask(), QList<bool>({true, false, true, false, true}));
}

// The starts run from 0 to 10 and the values all differ, so a member written to the wrong layer or
// at another member's start gives a visible mismatch.
TEST_F(SingPatternWriteTest, SetParamsWritesEveryMemberAtItsStartOrAtTheIndex)
{
    // Every member starts somewhere else and carries values of its own.
    const auto masked = [](int start, float base) { return filledRecord(start, 3, base); };
    const auto plain
        = [](int start, float base) { return plainRecord(start, QList<float>(3, base)); };
    const MetaParameters params(masked(0, 0.5f), plain(1, 1.1f), plain(2, 1.2f), plain(3, 1.3f),
        plain(4, 1.4f), plain(5, 0.6f), masked(6, 0.7f), masked(7, 0.8f), masked(8, 0.9f),
        masked(9, 0.3f), masked(10, 1.0f));

    // With an index, the members are written at tick 40 whatever their own starts; without one,
    // each goes to its own start.
    const auto atIndex = makePattern(0, 100);
    atIndex->setParams(params, 40);
    const auto atStarts = makePattern(0, 100);
    atStarts->setParams(params);

    struct Row
    {
        const char *layer;
        // Returns the three ticks from the given start, so one row can check both patterns.
        std::function<QList<float>(const SingPattern &, int)> read;
        // Must match the start given to this member when params was built.
        int ownStart;
        float value;
    };
    const QList<Row> rows {
        {"pitchDelta",
            [](const SingPattern &p, int s) { return p.getUserPitchDelta(s, s + 2).data(); }, 0,
            0.5f},
        {"energy", [](const SingPattern &p, int s) { return p.getEnergy(s, s + 2).data(); }, 1,
            1.1f},
        {"falsetto", [](const SingPattern &p, int s) { return p.getFalsetto(s, s + 2).data(); }, 4,
            1.4f},
        {"gender", [](const SingPattern &p, int s) { return p.getGender(s, s + 2).data(); }, 5,
            0.6f},
        {"realEnergy", [](const SingPattern &p, int s) { return p.getRealEnergy(s, s + 2).data(); },
            6, 0.7f},
        {"realFalsetto",
            [](const SingPattern &p, int s) { return p.getRealFalsetto(s, s + 2).data(); }, 9,
            0.3f},
        {"vuv", [](const SingPattern &p, int s) { return p.getVUV(s, s + 2).data(); }, 10, 1.0f},
    };
    for (const Row &row : rows) {
        EXPECT_EQ(row.read(*atIndex, 40), QList<float>(3, row.value)) << row.layer;
        EXPECT_EQ(row.read(*atStarts, row.ownStart), QList<float>(3, row.value)) << row.layer;
    }
    // Here only the flags are checked, as proof that the layer was written at the index.
    EXPECT_EQ(atIndex->getRealTension(40, 42).mask(), QList<bool>(3, true));
    // 10 is the start vuv carries itself. It must be ignored when an index is given, so these
    // ticks stay unset.
    EXPECT_EQ(atIndex->getVUV(10, 12).mask(), QList<bool>(3, false));
}

// A value is stored as the drawn one divided by the clamped envelope, which is impossible where
// that envelope is 0. There 0 is stored instead, with the flag still set, so the tick counts as
// drawn.
TEST_F(SingPatternWriteTest, RealValueOverAZeroEnvelopeIsStoredAsZero)
{
    const auto pattern = makePattern(0, 1920);
    // The envelope is 0 up to tick 959 and 5 from tick 960 on, so one drawn line crosses both
    // cases.
    QList<float> envelope(1921, 0.0f);
    for (int i = 960; i <= 1920; ++i)
        envelope[i] = 5.0f;
    pattern->setEnergy(plainRecord(0, envelope));
    pattern->setRealEnergy({QPointF(timeOf(100.5), 0.8), QPointF(timeOf(1800.5), 0.8)});

    const MetaRealParamInfo stored = pattern->getRealEnergy(0, 1920);
    EXPECT_EQ(stored.data()[500], 0.0f);
    EXPECT_TRUE(stored.mask()[500]);
    // 5 is clamped to 2 before it divides.
    EXPECT_FLOAT_EQ(stored.data()[1500], 0.4f);
    // Reading multiplies by the same clamped 2, so 0.4 comes back as the drawn 0.8.
    EXPECT_NEAR(pattern->getRealEnergy(QList<float> {timeOf(1500)})[0], 0.8f, 1e-6);
}

TEST_F(SingPatternWriteTest, ZeroPitchInASynthesisCurveWritesNothingAcrossIt)
{
    const auto pattern = makePattern(0, 1920, {noteInfo(0, 1920, 60)});
    // 1.0 s is tick 960, 1.4 s tick 1344; the piece ends at 1.5625 s, tick 1500.
    pattern->setDefaultPitch(
        {QPointF(1.0, 60), QPointF(1.2, 0), QPointF(1.4, 62), QPointF(1.6, 64)}, 0.875f, 1.5625f);

    // Starts at 900, before the first point at tick 960, so the part of the piece that no leg
    // covers is checked as well.
    QList<int> ticks;
    for (int i = 900; i <= 1500; ++i)
        ticks.append(i);
    const QList<float> pitch = pattern->getDefaultPitch(ticks, QList<float>(ticks.size(), 60.0f));
    for (int k = 0; k < ticks.size(); ++k) {
        const int tick = ticks[k];
        // Inside the written leg the value follows the line: tick 1440 is 1.5 s, so 62 + 0.1 / 0.2
        // * 2 = 63. Tick 1500 is expected to be unset, as the end of the piece is exclusive.
        if (tick > 1344 && tick < 1500) {
            ASSERT_NEAR(pitch[k], 62.0 + (tick / 960.0 - 1.4) / 0.2 * 2.0, 1e-4) << tick;
        } else if (tick != 1344) {
            // Tick 1344 is left unchecked: 1.4 s is not exact in binary, so rounding decides
            // whether that tick falls inside the leg.
            ASSERT_TRUE(isNaN(pitch[k])) << tick;
        }
    }
}

TEST_F(SingPatternWriteTest, SegmentEdgeCasesOnAPlainLayer)
{
    // Pattern tick i lies at 1.0 s + i / 960 s.
    const auto pattern = makePattern(960, 480);
    const auto at = [](double patternTick) { return timeOf(960 + patternTick); };

    // Three writes that must change nothing: a single point makes no segment, 10.2 to 10.8
    // contains no whole tick, and the last segment runs backwards in time.
    pattern->setGender(QList<QPointF> {QPointF(at(50), 3.0)});
    pattern->setGender(QPointF(at(10.2), 3.0), QPointF(at(10.8), 3.0));
    pattern->setGender(QPointF(at(80.5), 3.0), QPointF(at(70.5), 3.0));
    EXPECT_EQ(pattern->getGender(0, 480).data(), QList<float>(481, 0.0f));

    // Two points at one time: the later value stands.
    pattern->setGender(QPointF(1.25, 1.0), QPointF(1.25, 3.0));
    EXPECT_EQ(pattern->getGender(239, 241).data(), QList<float>({0.0f, 3.0f, 0.0f}));

    // An end between ticks -1 and 0 truncates to 0: index 0 takes the extended line.
    const QPointF p1(0.5, 1.0);
    const QPointF p2(at(-0.5), 2.0);
    pattern->setGender(p1, p2);
    const QList<float> start = pattern->getGender(0, 1).data();
    // Index 0 lies at 1.0 s, about half a tick after p2, so the line is read slightly beyond its
    // end and gives a little more than 2.
    EXPECT_NEAR(start[0], MathUtils::LineValue(p1, p2, 1.0f), 1e-5);
    EXPECT_GT(start[0], 2.0f);
    EXPECT_EQ(start[1], 0.0f);
}

// The first span covers ticks 11 to 20 with 0, the second 16 to 30 with 1. They overlap on 16 to
// 20, where the later write wins, so 0 remains only on 11 to 15.
TEST_F(SingPatternWriteTest, VoicingSpanSetsOneOrZeroWithTheFlag)
{
    const auto pattern = makePattern(0, 100);
    pattern->setVUV(timeOf(10.5), timeOf(20.5), false);
    pattern->setVUV(timeOf(15.5), timeOf(30.5), true);

    const MetaRealParamInfo read = pattern->getVUV(0, 40);
    for (int i = 0; i <= 40; ++i) {
        EXPECT_EQ(read.mask()[i], i >= 11 && i <= 30) << i;
        // Values are compared only where the flag is set, as the test makes no demand on unset
        // ticks.
        if (read.mask()[i]) {
            EXPECT_EQ(read.data()[i], i <= 15 ? 0.0f : 1.0f) << i;
        }
    }
}

} // namespace
