/*
 * Checks the pitch curve that SingPatternInfo derives from its notes: flat on each note, with a
 * sine-shaped step between neighbours. Note positions are ticks from the pattern start while
 * frames are in seconds, so getOriginPitch takes a callback that turns an absolute tick into
 * seconds.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Component/Project/SingPatternInfo.h"

namespace {

std::shared_ptr<SingNoteInfo> note(int pos, int dur, int pitch)
{
    auto record = std::make_shared<SingNoteInfo>();
    record->pos = pos;
    record->dur = dur;
    record->pitch = pitch;
    return record;
}

// At 120 bpm two quarter notes of 480 ticks pass in a second.
double at120(double tick)
{
    return tick / 960.0;
}

TEST(OriginPitchTest, NeighbourHelpers)
{
    SingPatternInfo pattern(0, 2000);
    pattern.notes = {note(0, 480, 60), note(600, 200, 64), note(800, 400, 67)};
    // The first note ends at 480 and the next starts at 600, so the boundary is their middle, 540.
    // Past the last note the end of the pattern takes over.
    EXPECT_FLOAT_EQ(pattern.noteMwithNext(0), 540.0f);
    EXPECT_FLOAT_EQ(pattern.noteMwithNext(1), 800.0f);
    EXPECT_FLOAT_EQ(pattern.noteMwithNext(2), 2000.0f);
    EXPECT_FLOAT_EQ(pattern.noteMwithNext(-1), 0.0f);
    EXPECT_FLOAT_EQ(pattern.pitchMwithLast(0), 60.0f);
    EXPECT_FLOAT_EQ(pattern.pitchMwithLast(1), 62.0f);
    EXPECT_FLOAT_EQ(pattern.pitchMwithNext(1), 65.5f);
    EXPECT_FLOAT_EQ(pattern.pitchMwithNext(2), 67.0f);

    const SingPatternInfo empty(0, 700);
    EXPECT_FLOAT_EQ(empty.noteMwithNext(-1), 700.0f);
}

TEST(OriginPitchTest, StepsWithHalfSineTransitions)
{
    SingPatternInfo pattern(0, 960);
    pattern.notes = {note(0, 480, 60), note(480, 480, 62)};
    QList<float> frames;
    for (int i = 0; i < 100; ++i)
        frames.append(static_cast<float>(i) * 0.01f);
    // The boundary at tick 480 is 0.5 s, and the step takes 0.06 s on either side. The sine runs
    // from -1 at 0.44 s to 1 at 0.56 s, so the pitch rises from 60 through 61 to 62.
    const QList<float> pitch = pattern.getOriginPitch(frames, at120);
    ASSERT_EQ(pitch.size(), frames.size());
    for (int i = 0; i < 100; ++i) {
        const float t = frames[i];
        if (t < 0.44f)
            EXPECT_FLOAT_EQ(pitch[i], 60.0f) << t;
        else if (t >= 0.56f + 1e-6f)
            EXPECT_FLOAT_EQ(pitch[i], 62.0f) << t;
        else
            EXPECT_NEAR(pitch[i], 60.0 + (std::sin((t - 0.5) * M_PI / 0.12) + 1.0), 1e-4) << t;
    }
    EXPECT_NEAR(pitch[50], 61.0f, 1e-5);
    EXPECT_TRUE(pitch[47] < pitch[48] && pitch[48] < pitch[50] && pitch[50] < pitch[53]);
}

TEST(OriginPitchTest, PatternStartShiftsTheBoundaries)
{
    SingPatternInfo pattern(960, 960);
    pattern.notes = {note(0, 480, 60), note(480, 480, 72)};
    // The pattern starts at 1 s, which moves the boundary to 1.5 s, where the pitch is halfway
    // between 60 and 72.
    const QList<float> pitch = pattern.getOriginPitch({1.3f, 1.5f, 1.7f}, at120);
    EXPECT_EQ(pitch, QList<float>({60.0f, 66.0f, 72.0f}));
}

TEST(OriginPitchTest, EmptyCases)
{
    SingPatternInfo pattern(0, 960);
    EXPECT_EQ(pattern.getOriginPitch({0.1f, 0.2f}, at120), QList<float>({0.0f, 0.0f}));
    pattern.notes = {note(0, 480, 60)};
    EXPECT_TRUE(pattern.getOriginPitch({}, at120).isEmpty());
    // A frame far behind the last note keeps that note's pitch.
    EXPECT_EQ(pattern.getOriginPitch({0.0f, 5.0f}, at120), QList<float>({60.0f, 60.0f}));
}

} // namespace
