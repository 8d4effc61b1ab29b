/*
 * Checks how NoteGroupWithParam carries parameter curves along when a note group changes. cut()
 * turns a group into tick boundaries, storeParams() copies the curves between neighbouring
 * boundaries, and apply() cuts the changed group again and stretches each stored part onto its new
 * range. The order is therefore fixed: construct from the old group, store, change the group,
 * apply. Neither storeParams() nor apply() is given the pattern; they reach its curves through the
 * group, and the tests then read the result from the pattern.
 */
#include <gtest/gtest.h>

#include "Component/Project/Pattern/NoteGroupWithParam.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/SingNoteGroup.h"
#include "SingPatternTestSupport.h"

namespace {

using SingPatternTestSupport::ScopedTempoMap;
using SingPatternTestSupport::TempoMap;

// Lengths are in ticks. Head consonants lie before pos, tail consonants inside the end of the
// note, and brLen is measured back from pos, not from the first consonant.
std::shared_ptr<SingNoteInfo> noteInfo(int pos, int dur, const QList<int> &heads,
    const QList<int> &tails, int brLen, const QString &lyric = QStringLiteral("la"))
{
    return std::make_shared<SingNoteInfo>(
        pos, dur, 60, lyric, Syllable(), LanguageNS::Language::ENG, heads, tails, nullptr, brLen);
}

std::shared_ptr<SingPattern> patternOf(const QList<std::shared_ptr<SingNoteInfo>> &notes)
{
    return std::make_shared<SingPattern>(std::make_shared<SingPatternInfo>(
        QStringLiteral("p"), 0, 1920, 0, 1920, true, notes, ParametersInfo()));
}

QList<float> energyAt(const SingPattern &pattern, int from, int to)
{
    return pattern.getEnergy(from, to).data();
}

class NoteGroupWithParamTest : public ::testing::Test
{
protected:
    ScopedTempoMap tempo {TempoMap::Constant120};
};

TEST_F(NoteGroupWithParamTest, CutWithoutHeadConsonants)
{
    const auto pattern = patternOf({noteInfo(480, 480, {}, {20}, 30)});
    const SingNoteGroup group = SingNoteGroup::getNoteGroups(pattern).first();

    // Breath start, group start, the tail consonant, the tail end.
    EXPECT_EQ(NoteGroupWithParam::cut(0, group, 1920), QList<int>({450, 480, 940, 960}));
    const NoteGroupWithParam carried(0, group, 1920);
    EXPECT_EQ(carried.positions(), QList<int>({450, 480, 940, 960}));
    // The vowel runs from the group start to the tail consonant: 940 - 480 = 460.
    EXPECT_EQ(carried.vowelParamLength(), 460);
    // A left bound inside the breath cuts it.
    EXPECT_EQ(NoteGroupWithParam::cut(470, group, 1920).first(), 470);
}

TEST_F(NoteGroupWithParamTest, StoresOneBundlePerPartOverItsClosedRange)
{
    // The heads stack backwards from 480, giving 460 and 450; the breath starts at 480 - 50 = 430
    // and the tail at 960 - 20 = 940.
    const auto pattern = patternOf({noteInfo(480, 480, {10, 20}, {20}, 50)});
    const SingNoteGroup group = SingNoteGroup::getNoteGroups(pattern).first();
    NoteGroupWithParam carried(0, group, 1920);
    ASSERT_EQ(carried.positions(), QList<int>({430, 450, 460, 480, 940, 960}));
    EXPECT_EQ(carried.vowelParamLength(), 460);

    carried.storeParams(group);
    // Six boundaries enclose five parts. Both ends belong to a part, so 430..450 holds 21 values
    // and neighbours share their boundary tick.
    ASSERT_EQ(carried.params().size(), 5);
    EXPECT_EQ(carried.params()[0].start(), 430);
    EXPECT_EQ(carried.params()[0].energy.data().size(), 21);
    EXPECT_EQ(carried.params()[4].start(), 940);
    EXPECT_EQ(carried.params()[4].vuv.mask().size(), 21);
    // Each call appends.
    carried.storeParams(group);
    EXPECT_EQ(carried.params().size(), 10);
}

// A head consonant stored over 11 indices and applied over 21: ends kept, linear between;
// the breath part, empty before the change, is skipped.
TEST_F(NoteGroupWithParamTest, StretchesAPartOntoItsNewBoundaries)
{
    const auto pattern = patternOf({noteInfo(100, 400, {10}, {}, 0)});
    QList<float> ramp;
    for (int j = 0; j <= 10; ++j)
        ramp.append(float(j * j));
    pattern->setEnergy(MetaParamInfo(DataParamInfo(90, ramp)));
    pattern->setUserPitchDelta(MetaRealParamInfo(DataParamInfo(90, ramp), QList<bool>(11, true)));

    SingNoteGroup group = SingNoteGroup::getNoteGroups(pattern).first();
    NoteGroupWithParam carried(0, group, 1920);
    // With a breath length of 0 the breath boundary coincides with the consonant start at 90,
    // which makes the first part empty.
    ASSERT_EQ(carried.positions(), QList<int>({90, 90, 100, 500}));
    carried.storeParams(group);

    // The consonant grows from 10 to 20 ticks, so its start moves from 90 to 80 while its end
    // stays at 100.
    group.setHeadConsonants({20});
    ASSERT_EQ(NoteGroupWithParam::cut(0, group, 1920), QList<int>({80, 80, 100, 500}));
    carried.apply(0, group, 1920);

    const QList<float> energy = energyAt(*pattern, 80, 100);
    const MetaRealParamInfo pitch = pattern->getUserPitchDelta(80, 100);
    ASSERT_EQ(energy.size(), 21);
    for (int i = 0; i <= 20; ++i) {
        // Even indices hit a stored value, odd ones the mean of two neighbours: i = 3 gives (1 +
        // 4) / 2 = 2.5.
        const float expected = i % 2 == 0 ? ramp[i / 2] : (ramp[i / 2] + ramp[i / 2 + 1]) / 2;
        EXPECT_FLOAT_EQ(energy[i], expected) << i;
        EXPECT_FLOAT_EQ(pitch.data()[i], expected) << i;
        EXPECT_TRUE(pitch.mask()[i]) << i;
    }
    // Before the parts nothing was written.
    EXPECT_FLOAT_EQ(energyAt(*pattern, 79, 79).first(), 1.0f);
    EXPECT_FALSE(pattern->getUserPitchDelta(79, 79).mask().first());
}

// A left bound past the first head consonant leaves an empty first part, which apply
// skips even where the new first part is not empty.
TEST_F(NoteGroupWithParamTest, EmptyFirstPartIsSkipped)
{
    const auto pattern = patternOf({noteInfo(480, 400, {10, 20}, {}, 50)});
    pattern->setEnergy(MetaParamInfo(DataParamInfo(400, QList<float>(700, 5.0f))));
    SingNoteGroup group = SingNoteGroup::getNoteGroups(pattern).first();
    // The breath would start at 430. The bound 455 pushes it later, but not past the first
    // consonant at 450, so both boundaries become 450.
    NoteGroupWithParam carried(455, group, 1920);
    ASSERT_EQ(carried.positions(), QList<int>({450, 450, 460, 480, 880}));
    carried.storeParams(group);

    // Repainting with 2 after storing 5 shows which ticks apply() writes.
    pattern->setEnergy(MetaParamInfo(DataParamInfo(400, QList<float>(700, 2.0f))));
    // The move by 100 ticks shifts the boundaries with it, and the left bound 0 now leaves a
    // breath part of 530..550.
    group.notes().first()->setPos(580);
    ASSERT_EQ(NoteGroupWithParam::cut(0, group, 1920), QList<int>({530, 550, 560, 580, 980}));
    carried.apply(0, group, 1920);

    // Tick 550 is left out here because it also begins the next part, which is written.
    EXPECT_EQ(energyAt(*pattern, 530, 549), QList<float>(20, 2.0f));
    EXPECT_EQ(energyAt(*pattern, 550, 600), QList<float>(51, 5.0f));
}

TEST_F(NoteGroupWithParamTest, ChangedConsonantCountWritesNothing)
{
    const auto pattern = patternOf({noteInfo(480, 400, {10}, {}, 0)});
    pattern->setEnergy(MetaParamInfo(DataParamInfo(400, QList<float>(200, 5.0f))));
    SingNoteGroup group = SingNoteGroup::getNoteGroups(pattern).first();
    NoteGroupWithParam carried(0, group, 1920);
    carried.storeParams(group);

    pattern->setEnergy(MetaParamInfo(DataParamInfo(400, QList<float>(200, 2.0f))));
    // A second head consonant makes four parts out of three, so stored and new parts no longer
    // pair up and apply() leaves the curves alone.
    group.setHeadConsonants({10, 10});
    carried.apply(0, group, 1920);
    EXPECT_EQ(energyAt(*pattern, 400, 599), QList<float>(200, 2.0f));
}

TEST_F(NoteGroupWithParamTest, VowelLengthsPerGroup)
{
    // The second group starts one tick after the first and pulls its consonants into the
    // first group's start: the first group's tail begins before its start.
    const auto pattern = patternOf({noteInfo(100, 100, {}, {10}, 0),
        noteInfo(101, 100, {30}, {}, 0), noteInfo(480, 240, {}, {40}, 0)});
    const QList<SingNoteGroup> groups = SingNoteGroup::getNoteGroups(pattern);
    ASSERT_EQ(groups.size(), 3);
    ASSERT_LE(groups[0].effectiveTailConsonantBegin(), groups[0].pos());

    // Three groups give four numbers. The last three are the vowels: 0 for the overrun first
    // group, never a negative length, then 201 - 101 = 100 and 720 - 40 - 480 = 200.
    EXPECT_EQ(NoteGroupWithParam::noteGroupVowelLengths(groups),
        QList<double>({100.0, 0.0, 100.0, 200.0}));
    EXPECT_TRUE(NoteGroupWithParam::noteGroupVowelLengths({}).isEmpty());
}

} // namespace
