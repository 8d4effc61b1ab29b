#include <gtest/gtest.h>

#include "Component/Project/TempoDetectData.h"
#include "support/LogCapture.h"

namespace {

// Beat times from a start and a list of (count, interval) runs.
BeatAnalyseData beats(const QList<QPair<int, double>> &runs, double offset = 0.0)
{
    BeatAnalyseData data;
    double t = 0.0;
    data.beatTimes.append(t);
    for (const auto &run : runs) {
        for (int i = 0; i < run.first; ++i) {
            t += run.second;
            data.beatTimes.append(t);
        }
    }
    data.offset = offset;
    data.length = t;
    return data;
}

struct Expected
{
    QList<QPair<double, double>> multi; // (seconds, bpm)
    QList<int> ticks;
    double single;
};

TEST(TempoDetectDataTest, DerivesTemposFromBeats)
{
    const struct
    {
        const char *name;
        BeatAnalyseData data;
        Expected expected;
    } cases[] = {
        {"three beats", beats({{2, 0.5}}), {{{0.0, 120.0}}, {0}, 120.0}},
        {"offset", beats({{4, 0.5}}, 1.0), {{{1.0, 120.0}}, {0}, 120.0}},
        {"two tempos", beats({{8, 0.5}, {8, 0.4}}),
            {{{0.0, 120.0}, {4.0, 150.0}}, {0, 3840}, 120.0}},
        {"below the threshold", beats({{7, 0.8}, {6, 60.0 / 76.0}}),
            {{{0.0, 12.0 / ((7 * 0.8 + 5 * 60.0 / 76.0) / 60.0)}}, {0},
                12.0 / ((7 * 0.8 + 5 * 60.0 / 76.0) / 60.0)}},
        {"short lead kept", beats({{1, 0.3}, {4, 0.5}}),
            {{{0.0, 200.0}, {0.3, 120.0}}, {0, 480}, 120.0}},
        {"blip dropped", beats({{4, 0.5}, {1, 0.3}, {4, 0.5}}), {{{0.0, 120.0}}, {0}, 120.0}},
        {"octave down", beats({{10, 60.0 / 70.0}, {8, 60.0 / 140.0}}),
            {{{0.0, 70.0}, {10 * 60.0 / 70.0, 140.0}}, {0, 4800}, 70.0}},
        {"slow octave", beats({{6, 3.0}, {3, 0.5}}),
            {{{0.0, 20.0}, {18.0, 120.0}}, {0, 2880}, 80.0}},
    };
    for (const auto &c : cases) {
        const TempoDetectData data(c.data);
        const QList<TempoInfoS> &multi = data.calculatedMultiTempos();
        ASSERT_EQ(multi.size(), c.expected.multi.size()) << c.name;
        for (qsizetype i = 0; i < multi.size(); ++i) {
            EXPECT_NEAR(multi[i].pos, c.expected.multi[i].first, 1e-9) << c.name;
            EXPECT_NEAR(multi[i].bpm, c.expected.multi[i].second, 1e-9) << c.name;
        }
        const auto ticks = data.calculatedTickMultiTempos(0);
        ASSERT_EQ(ticks.size(), c.expected.ticks.size()) << c.name;
        for (qsizetype i = 0; i < ticks.size(); ++i) {
            EXPECT_EQ(ticks[i]->pos, c.expected.ticks[i]) << c.name;
            EXPECT_DOUBLE_EQ(ticks[i]->bpm, multi[i].bpm) << c.name;
            EXPECT_FALSE(ticks[i]->isLerp);
        }
        EXPECT_NEAR(data.calculatedSingleTempo(), c.expected.single, 1e-9) << c.name;
    }
}

TEST(TempoDetectDataTest, TickTemposTakeAnOffset)
{
    const TempoDetectData data(beats({{4, 0.5}}, 1.0));
    const auto ticks = data.calculatedTickMultiTempos(3840);
    ASSERT_EQ(ticks.size(), 1);
    EXPECT_EQ(ticks[0]->pos, 3840);
    EXPECT_DOUBLE_EQ(ticks[0]->bpm, 120.0);
}

TEST(TempoDetectDataTest, TooFewBeatsDeriveNothing)
{
    for (const QList<double> &times : {QList<double>(), QList<double>({1.0})}) {
        BeatAnalyseData raw;
        raw.beatTimes = times;
        const TempoDetectData data(raw);
        EXPECT_TRUE(data.calculatedMultiTempos().isEmpty());
        EXPECT_TRUE(data.calculatedTickMultiTempos(0).isEmpty());
        EXPECT_EQ(data.calculatedSingleTempo(), 0.0);
    }
    // One interval: its own tempo.
    const TempoDetectData two(beats({{1, 0.5}}));
    ASSERT_EQ(two.calculatedMultiTempos().size(), 1);
    EXPECT_DOUBLE_EQ(two.calculatedMultiTempos()[0].bpm, 120.0);
    EXPECT_DOUBLE_EQ(two.calculatedSingleTempo(), 120.0);
}

TEST(TempoDetectDataTest, ClearAndEquality)
{
    TempoDetectData data(beats({{8, 0.5}, {8, 0.4}}));
    TempoDetectData copy = data;
    EXPECT_EQ(copy.calculatedMultiTempos().size(), 2);
    EXPECT_EQ(copy, data);

    data.clear();
    EXPECT_TRUE(data.isEmpty());
    EXPECT_TRUE(data.calculatedMultiTempos().isEmpty());
    EXPECT_TRUE(data.calculatedTickMultiTempos(0).isEmpty());
    EXPECT_EQ(data.calculatedSingleTempo(), 0.0);
    EXPECT_NE(copy, data);

    BeatAnalyseData shifted = copy.rawData();
    shifted.offset = 5.0;
    EXPECT_EQ(TempoDetectData(shifted), copy);
    data.setRawData(shifted);
    EXPECT_NEAR(data.calculatedMultiTempos()[1].pos, 9.0, 1e-12);
}

TEST(TempoDetectDataTest, UnsortedBeatsAreReported)
{
    BeatAnalyseData raw;
    raw.beatTimes = {0.0, 0.5, 1.0, 1.5, -1.0, -0.6, -0.2, 0.2, 0.6};
    LogCapture log;
    const TempoDetectData data(raw);
    EXPECT_TRUE(log.contains("not sorted by pos"));
    EXPECT_TRUE(log.contains("length > 0"));
}

} // namespace
