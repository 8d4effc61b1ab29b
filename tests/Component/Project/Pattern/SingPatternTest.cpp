#include <gtest/gtest.h>

#include <limits>

#include "Component/Project/Pattern/SingPattern.h"
#include "SingPatternTestSupport.h"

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

// ---- records, growth and notes ------------------------------------------------------------

namespace {

using namespace SingPatternTestSupport;

std::shared_ptr<SingPatternInfo> recordWith(int dur, const ParametersInfo &parameters,
    const QList<std::shared_ptr<SingNoteInfo>> &notes = {})
{
    return std::make_shared<SingPatternInfo>("p", 0, dur, 0, dur, true, notes, parameters);
}

TEST(SingPatternRecordTest, LayersFollowTheRecordDuration)
{
    struct Case
    {
        const char *name;
        int dur;
        ParametersInfo parameters;
        int length;
    };
    ParametersInfo past;
    past.pitchDelta = {segment(8, {1.0f, 2.0f, 3.0f, 4.0f, 5.0f})};
    past.energy = {segment(9, {0.5f, 0.5f, 0.5f, 0.5f})};
    const Case cases[] = {
        {"no segments", 10, ParametersInfo(), 11},
        {"segments past dur", 10, past, 11},
        {"zero duration", 0, past, 1},
        {"negative duration", -5, past, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto pattern = std::make_shared<SingPattern>(recordWith(c.dur, c.parameters));
        EXPECT_EQ(pattern->paramLength(), c.length);
        EXPECT_EQ(pattern->defaultParamLength(), c.length);
    }

    const auto plain = std::make_shared<SingPattern>(recordWith(10, ParametersInfo()));
    const MetaParameters all = plain->getParams(0, 10);
    EXPECT_EQ(all.energy.data(), QList<float>(11, 1.0f));
    EXPECT_EQ(all.falsetto.data(), QList<float>(11, 1.0f));
    EXPECT_EQ(all.gender.data(), QList<float>(11, 0.0f));
    EXPECT_EQ(all.pitchDelta.mask(), QList<bool>(11, false));
    EXPECT_EQ(all.realBreathiness.mask(), QList<bool>(11, false));
    EXPECT_EQ(all.vuv.mask(), QList<bool>(11, false));

    const auto cut = std::make_shared<SingPattern>(recordWith(10, past));
    const auto info = cut->singInfo();
    ASSERT_EQ(info->parameters.pitchDelta.size(), 1);
    EXPECT_EQ(info->parameters.pitchDelta[0]->offset, 8);
    EXPECT_EQ(info->parameters.pitchDelta[0]->values, QList<float>({1.0f, 2.0f, 3.0f}));
    ASSERT_EQ(info->parameters.energy.size(), 1);
    EXPECT_EQ(info->parameters.energy[0]->values, QList<float>({0.5f, 0.5f}));
}

TEST(SingPatternRecordTest, ShorteningKeepsEntriesUntilARecordIsApplied)
{
    ParametersInfo parameters;
    parameters.energy = {segment(8, {0.5f})};
    parameters.realTension = {segment(9, {0.7f})};
    const auto pattern = std::make_shared<SingPattern>(recordWith(10, parameters));

    pattern->setDur(4);
    EXPECT_EQ(pattern->dur(), 4);
    EXPECT_EQ(pattern->paramLength(), 11);
    const auto shorter = pattern->singInfo();
    ASSERT_EQ(shorter->parameters.energy.size(), 1);
    EXPECT_EQ(shorter->parameters.energy[0]->offset, 8);
    ASSERT_EQ(shorter->parameters.realTension.size(), 1);

    pattern->applyInfo(shorter);
    EXPECT_EQ(pattern->paramLength(), 5);
    EXPECT_EQ(pattern->defaultParamLength(), 5);
    const auto again = pattern->singInfo();
    EXPECT_TRUE(again->parameters.energy.isEmpty());
    EXPECT_TRUE(again->parameters.realTension.isEmpty());
}

TEST(SingPatternRecordTest, EnvelopeSegmentsAreRunsOffTheirNeutralValue)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    ParametersInfo parameters;
    parameters.tension = {segment(2, {1.0f, nan, 1.5f, 1.0f})};
    parameters.gender = {segment(0, {0.0f, 0.0f})};
    const auto pattern = std::make_shared<SingPattern>(recordWith(10, parameters));
    const auto info = pattern->singInfo();
    ASSERT_EQ(info->parameters.tension.size(), 1);
    EXPECT_EQ(info->parameters.tension[0]->offset, 3);
    ASSERT_EQ(info->parameters.tension[0]->values.size(), 2);
    EXPECT_TRUE(isNaN(info->parameters.tension[0]->values[0]));
    EXPECT_EQ(info->parameters.tension[0]->values[1], 1.5f);
    EXPECT_TRUE(info->parameters.gender.isEmpty());
    EXPECT_TRUE(info->parameters.energy.isEmpty());
}

TEST(SingPatternRecordTest, GrowthAppendsNeutralEntriesAndNeverShrinks)
{
    ParametersInfo parameters;
    parameters.realEnergy = {segment(0, {0.25f})};
    const auto pattern = std::make_shared<SingPattern>(recordWith(10, parameters));
    pattern->appendParams(5);
    EXPECT_EQ(pattern->paramLength(), 11);

    pattern->setDur(20);
    EXPECT_EQ(pattern->paramLength(), 21);
    EXPECT_EQ(pattern->defaultParamLength(), 21);
    EXPECT_EQ(pattern->getEnergy(11, 20).data(), QList<float>(10, 1.0f));
    EXPECT_EQ(pattern->getGender(11, 20).data(), QList<float>(10, 0.0f));
    EXPECT_EQ(pattern->getRealEnergy(0, 20).mask(), QList<bool>({true}) + QList<bool>(20, false));

    pattern->appendDefaultParams(30);
    EXPECT_EQ(pattern->defaultParamLength(), 30);
    EXPECT_EQ(pattern->paramLength(), 21);
    pattern->appendParams(25);
    EXPECT_EQ(pattern->paramLength(), 25);
    EXPECT_EQ(pattern->defaultParamLength(), 30);
}

TEST(SingPatternRecordTest, ApplyInfoStartsOverWithNewNotesAndDefaults)
{
    const auto record
        = recordWith(100, ParametersInfo(), {noteInfo(0, 50, 60), noteInfo(50, 50, 62)});
    const auto pattern = std::make_shared<SingPattern>(record);
    const auto oldNote = pattern->getNoteAt(0);
    ASSERT_TRUE(pattern->contains(oldNote));
    pattern->setDur(300);
    EXPECT_EQ(pattern->defaultParamLength(), 301);

    auto other = recordWith(40, ParametersInfo(), {noteInfo(10, 20, 67)});
    other->name = "other";
    other->pos = 960;
    pattern->applyInfo(other);
    EXPECT_FALSE(pattern->contains(oldNote));
    EXPECT_EQ(pattern->noteCount(), 1);
    EXPECT_EQ(pattern->getNoteAt(0)->pitch(), 67);
    EXPECT_EQ(pattern->pos(), 960);
    EXPECT_EQ(pattern->rawName(), "other");
    // Emptied and grown again: the default layers' length shows they started over.
    EXPECT_EQ(pattern->defaultParamLength(), 41);
    EXPECT_EQ(pattern->paramLength(), 41);
}

TEST(SingPatternRecordTest, RecordsKeepTheirNoteOrder)
{
    const auto pattern
        = makePattern(0, 960, {noteInfo(480, 240, 60, "b"), noteInfo(0, 240, 62, "a")});
    ASSERT_EQ(pattern->noteCount(), 2);
    EXPECT_EQ(pattern->getNoteAt(0)->lyric(), "b");
    pattern->sortNotes();
    EXPECT_EQ(pattern->getNoteAt(0)->lyric(), "a");
}

} // namespace
