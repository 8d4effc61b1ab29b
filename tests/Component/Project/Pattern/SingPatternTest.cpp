#include <gtest/gtest.h>

#include "Component/Project/Pattern/SingPattern.h"

namespace {

std::shared_ptr<SingNoteInfo> note(int pos, const QString &lyric)
{
    return std::make_shared<SingNoteInfo>(pos, 240, 64, lyric, Syllable(),
        LanguageNS::Language::ENG, QList<int> {10}, QList<int> {5}, VibratoInfo::DefaultVibrato(),
        20);
}

TEST(SingPatternTest, RecordRoundTrip)
{
    ParametersInfo parameters;
    parameters.anchorGroups = {{AnchorInfo(10.5, 60.25, 1), AnchorInfo(20, 61, 2)}};
    parameters.pitchDelta = {std::make_shared<DataParamInfo>(3, QList<float> {0.5f, 0.25f})};
    parameters.gender = {std::make_shared<DataParamInfo>(0, QList<float> {0.1f})};
    parameters.vuv = {std::make_shared<DataParamInfo>(7, QList<float> {1.0f})};
    const auto record = std::make_shared<SingPatternInfo>(
        "Chorus", 1920, 960, 120, 600, false, QList {note(0, "la"), note(240, "-")}, parameters);

    const auto pattern = std::make_shared<SingPattern>(record);
    ASSERT_EQ(pattern->notes().size(), 2);
    EXPECT_TRUE(pattern->notes()[1]->isTenutoNote());

    const auto info = std::dynamic_pointer_cast<SingPatternInfo>(pattern->info());
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->name, "Chorus");
    EXPECT_EQ(info->pos, 1920);
    EXPECT_EQ(info->dur, 960);
    EXPECT_EQ(info->clipPos, 120);
    EXPECT_EQ(info->clipDur, 600);
    EXPECT_FALSE(info->enabled);
    ASSERT_EQ(info->notes.size(), 2);
    EXPECT_NE(info->notes[0], record->notes[0]);
    EXPECT_EQ(info->notes[1]->pos, 240);
    EXPECT_EQ(info->notes[1]->lyric, "-");
    EXPECT_EQ(info->notes[0]->headConsonants, QList<int>({10}));
    EXPECT_EQ(info->notes[0]->brLen, 20);
    ASSERT_NE(info->notes[0]->vibrato, nullptr);
    ASSERT_EQ(info->parameters.anchorGroups.size(), 1);
    EXPECT_DOUBLE_EQ(info->parameters.anchorGroups[0][0].pitch, 60.25);
    EXPECT_EQ(info->parameters.anchorGroups[0][1].mode, 2);
    ASSERT_EQ(info->parameters.pitchDelta.size(), 1);
    EXPECT_EQ(info->parameters.pitchDelta[0]->offset, 3);
    EXPECT_EQ(info->parameters.pitchDelta[0]->values, QList<float>({0.5f, 0.25f}));
    EXPECT_EQ(info->parameters.vuv[0]->offset, 7);
    EXPECT_TRUE(info->parameters.energy.isEmpty());

    // The record is a snapshot: changing it leaves the pattern alone.
    info->parameters.pitchDelta[0]->values[0] = 9.0f;
    record->parameters.pitchDelta[0]->values[1] = 9.0f;
    const auto again = std::dynamic_pointer_cast<SingPatternInfo>(pattern->info());
    EXPECT_EQ(again->parameters.pitchDelta[0]->values, QList<float>({0.5f, 0.25f}));
}

} // namespace
