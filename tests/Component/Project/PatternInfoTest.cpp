/*
 * Checks the defaults that the short constructors and constructEmpty give pattern records, and how
 * copies of a record relate to each other.
 */
#include <gtest/gtest.h>

#include "Component/Project/AudioPatternInfo.h"
#include "Component/Project/SingPatternInfo.h"

namespace {

TEST(PatternInfoTest, ShortConstructorsOpenTheWholeClip)
{
    const SingPatternInfo sing(960, 1920);
    EXPECT_EQ(sing.name, "");
    EXPECT_EQ(sing.pos, 960);
    EXPECT_EQ(sing.dur, 1920);
    // The clip starts at 0 and lasts as long as the pattern, so nothing is trimmed.
    EXPECT_EQ(sing.clipPos, 0);
    EXPECT_EQ(sing.clipDur, 1920);
    EXPECT_TRUE(sing.enabled);
    EXPECT_TRUE(sing.notes.isEmpty());
    EXPECT_TRUE(sing.parameters.gender.isEmpty());

    const AudioPatternInfo audio("/a/take.wav", 0, 480, 0.5f);
    EXPECT_EQ(audio.path, "/a/take.wav");
    EXPECT_EQ(audio.clipPos, 0);
    EXPECT_EQ(audio.clipDur, 480);
    EXPECT_TRUE(audio.enabled);
    EXPECT_FLOAT_EQ(audio.gain, 0.5f);
    EXPECT_TRUE(audio.analysedBeat.isEmpty());
}

TEST(PatternInfoTest, EmptyRecordsAreFresh)
{
    const auto a = SingPatternInfo::constructEmpty();
    const auto b = SingPatternInfo::constructEmpty();
    ASSERT_NE(a, nullptr);
    // Compares the pointers: each call must return its own record, or a change to one empty
    // pattern would appear in another.
    EXPECT_NE(a, b);
    EXPECT_TRUE(a->enabled);
    EXPECT_EQ(a->dur, 0);
    EXPECT_NE(AudioPatternInfo::constructEmpty(), nullptr);
}

TEST(PatternInfoTest, CopiesShareTheirNotes)
{
    SingPatternInfo original(0, 480);
    original.notes.append(std::make_shared<SingNoteInfo>());
    SingPatternInfo copy = original;
    // The copied list holds the same shared pointers, so moving a note through the copy moves it
    // in the original; independent notes need to be cloned one by one.
    copy.notes[0]->pos = 240;
    EXPECT_EQ(original.notes[0]->pos, 240);
}

} // namespace
