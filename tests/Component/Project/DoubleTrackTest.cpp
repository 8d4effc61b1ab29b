/*
 * Changes a sung pattern with seeded random deviations and checks what may differ afterwards and
 * what may not. makePattern builds equal but separate objects on each call, so a fresh one serves
 * as the unchanged reference while doubleRandom alters another in place. expectSame compares two
 * patterns by value and carries the checks for repeatability, for the call that does nothing and
 * for the track copy. The last test goes through doubleTrack, which has to leave the source track
 * alone.
 */
#include <gtest/gtest.h>

#include "Component/Project/SingTrackInfo.h"

namespace {

std::shared_ptr<SingPatternInfo> makePattern()
{
    auto pattern = std::make_shared<SingPatternInfo>(0, 1000);
    // The second note starts exactly where the first ends and is only 20 ticks long, so a shift of
    // up to 20 ticks could use it up. The consonant lengths of 5, 30 and 12 lie on both sides of
    // that shift.
    pattern->notes
        = {std::make_shared<SingNoteInfo>(0, 480, 60, "la", Syllable(), LanguageNS::Language::CHN,
               QList<int> {5, 30}, QList<int> {12}, nullptr, 0),
            std::make_shared<SingNoteInfo>(480, 20, 62, "li", Syllable(), LanguageNS::Language::CHN,
                QList<int>(), QList<int>(), nullptr, 0)};
    pattern->parameters.anchorGroups = {{AnchorInfo(10, 60, 1), AnchorInfo(20, 62, 0)}};
    // Ten values from tick 100 on; with points every 4 ticks, control points fall on indices 0, 4
    // and 8.
    pattern->parameters.pitchDelta = {std::make_shared<DataParamInfo>(
        100, QList<float> {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f})};
    pattern->parameters.gender = {std::make_shared<DataParamInfo>(2, QList<float> {0.3f, 0.4f})};
    pattern->parameters.energy = {std::make_shared<DataParamInfo>(0, QList<float> {2.0f})};
    return pattern;
}

// Reads index 0 of the anchor groups and curves without a size check, so both patterns need at
// least one of each. The ASSERT leaves only this helper; the calling test goes on.
void expectSame(const SingPatternInfo &a, const SingPatternInfo &b)
{
    ASSERT_EQ(a.notes.size(), b.notes.size());
    for (qsizetype i = 0; i < a.notes.size(); ++i) {
        EXPECT_EQ(a.notes[i]->pos, b.notes[i]->pos);
        EXPECT_EQ(a.notes[i]->dur, b.notes[i]->dur);
        EXPECT_EQ(a.notes[i]->headConsonants, b.notes[i]->headConsonants);
        EXPECT_EQ(a.notes[i]->tailConsonants, b.notes[i]->tailConsonants);
    }
    EXPECT_EQ(a.parameters.anchorGroups[0][0].pitch, b.parameters.anchorGroups[0][0].pitch);
    EXPECT_EQ(a.parameters.pitchDelta[0]->values, b.parameters.pitchDelta[0]->values);
    EXPECT_EQ(a.parameters.gender[0]->values, b.parameters.gender[0]->values);
}

TEST(DoubleTrackTest, ReproduciblePerSeed)
{
    auto a = makePattern();
    auto b = makePattern();
    auto c = makePattern();
    a->doubleRandom(42, 4, 0.5, 10, 20, 0.2);
    // The seeds 42 and 30064771114 differ only above bit 31 and must give the same result.
    b->doubleRandom(42 + (quint64(7) << 32), 4, 0.5, 10, 20, 0.2); // same low 32 bits
    c->doubleRandom(43, 4, 0.5, 10, 20, 0.2);
    expectSame(*a, *b);
    // Without these two checks, a doubling that ignored its seed or changed nothing would still
    // pass the comparison above.
    EXPECT_NE(a->parameters.pitchDelta[0]->values, c->parameters.pitchDelta[0]->values);
    EXPECT_NE(a->parameters.pitchDelta[0]->values, makePattern()->parameters.pitchDelta[0]->values);
}

TEST(DoubleTrackTest, ZeroAmountsOnlyDensifyGender)
{
    auto pattern = makePattern();
    pattern->doubleRandom(7, 4, 0, 0, 0, 0);
    const auto original = makePattern();
    ASSERT_EQ(pattern->parameters.gender.size(), 1);
    EXPECT_EQ(pattern->parameters.gender[0]->offset, 0);
    // Gender comes back with one value per tick from 0 to 1000, both ends included, hence 1001.
    // The two source values started at offset 2, so they land on indices 2 and 3, and the rest is
    // filled with 0.
    QList<float> dense(1001, 0.0f);
    dense[2] = 0.3f;
    dense[3] = 0.4f;
    EXPECT_EQ(pattern->parameters.gender[0]->values, dense);
    EXPECT_EQ(pattern->notes[0]->pos, 0);
    EXPECT_EQ(pattern->notes[0]->dur, 480);
    EXPECT_EQ(pattern->notes[0]->headConsonants, QList<int>({5, 30}));
    EXPECT_EQ(
        pattern->parameters.pitchDelta[0]->values, original->parameters.pitchDelta[0]->values);
    EXPECT_EQ(pattern->parameters.anchorGroups[0][1].pitch, 62);
    EXPECT_EQ(pattern->parameters.energy[0]->values, QList<float>({2.0f}));
}

TEST(DoubleTrackTest, DoubledNotesStayUsable)
{
    // Many seeds are tried because a single one might never draw a shift large enough to reach the
    // limits.
    for (quint64 seed = 0; seed < 200; ++seed) {
        auto pattern = makePattern();
        pattern->doubleRandom(seed, 4, 0, 0, 20, 0);
        for (const auto &note : pattern->notes) {
            // The first note already starts at 0, so any shift to the left has to be stopped
            // there.
            EXPECT_GE(note->pos, 0) << seed;
            EXPECT_GE(note->dur, 15) << seed;
            for (int length : note->headConsonants + note->tailConsonants)
                EXPECT_GE(length, 0) << seed;
        }
        // The start may move by the full amount either way, here from 460 to 500.
        EXPECT_LE(std::abs(pattern->notes[1]->pos - 480), 20);
    }
}

TEST(DoubleTrackTest, PitchCurveFollowsRandomControlPoints)
{
    // One segment of 10 values with points every 4 ticks: control points at 0, 4 and 8,
    // value 9 on the line through the last two. A pitch range of 0 and a scale of 100 %
    // give values v * (1 + r) with r linear between control points.
    auto pattern = makePattern();
    // With all values at 1 the result is 1 + r itself, so the line between control points can be
    // read straight from the values.
    pattern->parameters.pitchDelta[0]->values = QList<float>(10, 1.0f);
    pattern->doubleRandom(5, 4, 0, 100, 0, 0);
    const QList<float> v = pattern->parameters.pitchDelta[0]->values;
    // Index 2 lies halfway between the control points 0 and 4, so both halves must rise by the
    // same amount; index 6 does the same for 4 and 8.
    EXPECT_NEAR(v[2] - v[0], v[4] - v[2], 1e-5);
    EXPECT_NEAR(v[6] - v[4], v[8] - v[6], 1e-5);
    EXPECT_NEAR(v[9] - v[8], (v[8] - v[4]) / 4, 1e-5);
    // The bounds allow r from -2.5 to 2.5 around the starting value of 1.
    for (float value : v)
        EXPECT_TRUE(value >= -1.5f && value <= 3.5f);
}

TEST(DoubleTrackTest, NonPositiveIntervalChangesNothing)
{
    auto pattern = makePattern();
    // The other amounts are all nonzero, so only the interval of 0 can be what keeps the pattern
    // unchanged.
    pattern->doubleRandom(1, 0, 1, 1, 1, 1);
    expectSame(*pattern, *makePattern());
}

TEST(DoubleTrackTest, TrackCopiesItsPatterns)
{
    SingTrackInfo track("#fff", SingerMixInfo(), LanguageNS::Language::JPN);
    track.name = "Lead";
    track.patterns = {makePattern(), makePattern(), makePattern()};
    const auto doubled = track.doubleTrack(99, 4, 0.5, 10, 20, 0.2);
    ASSERT_NE(doubled, nullptr);
    EXPECT_EQ(doubled->name, "Lead");
    EXPECT_EQ(doubled->language, LanguageNS::Language::JPN);
    ASSERT_EQ(doubled->patterns.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NE(doubled->patterns[i], track.patterns[i]);
        // Notes are held by shared pointers; a copied pattern that kept the same note objects
        // would pass its random shifts on to the source track.
        EXPECT_NE(doubled->patterns[i]->notes[0], track.patterns[i]->notes[0]);
        expectSame(*track.patterns[i], *makePattern()); // the original is untouched
    }
    // Equal patterns get equal deviations wherever they stand in the track, so a repeated part
    // stays a repeat after doubling.
    expectSame(*doubled->patterns[0], *doubled->patterns[2]);
}

} // namespace
