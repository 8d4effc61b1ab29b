/*
 * Checks how doubling a sing track randomises its singer mix and its patterns from a similarity
 * and a clock value. The fixture registers three singer seeds in the static SingerSeed table, two
 * mixable and one not, and the tests build fresh tracks whose composition refers to them by code.
 * randomDouble changes a track in place, so comparisons use separately built tracks or a
 * composition saved beforehand. Pattern results are measured against a lone SingPattern given the
 * same similarity and clock.
 */
#include <gtest/gtest.h>

#include "Component/Project/ParametersInfo.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/SingTrackInfo.h"
#include "Component/Project/Singer/SingerSeed.h"
#include "Component/Project/Track/SingTrack.h"

namespace {

constexpr qint64 kMixable = 101;
constexpr qint64 kAlsoMixable = 102;
constexpr qint64 kNotMixable = 103;

// Four notes of 400 ticks start every 480 ticks, which leaves gaps of 80 and fills the 1920 ticks.
// Consonant lengths and a pitch run are set so that changes to them can be compared too.
std::shared_ptr<SingPatternInfo> patternRecord(int pos)
{
    auto record = std::make_shared<SingPatternInfo>(pos, 1920);
    for (int i = 0; i < 4; ++i) {
        record->notes.append(std::make_shared<SingNoteInfo>(i * 480, 400, 60 + i, "la", Syllable(),
            LanguageNS::Language::CHN, QList<int> {40}, QList<int> {30}, nullptr, 0));
    }
    record->parameters.pitchDelta = {std::make_shared<DataParamInfo>(100, QList<float>(300, 0.5f))};
    return record;
}

// Style and timbre get the same weight, and the entry starts locked, so a later unlocked entry
// shows that doubling touched it.
SingerCompositionInfo seed(qint64 code, double weight)
{
    return SingerCompositionInfo(code, weight, weight, true);
}

std::shared_ptr<SingTrack> track(
    const QList<SingerCompositionInfo> &composition, bool withPatterns = true)
{
    SingerMixInfo singer;
    singer.name = "Mix";
    singer.state = SingerState::Unsaved;
    singer.composition = composition;
    return std::make_shared<SingTrack>(std::make_shared<SingTrackInfo>("", "#B17EF3", 0, 0, false,
        false, false, false, 0, singer, LanguageNS::Language::CHN,
        withPatterns
            ? QList<std::shared_ptr<SingPatternInfo>> {patternRecord(0), patternRecord(1920)}
            : QList<std::shared_ptr<SingPatternInfo>>()));
}

// Notes and user pitch of two patterns agree.
void expectSamePattern(const SingPattern &a, const SingPattern &b)
{
    const auto x = a.singInfo();
    const auto y = b.singInfo();
    ASSERT_EQ(x->notes.size(), y->notes.size());
    for (qsizetype i = 0; i < x->notes.size(); ++i) {
        EXPECT_EQ(x->notes.at(i)->pos, y->notes.at(i)->pos) << i;
        EXPECT_EQ(x->notes.at(i)->dur, y->notes.at(i)->dur) << i;
        EXPECT_EQ(x->notes.at(i)->headConsonants, y->notes.at(i)->headConsonants) << i;
        EXPECT_EQ(x->notes.at(i)->tailConsonants, y->notes.at(i)->tailConsonants) << i;
    }
    QList<bool> xm, ym;
    EXPECT_EQ(ParametersInfo::mergeParam(x->parameters.pitchDelta, xm, x->dur),
        ParametersInfo::mergeParam(y->parameters.pitchDelta, ym, y->dur));
}

// Start and length of every note.
QList<std::pair<int, int>> timing(const SingPattern &pattern)
{
    QList<std::pair<int, int>> result;
    for (const auto &note : pattern.notes())
        result.append({note->pos(), note->dur()});
    return result;
}

// The seed table is static and outlives a single test, so it is filled before each test and
// cleared after it. The three seeds differ in the last flag, which is false only for kNotMixable.
class SingTrackDoubleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QSet<LanguageNS::Language> none;
        SingerSeed::singerSeeds.insert(kMixable,
            std::make_shared<SingerSeed>(kMixable, "A", QList<QString>(), none, true, true));
        SingerSeed::singerSeeds.insert(kAlsoMixable,
            std::make_shared<SingerSeed>(kAlsoMixable, "B", QList<QString>(), none, true, true));
        SingerSeed::singerSeeds.insert(kNotMixable,
            std::make_shared<SingerSeed>(kNotMixable, "C", QList<QString>(), none, true, false));
    }
    void TearDown() override { SingerSeed::clear(); }
};

