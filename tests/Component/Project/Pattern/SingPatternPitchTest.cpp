/*
 * Checks the pitch and voicing that SingPattern gives at a list of times. Pitch is built in
 * layers: a base curve from the notes, user deltas on top of it, anchors over both, then vibrato;
 * voicing goes from phonemes through user flags to anchor modes. Ticks become seconds through the
 * project's tempo map, and the parameterised tests run on a constant and a ramped one. NaN stands
 * for no pitch. The list of unvoiced Japanese consonants is shared through a singleton, so tests
 * that fill it empty it again.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include <cmath>
#include <limits>

#include "../ProjectTestLanguages.h"
#include "Component/LanguageUtils/Japanese/JapaneseUtils.h"
#include "Component/LanguageUtils/LanguageUtils.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "SingPatternTestSupport.h"
#include "support/LogCapture.h"

namespace {

using namespace SingPatternTestSupport;

class SingPatternPitchTest : public TempoMapTest
{
};

TEST_P(SingPatternPitchTest, OriginGlidesAcrossAJoin)
{
    // The notes meet at tick 960: exactly 1 s on the constant map.
    const auto pattern = makePattern(0, 1920, {noteInfo(0, 960, 60), noteInfo(960, 960, 64)});
    const double join = Project::instance()->pos2Time(960);
    if (GetParam() == TempoMap::Constant120) {
        EXPECT_DOUBLE_EQ(join, 1.0);
    }
    const float m = float(join);
    // The first and last times lie outside the pattern, where the first and the last pitch hold;
    // the rest straddle the join, whose glide covers 0.06 s on either side.
    const QList<float> times
        = {-1.0f, m - 0.2f, m - 0.06f, m - 0.03f, m, m + 0.03f, m + 0.06f, m + 0.2f, 100.0f};
    const QList<float> origin = pattern->getOriginPitch(times);
    ASSERT_EQ(origin.size(), times.size());
    // The glide is a half sine, 60 + 2 * (sin(pi * d / 0.12) + 1) for a distance d in seconds from
    // the join. At d = -0.03 the sine is -0.7071, giving 60.5858; at the join it is 0, giving 62.
    const float expected[] = {60, 60, 60, 60.5858f, 62, 63.4142f, 64, 64, 64};
    for (qsizetype i = 0; i < times.size(); ++i)
        EXPECT_NEAR(origin[i], expected[i], i == 3 || i == 5 ? 1e-3 : 1e-5) << times[i];
}

TEST_P(SingPatternPitchTest, CloseJoinsAddTheirGlides)
{
    // Joins 62.5 ms apart (on the constant map): every time inside a join's 0.12 s gets
    // that join's half sine, also when the walk has already passed the join before.
    const auto pattern = makePattern(0, 1920,
        {noteInfo(0, 60, 60), noteInfo(60, 60, 64), noteInfo(120, 60, 61), noteInfo(180, 60, 67)});
    const QList<float> pitches = {60, 64, 61, 67};
    QList<float> joins;
    for (int j = 0; j < 3; ++j)
        joins.append(float(Project::instance()->pos2Time(pattern->noteMwithNext(j))));
    QList<float> times;
    for (int i = 0; i < 60; ++i)
        times.append(-0.02f + 0.005f * float(i));
    const QList<float> origin = pattern->getOriginPitch(times);
    ASSERT_EQ(origin.size(), times.size());
    for (qsizetype i = 0; i < times.size(); ++i) {
        const float t = times[i];
        // The base pitch moves to the next note when a join's whole window has passed; until then
        // the glide adds the difference. Both use the same limit, so a step is counted once.
        int step = 0;
        while (step < 3 && t >= joins[step] + 0.06f)
            ++step;
        float expected = pitches[step];
        // The windows overlap. On the constant map the joins are at 0.0625, 0.125 and 0.1875 s: at
        // t = 0.12 the base is still 60, the first join adds about 3.996 and the second, which
        // falls by 3, about -1.304, making 62.69.
        for (int j = 0; j < 3; ++j) {
            if (t >= joins[j] - 0.06f && t < joins[j] + 0.06f)
                expected += (std::sin((t - joins[j]) * 3.1415925f / 0.12f) + 1.0f)
                    * ((pitches[j + 1] - pitches[j]) * 0.5f);
        }
        EXPECT_NEAR(origin[i], expected, 1e-4) << t;
    }
}

// A single note holds its pitch at times before and after the pattern too; without notes the curve
// is 0, not NaN.
TEST_P(SingPatternPitchTest, OriginOfOneOrNoNotes)
{
    const QList<float> times = {-5.0f, 0.1f, 50.0f};
    EXPECT_EQ(makePattern(480, 960, {noteInfo(0, 480, 67)})->getOriginPitch(times),
        QList<float>(3, 67.0f));
    EXPECT_EQ(makePattern(480, 960)->getOriginPitch(times), QList<float>(3, 0.0f));
    EXPECT_TRUE(makePattern(480, 960)->getOriginPitch({}).isEmpty());
}

TEST_P(SingPatternPitchTest, UserPitchAndAnchorsTakePrecedence)
{
    ParametersInfo parameters;
    // User pitch covers ticks 100 to 200 and the anchors 150 to 250, so 120.5 has the first alone,
    // 180.5 both, 240.5 the second alone, and 50.5 and 300.5 neither.
    parameters.pitchDelta = {segment(100, QList<float>(101, 1.5f))};
    parameters.anchorGroups = {{AnchorInfo(150, 70, 0), AnchorInfo(250, 70, 0)}};
    const auto pattern = makePattern(480, 960, {noteInfo(0, 960, 60)}, parameters);
    const QList<float> times = timesOf(*pattern, {50.5, 120.5, 180.5, 240.5, 300.5});
    const QList<float> origin = pattern->getOriginPitch(times);

    const QList<float> user = pattern->getUserPitch(times, origin);
    EXPECT_TRUE(isNaN(user[0]));
    EXPECT_FLOAT_EQ(user[1], 61.5f);
    EXPECT_FLOAT_EQ(user[2], 61.5f);
    EXPECT_TRUE(isNaN(user[4]));
    EXPECT_FLOAT_EQ(pattern->getUserPitchDelta(times)[0], 0.0f);

    const QList<float> pitch = pattern->getPitch(times, origin);
    EXPECT_TRUE(isNaN(pitch[0])); // nothing delivered, nothing drawn
    EXPECT_FLOAT_EQ(pitch[1], 61.5f);
    EXPECT_FLOAT_EQ(pitch[2], 70.0f);
    EXPECT_FLOAT_EQ(pitch[3], 70.0f);
    EXPECT_TRUE(isNaN(pitch[4]));
    // The comparison leaves out both ends, since NaN does not equal NaN.
    EXPECT_EQ(pattern->getUserAndAnchorPitch(times).mid(1, 3), pitch.mid(1, 3));
    EXPECT_TRUE(isNaN(pattern->getApplyAnchorPitch(times, origin)[1]));
    EXPECT_FLOAT_EQ(pattern->getApplyAnchorPitch(times, origin)[2], 70.0f);
    EXPECT_FLOAT_EQ(pattern->getApplyUserPitch(times, origin)[2], 61.5f);
    // The synthesis default is read at whole ticks; none was delivered.
    EXPECT_TRUE(isNaN(pattern->getDefaultPitch(QList<int> {120}, QList<float> {60.0f})[0]));
}

std::shared_ptr<SingPattern> vibratoPattern(int startPos)
{
    ParametersInfo parameters;
    // The zero deltas give ticks 0 to 399 a pitch for the vibrato to ride on; later ticks have
    // none.
    parameters.pitchDelta = {segment(0, QList<float>(400, 0.0f))};
    auto note = noteInfo(0, 1920, 60);
    note->vibrato
        = std::make_shared<VibratoInfo>(startPos, 5.0f, 1.0f, 0.0f, 0.2f, 1.0f, 0.2f, 1.0f);
    const auto pattern = makePattern(0, 3840, {note}, parameters);
    const auto vibrato = pattern->getNoteAt(0)->vibrato();
    // With every envelope point at 1 the sine keeps its full size, so the expected values follow
    // from the sine alone.
    for (int i = 0; i < vibrato->envelope().size(); ++i)
        vibrato->setPointLevel(i, 1.0f);
    return pattern;
}

TEST_P(SingPatternPitchTest, VibratoFollowsItsSineInsideTheNote)
{
    const auto pattern = vibratoPattern(0);
    const float end = timeOf(*pattern, 1920);
    const QList<float> times = {0.0f, 0.05f, 0.1f, end + 0.01f};
    const QList<float> delta = pattern->getVibratoPitchDelta(times);
    // At 5 cycles a second, 0.05 s is a quarter cycle, the peak of 0.5, and 0.1 s is a half cycle,
    // back at 0. Past the note's end there is no vibrato, hence NaN.
    EXPECT_NEAR(delta[0], 0.0f, 1e-5);
    EXPECT_NEAR(delta[1], 0.5f, 1e-5);
    EXPECT_NEAR(delta[2], 0.0f, 1e-5);
    EXPECT_TRUE(isNaN(delta[3]));

    // Final pitch adds the wobble where there is pitch; NaN pitch stays NaN.
    const QList<float> origin = pattern->getOriginPitch(times);
    const QList<float> final = pattern->getFinalPitch(times, origin);
    EXPECT_NEAR(final[1], 60.5f, 1e-5);
    EXPECT_TRUE(isNaN(final[3]));
    // Tick 500.5 is inside the vibrato but past the 400 deltas, and vibrato alone makes no pitch.
    const QList<float> outside = timesOf(*pattern, {500.5});
    EXPECT_TRUE(isNaN(pattern->getFinalPitch(outside, pattern->getOriginPitch(outside))[0]));

    const auto later = vibratoPattern(480);
    EXPECT_TRUE(isNaN(later->getVibratoPitchDelta({0.05f})[0]));
    const float start = later->getVibratoStartTime(0);
    EXPECT_NEAR(later->getVibratoPitchDelta({start + 0.05f})[0], 0.5f, 1e-4);
    EXPECT_NEAR(later->getVibratoEndTime(0), end, 1e-6);
}

TEST(SingPatternDeltaTest, DeltasAddWhereTheyAreNumbers)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const QList<float> pitch = {60, nan, 62};
    const QList<float> applied = SingPattern::applyPitchDelta(pitch, {1, 1, nan});
    EXPECT_EQ(applied[0], 61.0f);
    EXPECT_TRUE(isNaN(applied[1]));
    EXPECT_EQ(applied[2], 62.0f);
    const QList<float> summed = SingPattern::pitchDelta2pitch(pitch, {1, 1, nan});
    EXPECT_EQ(summed[0], 61.0f);
    EXPECT_TRUE(isNaN(summed[1]));
    EXPECT_TRUE(isNaN(summed[2]));
}

// Loads the test plans and a small unvoiced list for Japanese; every phone is voiced again
// afterwards.
class SingPatternVoicingTest : public TempoMapTest
{
protected:
    void SetUp() override
    {
        installTestLanguagePlans();
        JapaneseUtils::instance()->loadUnvoicedConsonants({"k", "t", "s"});
    }
    void TearDown() override { JapaneseUtils::instance()->loadUnvoicedConsonants({}); }
};

std::shared_ptr<SingNoteInfo> jpnNote(int pos, int dur, const QString &consonant)
{
    auto note = noteInfo(pos, dur, 60, consonant + "a", LanguageNS::Language::JPN);
    Syllable syllable;
    syllable.setHeadConsonants({consonant});
    syllable.setVowel("a");
    note->syllable = syllable;
    // The consonant takes the 60 ticks before the note: in the test below k lies at 420 to 480 and
    // r at 1380 to 1440.
    note->headConsonants = {60};
    return note;
}

TEST_P(SingPatternVoicingTest, VoicingPrecedence)
{
    // User voicing 0 covers 600 to 800 and user pitch 600 to 700, so tick 650 has both and 750 the
    // voicing alone, which has no effect without pitch.
    ParametersInfo parameters;
    parameters.vuv = {segment(600, QList<float>(201, 0.0f))};
    parameters.pitchDelta = {segment(600, QList<float>(101, 0.0f))};
    // The mode of the anchor that ends a stretch decides it: 1 makes 1000 to 1100 voiced, 2 makes
    // 1500 to 1600 unvoiced, and 0 keeps what lies below.
    parameters.anchorGroups
        = {{AnchorInfo(1000, 60, 0), AnchorInfo(1100, 60, 1), AnchorInfo(1200, 60, 0)},
            {AnchorInfo(1500, 60, 0), AnchorInfo(1600, 60, 2)}};
    const auto pattern
        = makePattern(480, 2400, {jpnNote(480, 480, "k"), jpnNote(1440, 480, "r")}, parameters);

    const struct
    {
        double tick;
        bool byDefault; // default pitch mask (unset here) and phonemes
        bool withUser;
        bool withAll;
    } cases[] = {
        {400, false, false, false}, // before the first consonant
        {450, false, false, false}, // unvoiced k
        {550, true, true, true}, // vowel
        {650, true, false, false}, // user vuv 0 under user pitch
        {750, true, true, true}, // user vuv 0 without user pitch: no effect
        {1050, false, false, true}, // anchor mode 1
        {1150, false, false, false}, // anchor mode 0 leaves it
        {1400, true, true, true}, // voiced r
        {1550, true, true, false}, // anchor mode 2
        {1700, true, true, true}, {2000, false, false, false}, // after the last note
    };
    QList<double> ticks;
    for (const auto &c : cases)
        ticks.append(c.tick);
    const QList<float> times = timesOf(*pattern, ticks);
    const QList<bool> byDefault = pattern->getDefaultVUV(times);
    const QList<bool> withUser = pattern->getApplyUserVUV(times);
    const QList<bool> withAll = pattern->getVUV(times, pattern->pitchDeltaAnchors());
    const QList<bool> anchorsOnly = pattern->getApplyAnchorVUV(times, pattern->pitchDeltaAnchors());
    for (qsizetype i = 0; i < ticks.size(); ++i) {
        SCOPED_TRACE(ticks[i]);
        EXPECT_EQ(byDefault[i], cases[i].byDefault);
        EXPECT_EQ(withUser[i], cases[i].withUser);
        EXPECT_EQ(withAll[i], cases[i].withAll);
    }
    // Anchors act here on the phoneme voicing without the user's: 1050 is raised by mode 1, and
    // 650 stays voiced although the user voicing clears it in the other two results.
    EXPECT_TRUE(anchorsOnly[5]);
    EXPECT_TRUE(anchorsOnly[3]);
    EXPECT_TRUE(pattern->getDefaultVUV({}).isEmpty());

    // An empty set of groups changes nothing.
    EXPECT_EQ(pattern->getVUV(times, AnchorGroups()), withUser);
}

TEST_P(SingPatternVoicingTest, UserVoicingOfATimeWithoutATickReadsTheFirstEntry)
{
    ParametersInfo parameters;
    // Tick 0 alone holds user voicing and pitch. The first flag turning false shows that the NaN
    // time read that entry; tick 50 has nothing stored and keeps its flag.
    parameters.vuv = {segment(0, {0.0f})};
    parameters.pitchDelta = {segment(0, {0.0f})};
    const auto pattern = makePattern(480, 100, {}, parameters);
    QList<bool> flags = {true, true};
    LogCapture log; // the tempo map complains about the NaN time
    pattern->applyUserVUV({std::numeric_limits<float>::quiet_NaN(), timeOf(*pattern, 50)}, flags);
    EXPECT_EQ(flags, QList<bool>({false, true}));
}

TEST(LanguageUtilsVoicingTest, VoicedUnlessListedUnvoiced)
{
    installTestLanguagePlans();
    const LanguageUtils *utils = LanguageUtils::instance();
    EXPECT_TRUE(utils->isVoicedConsonant(LanguageNS::Language::JPN, "k"));
    JapaneseUtils::instance()->loadUnvoicedConsonants({"k", "k", "s"});
    EXPECT_FALSE(utils->isVoicedConsonant(LanguageNS::Language::JPN, "k"));
    EXPECT_FALSE(utils->isVoicedConsonant(LanguageNS::Language::JPN, "s"));
    EXPECT_TRUE(utils->isVoicedConsonant(LanguageNS::Language::JPN, "a"));
    // Matching is case-sensitive, so K stays voiced; the list applies to Japanese, so the Chinese
    // k stays voiced too.
    EXPECT_TRUE(utils->isVoicedConsonant(LanguageNS::Language::JPN, "K"));
    EXPECT_TRUE(utils->isVoicedConsonant(LanguageNS::Language::CHN, "k"));
    EXPECT_FALSE(utils->isVoicedConsonant(LanguageNS::Language::INVALID, "a"));
    // Loading replaces the list and does not add to it, so k is voiced again.
    JapaneseUtils::instance()->loadUnvoicedConsonants({"t"});
    EXPECT_TRUE(utils->isVoicedConsonant(LanguageNS::Language::JPN, "k"));
    JapaneseUtils::instance()->loadUnvoicedConsonants({});
}

INSTANTIATE_TEST_SUITE_P(TempoMaps, SingPatternPitchTest,
    testing::Values(TempoMap::Constant120, TempoMap::Ramp), tempoMapName);
INSTANTIATE_TEST_SUITE_P(TempoMaps, SingPatternVoicingTest,
    testing::Values(TempoMap::Constant120, TempoMap::Ramp), tempoMapName);

} // namespace
