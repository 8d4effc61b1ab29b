/*
 * Checks the tick values a note record derives from its stored fields, and the values of the
 * default vibrato.
 */
#include <gtest/gtest.h>

#include "Component/Project/SingNoteInfo.h"

namespace {

TEST(SingNoteInfoTest, DerivedTicks)
{
    // The note starts at 100. The start position is the earlier of consonant and breath: a breath
    // of 40 begins at 60, after the consonants at 50, so 50 wins; a breath of 80 begins at 20 and
    // wins.
    const struct
    {
        QList<int> head;
        int brLen;
        int headCLen, cPos, brPos, startPos;
    } cases[] = {
        {{30, 20}, 40, 50, 50, 60, 50},
        {{30, 20}, 80, 50, 50, 20, 20},
        {{}, 0, 0, 100, 100, 100},
        {{}, 25, 0, 100, 75, 75},
    };
    for (const auto &c : cases) {
        const SingNoteInfo note(100, 480, 60, "la", Syllable(), LanguageNS::Language::CHN, c.head,
            {10, 5}, nullptr, c.brLen);
        EXPECT_EQ(note.headCLen(), c.headCLen);
        EXPECT_EQ(note.cPos(), c.cPos);
        EXPECT_EQ(note.brPos(), c.brPos);
        EXPECT_EQ(note.startPos(), c.startPos);
        EXPECT_EQ(note.tailCLen(), 15);
        // Tail consonants lie inside the note: 100 + 480, without the 15.
        EXPECT_EQ(note.endPos(), 580);
    }
}

TEST(SingNoteInfoTest, DefaultVibratoValues)
{
    const auto vibrato = VibratoInfo::DefaultVibrato();
    ASSERT_NE(vibrato, nullptr);
    EXPECT_EQ(vibrato->startPos, 0);
    EXPECT_FLOAT_EQ(vibrato->frequency, 6.0f);
    EXPECT_FLOAT_EQ(vibrato->amplitude, 1.0f);
    EXPECT_FLOAT_EQ(vibrato->phase, 0.0f);
    EXPECT_FLOAT_EQ(vibrato->attackRatio, 0.2f);
    EXPECT_FLOAT_EQ(vibrato->attackLevel, 0.8f);
    EXPECT_FLOAT_EQ(vibrato->releaseRatio, 0.1f);
    EXPECT_FLOAT_EQ(vibrato->releaseLevel, 1.0f);
    // Each call makes a new object, so changing one note's vibrato leaves others alone.
    EXPECT_NE(VibratoInfo::DefaultVibrato(), vibrato);
}

} // namespace