TEST_F(SingTrackDoubleTest, WeightsMoveByAtLeastHalfTheSpreadAndSeedsUnlock)
{
    // At similarity 0.70 the spread is 0.2: a weight is pulled into [0.2, 0.8], then moved by
    // more than 0.1 and at most 0.2 either way.
    const struct
    {
        // The bands follow from the pulled-in weight: 1.0 becomes 0.8, which gives 0.6 to 0.7
        // downwards and 0.9 to 1.0 upwards. 0.0 becomes 0.2, and 0.5 stays where it is.
        double weight;
        double downLo, downHi, upLo, upHi;
    } cases[] = {
        {1.0, 0.6, 0.7, 0.9, 1.0},
        {0.0, 0.0, 0.1, 0.3, 0.4},
        {0.5, 0.3, 0.4, 0.6, 0.7},
    };
    // Sums such as 0.8 - 0.2 are not exact in binary, so values on a band's edge need this slack.
    const double eps = 1e-9;
    for (const auto &c : cases) {
        bool sawDown = false;
        bool sawUp = false;
        // One clock value gives one outcome. Sixty-four neighbouring ones are tried so that both
        // directions turn up, which the flags check after the loop; the bands alone would also
        // accept a weight that always moved one way.
        for (qint64 ms = 1700000000000; ms < 1700000000000 + 64; ++ms) {
            const auto doubled
                = track({seed(kMixable, c.weight), seed(kAlsoMixable, c.weight)}, false);
            doubled->randomDouble(0.70, false, true, ms);
            const auto &composition = doubled->singer().getComposition();
            ASSERT_EQ(composition.keys(), (QList<long long> {kMixable, kAlsoMixable}));
            for (const SingerComposition &entry : composition.values()) {
                EXPECT_FALSE(entry.lock());
                for (double value : {entry.style(), entry.timbre()}) {
                    const bool down = value >= c.downLo - eps && value <= c.downHi + eps;
                    const bool up = value >= c.upLo - eps && value <= c.upHi + eps;
                    EXPECT_TRUE(down || up) << c.weight << " -> " << value << " at " << ms;
                    sawDown = sawDown || down;
                    sawUp = sawUp || up;
                }
            }
        }
        EXPECT_TRUE(sawDown && sawUp) << c.weight;
    }
}

TEST_F(SingTrackDoubleTest, TheClockSeedsThroughItsLow32Bits)
{
    const qint64 ms = 1700000000123;
    const auto a = track({seed(kMixable, 0.5), seed(kAlsoMixable, 0.5)});
    const auto b = track({seed(kMixable, 0.5), seed(kAlsoMixable, 0.5)});
    const auto c = track({seed(kMixable, 0.5), seed(kAlsoMixable, 0.5)});
    a->randomDouble(0.8, true, true, ms);
    // Adding 2^32 leaves the low 32 bits as they were, so the outcome is the same, while adding 1
    // changes them. The cast is needed because shifting a 32-bit int by 32 is undefined.
    b->randomDouble(0.8, true, true, ms + (qint64(1) << 32));
    c->randomDouble(0.8, true, true, ms + 1);
    EXPECT_TRUE(a->singer().getComposition() == b->singer().getComposition());
    EXPECT_FALSE(a->singer().getComposition() == c->singer().getComposition());
}

TEST_F(SingTrackDoubleTest, SingerStaysWithoutVoiceMixOrWhenUnmixableAndPatternsStillMove)
{
    const struct
    {
        const char *name;
        QList<SingerCompositionInfo> composition;
        bool affectVoiceMix;
    } cases[] = {
        {"voice mix off", {seed(kMixable, 1.0), seed(kAlsoMixable, 0.0)}, false},
        {"unmixable seed", {seed(kMixable, 1.0), seed(kNotMixable, 0.0)}, true},
    };
    const qint64 ms = 1700000000456;
    for (const auto &c : cases) {
        const auto doubled = track(c.composition);
        const auto before = doubled->singer().getComposition();
        doubled->randomDouble(0.75, true, c.affectVoiceMix, ms);
        EXPECT_TRUE(doubled->singer().getComposition() == before) << c.name;

        // Every pattern gets exactly the randomisation a lone pattern gets from the same clock.
        ASSERT_EQ(doubled->patternCount(), 2);
        for (int i = 0; i < 2; ++i) {
            const auto lone = std::make_shared<SingPattern>(patternRecord(i * 1920));
            lone->randomDouble(0.75, true, ms);
            expectSamePattern(*doubled->getPatternAt(i), *lone);
            // Agreement with the lone pattern would also hold if neither had been changed, so the
            // timing is compared with an unrandomised pattern as well.
            const auto untouched = std::make_shared<SingPattern>(patternRecord(i * 1920));
            EXPECT_NE(timing(*doubled->getPatternAt(i)), timing(*untouched)) << c.name;
        }
    }
}

TEST_F(SingTrackDoubleTest, SimilarityOfOneChangesNothing)
{
    const auto doubled = track({seed(kMixable, 1.0)});
    const auto before = doubled->singer().getComposition();
    doubled->randomDouble(1.0, true, true, 1700000000000);
    EXPECT_TRUE(doubled->singer().getComposition() == before);
    // The lock is checked on its own because a doubling that alters the mix unlocks its entries.
    EXPECT_TRUE(doubled->singer().getComposition().values().first().lock());
}

} // namespace
