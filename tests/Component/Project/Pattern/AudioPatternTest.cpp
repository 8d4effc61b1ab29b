/*
 * Builds AudioPattern objects from AudioPatternInfo records and checks their load flags, the round
 * trip through info(), the default name and the overlap of analysed beats with the clip. The
 * fixture puts one tempo of 120 bpm into the shared Project, so the tick positions in the records
 * convert at 960 ticks per second. The analysis helper supplies beat data whose range in seconds
 * runs from offset to offset + length.
 */
#include <gtest/gtest.h>

#include "Component/Project/Pattern/AudioPattern.h"
#include "Component/Project/Project.h"

namespace {

BeatAnalyseData analysis(double offset, double length)
{
    BeatAnalyseData data;
    // Beats 0.5 s apart mean 60 / 0.5 = 120 bpm, the value RecordRoundTrip expects from
    // calculatedSingleTempo().
    data.beatTimes = {0.0, 0.5, 1.0, 1.5};
    data.offset = offset;
    data.length = length;
    data.scales = {{0.0, 1.0, "C"}};
    return data;
}

class AudioPatternTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Project::instance() outlives a single test, so the map is set again before each one.
        Project::instance()->setTempoInfo({std::make_shared<TempoInfo>(0, 120.0, false)});
    }
};

TEST_F(AudioPatternTest, LoadStates)
{
    AudioPattern pattern(std::make_shared<AudioPatternInfo>("a.wav", 0, 480, 0.0f));
    EXPECT_FALSE(pattern.loaded());
    EXPECT_FALSE(pattern.loadSuccess());
    EXPECT_FALSE(pattern.loadFailed());
    // Failure needs a finished load without success, so the fresh pattern above reports neither
    // outcome.
    pattern.setLoadStatus(true, false);
    EXPECT_TRUE(pattern.loaded());
    EXPECT_FALSE(pattern.loadSuccess());
    EXPECT_TRUE(pattern.loadFailed());
    pattern.setLoadStatus(true, true);
    EXPECT_TRUE(pattern.loadSuccess());
    EXPECT_FALSE(pattern.loadFailed());
}

TEST_F(AudioPatternTest, RecordRoundTrip)
{
    const auto record = std::make_shared<AudioPatternInfo>(
        "Take", 960, 1920, 100, 800, false, "/a/b/take.vocal.wav", -6.5f, analysis(1.0, 2.0));
    const AudioPattern pattern(record);
    EXPECT_DOUBLE_EQ(pattern.tempoAnalyseData().calculatedSingleTempo(), 120.0);
    const auto info = std::dynamic_pointer_cast<AudioPatternInfo>(pattern.info());
    ASSERT_NE(info, nullptr);
    // info() has to build a new record; handing back the one passed in would make the field checks
    // below meaningless.
    EXPECT_NE(info, record);
    EXPECT_EQ(info->name, "Take");
    EXPECT_EQ(info->pos, 960);
    EXPECT_EQ(info->dur, 1920);
    EXPECT_EQ(info->clipPos, 100);
    EXPECT_EQ(info->clipDur, 800);
    EXPECT_FALSE(info->enabled);
    EXPECT_EQ(info->path, "/a/b/take.vocal.wav");
    EXPECT_FLOAT_EQ(info->gain, -6.5f);
    EXPECT_EQ(info->analysedBeat, record->analysedBeat);
    EXPECT_DOUBLE_EQ(info->analysedBeat.offset, 1.0);
    EXPECT_DOUBLE_EQ(info->analysedBeat.length, 2.0);
}

TEST_F(AudioPatternTest, DefaultNameIsTheFileBaseName)
{
    const struct
    {
        QString path;
        QString name;
    } cases[] = {
        {"/a/b/vocal.wav", "vocal"},
        {"/a/b/take.vocal.wav", "take.vocal"},
        {"/a/b/noext", "noext"},
    };
    for (const auto &c : cases) {
        AudioPattern pattern(std::make_shared<AudioPatternInfo>(c.path, 0, 480, 0.0f));
        EXPECT_EQ(pattern.defaultName(), c.name);
        EXPECT_EQ(pattern.name(), c.name);
    }
}

TEST_F(AudioPatternTest, TempoDataInClipRange)
{
    // Analysed range 2 s .. 12 s; at 120 bpm one second is 960 ticks.
    const struct
    {
        int clipPos;
        int clipDur;
        bool expected;
    } cases[] = {
        {12 * 960, 8 * 960, true}, // 12 s .. 20 s: the ends touch
        {12 * 960 + 480, 960, false}, // from 12.5 s on
        {0, 1824, false}, // ends at 1.9 s
        {0, 1920, true}, // ends at 2.0 s
        {3 * 960, 960, true}, // inside
    };
    for (const auto &c : cases) {
        // The pattern starts at tick 960, yet clip and analysis are compared relative to the
        // pattern: adding that second would move the 1.9 s end to 2.9 s and turn the third row
        // true.
        AudioPattern pattern(std::make_shared<AudioPatternInfo>(
            "", 960, 30 * 960, c.clipPos, c.clipDur, true, "a.wav", 0.0f, analysis(2.0, 10.0)));
        EXPECT_EQ(pattern.isTempoDetectDataInClipRange(), c.expected)
            << c.clipPos << " " << c.clipDur;
    }
    AudioPattern empty(std::make_shared<AudioPatternInfo>("a.wav", 0, 30 * 960, 0.0f));
    EXPECT_FALSE(empty.isTempoDetectDataInClipRange());
    empty.setTempoDetectData(TempoDetectData(analysis(0.0, 100.0)));
    EXPECT_TRUE(empty.isTempoDetectDataInClipRange());
}

} // namespace
