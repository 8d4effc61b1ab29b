/*
 * Checks how a tempo map converts ticks to seconds and back, and how it keeps its points sorted,
 * positive in tempo and anchored at tick 0. Records built by tempo() go into the map's
 * constructor, and the tests then read back positions, start times, tempos and records. The
 * expected times rest on one coefficient: 120 BPM is 960 ticks a second, or 8 ticks a second for
 * each BPM. A LogCapture has to exist before the call whose message it should see.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Component/Project/TempoManager.h"
#include "support/LogCapture.h"

namespace {

std::shared_ptr<TempoInfo> tempo(int pos, double bpm, bool isLerp = false)
{
    return std::make_shared<TempoInfo>(pos, bpm, isLerp);
}

QList<int> positions(const TempoManager &map)
{
    QList<int> result;
    for (const auto &point : map.tempos())
        result.append(point->pos());
    return result;
}

TEST(TempoManagerTest, ConstantTempoConvertsBothWays)
{
    const TempoManager map({tempo(0, 120.0)});
    // One beat is 480 ticks, so two beats a second make 960 ticks. Ticks below 0 run on with the
    // first tempo, and fractional ticks are not rounded.
    EXPECT_DOUBLE_EQ(map.pos2Time(480), 0.5);
    EXPECT_DOUBLE_EQ(map.time2Pos(1.0), 960.0);
    EXPECT_DOUBLE_EQ(map.pos2Time(-480), -0.5);
    EXPECT_DOUBLE_EQ(map.time2Pos(-0.5), -480.0);
    EXPECT_DOUBLE_EQ(map.pos2Time(240.5), 240.5 / 960.0);
    EXPECT_DOUBLE_EQ(map.bpmAtPos(100000), 120.0);
    EXPECT_DOUBLE_EQ(map.getTempo(0)->coefficient(), 960.0);
}

TEST(TempoManagerTest, RampedTempoFollowsTheClosedForms)
{
    const TempoManager map({tempo(0, 120.0, true), tempo(1920, 240.0)});
    // The speed grows linearly with the tick, from 960 to 1920 ticks a second, so at tick p it is
    // 960 + p / 2. Integrating 1 / speed gives 2 * ln(1 + p / 1920) seconds: 2 * ln(1.5) at tick
    // 960 and 2 * ln(2) at the end.
    const double rampEnd = 2.0 * std::log(2.0);
    EXPECT_NEAR(map.getTempo(1)->time(), rampEnd, 1e-12);

    const struct
    {
        double tick;
        double seconds;
    } cases[] = {
        {0.0, 0.0},
        {960.0, 2.0 * std::log(1.5)},
        {1440.0, 2.0 * std::log(1.75)},
        {1920.0, rampEnd},
        {2880.0, rampEnd + 0.5},
    };
    for (const auto &c : cases) {
        EXPECT_NEAR(map.pos2Time(c.tick), c.seconds, 1e-12) << c.tick;
        EXPECT_NEAR(map.time2Pos(c.seconds), c.tick, 1e-9) << c.tick;
    }
    EXPECT_NEAR(map.pos2Time(960), 0.8109302, 1e-7);
    EXPECT_NEAR(map.pos2Time(2880), 1.8862944, 1e-7);
    EXPECT_DOUBLE_EQ(map.bpmAtPos(960), 180.0);
    EXPECT_DOUBLE_EQ(map.bpmAtPos(1920), 240.0);
}

TEST(TempoManagerTest, RampBetweenEqualTemposIsConstant)
{
    // Equal ends make the coefficient difference zero, and the logarithmic form would divide by
    // it, so such a ramp needs the constant formula. Tick 1500 lies past the last point.
    const TempoManager ramp({tempo(0, 100.0, true), tempo(960, 100.0)});
    const TempoManager flat({tempo(0, 100.0), tempo(960, 100.0)});
    for (double tick : {0.0, 300.0, 960.0, 1500.0}) {
        EXPECT_DOUBLE_EQ(ramp.pos2Time(tick), flat.pos2Time(tick)) << tick;
        EXPECT_DOUBLE_EQ(ramp.time2Pos(flat.pos2Time(tick)), tick) << tick;
    }
}

TEST(TempoManagerTest, RampFlagOnTheLastPointChangesNoConversionButWarns)
{
    const TempoManager map({tempo(0, 120.0), tempo(960, 60.0, true)});
    // The first 960 ticks take 1 s. After that 60 BPM gives 480 ticks a second, so tick 1440 comes
    // 1 s later, and 1.5 s is 960 + 240.
    EXPECT_DOUBLE_EQ(map.pos2Time(1440), 1.0 + 1.0);
    EXPECT_DOUBLE_EQ(map.time2Pos(1.5), 1200.0);

    LogCapture log;
    EXPECT_DOUBLE_EQ(map.bpmAtPos(500), 120.0);
    // The capture accumulates messages, so the absence check has to come before the query at tick
    // 2000, which lies beyond the flagged point.
    EXPECT_FALSE(log.contains("Find a tempo lerp begin whose end is missing."));
    EXPECT_DOUBLE_EQ(map.bpmAtPos(2000), 60.0);
    EXPECT_TRUE(log.contains("Find a tempo lerp begin whose end is missing."));
}

TEST(TempoManagerTest, RecordsAreSortedBeforeTheyAreAdded)
{
    // Each row holds records in input order and the points expected from them, with positions and
    // bpms as parallel lists.
    const struct
    {
        QList<std::shared_ptr<TempoInfo>> records;
        QList<int> positions;
        QList<double> bpms;
    } cases[] = {
        {{tempo(0, 120), tempo(960, 60), tempo(480, 240)}, {0, 480, 960}, {120, 240, 60}},
        // Of two records at one tick the later wins.
        {{tempo(0, 120), tempo(480, 90), tempo(480, 150)}, {0, 480}, {120, 150}},
        // Unsorted records keep every tempo.
        {{tempo(960, 60), tempo(0, 120), tempo(480, 240)}, {0, 480, 960}, {120, 240, 60}},
        // The first point always lies at tick 0.
        {{tempo(240, 100)}, {0}, {100}},
        {{tempo(240, 100), tempo(960, 50)}, {0, 960}, {100, 50}},
        {{}, {}, {}},
    };
    for (const auto &c : cases) {
        const TempoManager map(c.records);
        EXPECT_EQ(positions(map), c.positions);
        QList<double> bpms;
        for (const auto &point : map.tempos())
            bpms.append(point->bpm());
        EXPECT_EQ(bpms, c.bpms);
    }

    const TempoManager map({tempo(960, 60), tempo(0, 120), tempo(480, 240)});
    // Start times follow the sorted order: 480 ticks at 960 a second, then 480 at 1920.
    EXPECT_DOUBLE_EQ(map.getTempo(1)->time(), 0.5);
    EXPECT_DOUBLE_EQ(map.getTempo(2)->time(), 0.5 + 480.0 / 1920.0);
}

TEST(TempoManagerTest, TemposThatAreNotPositiveAreRefused)
{
    // A tempo of zero, below zero or NaN would make the conversions divide by zero, run backwards
    // or yield NaN, so those records are dropped and the others kept.
    TempoManager map({tempo(0, 120), tempo(960, 0), tempo(1920, -30), tempo(2880, NAN)});
    EXPECT_EQ(positions(map), QList<int>({0}));

    EXPECT_EQ(map.addTempo(tempo(480, 0.0)), -1);
    EXPECT_EQ(map.addTempo(tempo(480, std::numeric_limits<double>::infinity())), -1);
    EXPECT_EQ(map.tempoCount(), 1);
    EXPECT_FALSE(map.setBpm(0, -1.0));
    EXPECT_DOUBLE_EQ(map.getBpm(0), 120.0);
    EXPECT_FALSE(map.getTempo(0)->setBpm(0.0));
    EXPECT_DOUBLE_EQ(map.getTempo(0)->coefficient(), 960.0);

    // A refused first record leaves the next one as the first point.
    const TempoManager second({tempo(0, -5), tempo(480, 90)});
    EXPECT_EQ(positions(second), QList<int>({0}));
    EXPECT_DOUBLE_EQ(second.getBpm(0), 90.0);
}

TEST(TempoManagerTest, AddingAtTickZeroReplacesTheFirstPoint)
{
    TempoManager map({tempo(0, 120), tempo(960, 60), tempo(1920, 240)});
    // Building the point here allows a pointer comparison: the map keeps the very object it is
    // given.
    auto replacement = std::make_shared<TempoManager::Tempo>(tempo(0, 60));
    EXPECT_EQ(map.addTempo(replacement), 0);
    EXPECT_EQ(map.getTempo(0), replacement);
    EXPECT_EQ(map.tempoCount(), 3);
    EXPECT_DOUBLE_EQ(map.getTempo(0)->time(), 0.0);
    // At 60 BPM 960 ticks take 2 s, and the second segment has the same tempo, hence 4 s at tick
    // 1920.
    EXPECT_DOUBLE_EQ(map.getTempo(1)->time(), 2.0);
    EXPECT_DOUBLE_EQ(map.getTempo(2)->time(), 4.0);

    // The result is the index the new point took. It splits a segment, so tick 1920 now starts at
    // 2 + 480 / 480 + 480 / 960 = 3.5 s.
    EXPECT_EQ(map.addTempo(tempo(1440, 120)), 2);
    EXPECT_DOUBLE_EQ(map.getTempo(3)->time(), 3.5);
    EXPECT_EQ(map.addTempo(tempo(3000, 120)), 4);
}

TEST(TempoManagerTest, IndexLookUps)
{
    const TempoManager map({tempo(0, 120), tempo(480, 60), tempo(960, 90)});
    // An exact look-up gives -1 between points, while orBefore falls back to the point in force.
    // Tick -5 has none before it and still yields the first point.
    const struct
    {
        int pos;
        bool orBefore;
        int expected;
    } atCases[] = {
        {-5, true, 0},
        {-5, false, -1},
        {0, false, 0},
        {481, false, -1},
        {481, true, 1},
        {480, false, 1},
        {5000, true, 2},
    };
    for (const auto &c : atCases)
        EXPECT_EQ(map.tempoIndexAtPos(c.pos, c.orBefore), c.expected) << c.pos;

    EXPECT_EQ(map.tempoIndexAfterPos(-1), 0);
    EXPECT_EQ(map.tempoIndexAfterPos(0), 1);
    EXPECT_EQ(map.tempoIndexAfterPos(479), 1);
    // Past the last point the result equals the point count, which is not a valid index.
    EXPECT_EQ(map.tempoIndexAfterPos(960), 3);
    EXPECT_TRUE(map.hasKeyTempoAtPos(480));
    EXPECT_FALSE(map.hasKeyTempoAtPos(481));
    EXPECT_FALSE(map.hasKeyTempoAtPos(-1));
    EXPECT_EQ(map.getTempo(3), nullptr);
    EXPECT_EQ(map.getTempo(-1), nullptr);
    EXPECT_EQ(map.getTempoIndex(map.getTempo(2)), 2);
    // Points are found by identity, so an equal but separate object is not on the map.
    EXPECT_EQ(map.getTempoIndex(std::make_shared<TempoManager::Tempo>(tempo(480, 60))), -1);

    const TempoManager empty;
    EXPECT_EQ(empty.tempoIndexAtPos(0, true), -1);
    EXPECT_FALSE(empty.hasKeyTempoAtPos(0));
    EXPECT_EQ(empty.tempoIndexAfterPos(0), 0);
}

TEST(TempoManagerTest, ChangesRecomputeTheStartTimesAfterThem)
{
    TempoManager map({tempo(0, 120), tempo(960, 60), tempo(1920, 120)});
    EXPECT_DOUBLE_EQ(map.getTempo(2)->time(), 1.0 + 2.0);

    const auto removed = map.deleteTempo(1);
    ASSERT_NE(removed, nullptr);
    EXPECT_EQ(removed->pos(), 960);
    EXPECT_DOUBLE_EQ(map.getTempo(1)->time(), 1920.0 / 960.0);

    EXPECT_TRUE(map.setBpm(0, 240.0));
    EXPECT_DOUBLE_EQ(map.getTempo(1)->time(), 1920.0 / 1920.0);

    EXPECT_TRUE(map.setLerp(map.getTempo(0), true));
    // A falling ramp uses length / (c1 - c0) * ln(c1 / c0). Both factors are negative here, giving
    // about 1.386 s.
    EXPECT_NEAR(map.getTempo(1)->time(), 1920.0 / (960.0 - 1920.0) * std::log(0.5), 1e-12);
    EXPECT_DOUBLE_EQ(map.bpmAtPos(960), 180.0);

    EXPECT_EQ(map.deleteTempo(std::make_shared<TempoManager::Tempo>(tempo(0, 60))), nullptr);
    EXPECT_EQ(map.deleteTempo(7), nullptr);
    EXPECT_EQ(map.tempoCount(), 2);
}

TEST(TempoManagerTest, CopiesShareTheirPointsAndRecordsDoNot)
{
    TempoManager map({tempo(0, 120), tempo(960, 60)});
    TempoManager copy = map;
    // Copying a map copies pointers to the points, so an edit through one map shows in the other.
    // Going through records, as below, makes fresh points.
    copy.getTempo(1)->setBpm(30.0);
    EXPECT_DOUBLE_EQ(map.getBpm(1), 30.0);

    TempoManager independent(map.tempoInfo());
    independent.setBpm(1, 90.0);
    EXPECT_DOUBLE_EQ(map.getBpm(1), 30.0);

    const auto records = map.tempoInfo();
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records.at(1)->pos, 960);
    EXPECT_DOUBLE_EQ(records.at(1)->bpm, 30.0);
    EXPECT_FALSE(records.at(1)->isLerp);
}

TEST(TempoManagerTest, RecordsRoundTripThroughTheMap)
{
    const QList<std::shared_ptr<TempoInfo>> records {
        tempo(0, 120.0, true), tempo(960, 93.5), tempo(4000, 200.25, true), tempo(5000, 60)};
    const QList<std::shared_ptr<TempoInfo>> back = TempoManager(records).tempoInfo();
    ASSERT_EQ(back.size(), records.size());
    for (qsizetype i = 0; i < records.size(); ++i) {
        EXPECT_NE(back[i], records[i]);
        EXPECT_EQ(back[i]->pos, records[i]->pos);
        EXPECT_EQ(back[i]->bpm, records[i]->bpm);
        EXPECT_EQ(back[i]->isLerp, records[i]->isLerp);
    }
    // A null record is skipped and leaves the map empty.
    EXPECT_EQ(TempoManager(QList<std::shared_ptr<TempoInfo>> {nullptr}).tempoCount(), 0);
}

TEST(TempoManagerTest, NanAndEmptyMapsAreLogged)
{
    LogCapture log;
    const TempoManager map({tempo(0, 120)});
    map.pos2Time(NAN);
    EXPECT_TRUE(log.contains("!isnan(pos)"));
    map.time2Pos(NAN);
    EXPECT_TRUE(log.contains("!isnan(time)"));

    const TempoManager empty;
    EXPECT_TRUE(std::isfinite(empty.pos2Time(480)));
    EXPECT_TRUE(log.contains("pos2Time: pos="));
    EXPECT_TRUE(std::isfinite(empty.time2Pos(1.0)));
    EXPECT_TRUE(log.contains("time2Pos: time:"));

    // Drops the messages of the empty map above, so the match below can only come from the cleared
    // map.
    log.clear();
    TempoManager cleared({tempo(0, 120), tempo(480, 90.5, true)});
    const auto first = cleared.tempos();
    cleared.clearTempos();
    cleared.pos2Time(1);
    EXPECT_TRUE(log.contains("tempoCount() 0"));
    EXPECT_EQ(first.size(), 2);
}

} // namespace
