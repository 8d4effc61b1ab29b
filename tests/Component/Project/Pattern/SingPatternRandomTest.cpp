/*
 * Checks the two ways a SingPattern varies itself at random: randomDouble, steered by a similarity
 * and a clock value, and doubleRandom, steered by a seed, a spacing and ranges. Some tests state
 * rules that have to hold whatever is drawn and try many seeds, with counters that show the
 * interesting case did occur. Others repeat the seeding and the draws on their own
 * QRandomGenerator in the same order, so a draw added, removed or moved in either method shifts
 * the expectations after it. A ScopedTempoMap is set up before the patterns are built.
 */
#include <gtest/gtest.h>

#include <QPointF>
#include <QRandomGenerator>

#include <cmath>
#include <tuple>

#include "Base/Utils/Curve/CurveUtils.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/SingNoteGroup.h"
#include "SingPatternTestSupport.h"

namespace {

using SingPatternTestSupport::ScopedTempoMap;
using SingPatternTestSupport::TempoMap;

// Heads and tails are consonant lengths in ticks; the head ones lie before pos, so a note at 760
// with {20, 10} begins at 730. The pitch is fixed at 60, as these tests look at timing and stored
// layers.
std::shared_ptr<SingNoteInfo> noteInfo(int pos, int dur, const QString &lyric,
    const QList<int> &heads, const QList<int> &tails, int brLen)
{
    return std::make_shared<SingNoteInfo>(
        pos, dur, 60, lyric, Syllable(), LanguageNS::Language::ENG, heads, tails, nullptr, brLen);
}

constexpr int kPatternDur = 3840;

// Touching tenuto pairs, a 20-tick note, a vowel long enough to damp the drift, a
// breath before the first note, an anchor group and user pitch over part of the pattern;
// every layer grown 20 ticks past the pattern's end.
std::shared_ptr<SingPattern> songPattern()
{
    const QList<std::shared_ptr<SingNoteInfo>> notes {
        noteInfo(120, 240, "la", {30}, {}, 60),
        noteInfo(360, 240, "-", {}, {}, 0),
        noteInfo(700, 20, "ma", {5}, {12}, 40),
        noteInfo(760, 960, "ni", {20, 10}, {30}, 0),
        noteInfo(1800, 480, "sa", {}, {20}, 30),
        noteInfo(2280, 480, "-", {}, {}, 0),
        noteInfo(3000, 600, "ta", {15}, {}, 50),
    };
    ParametersInfo parameters;
    // The group lies inside the tenuto at 2280 to 2760 and clear of both user pitch runs, 100 to
    // 1599 and 2000 to 2399, so user pitch found there later has to come from the anchors.
    parameters.anchorGroups
        = {{AnchorInfo(2450, 62.0, 0), AnchorInfo(2550, 63.5, 1), AnchorInfo(2650, 62.0, 0)}};
    parameters.pitchDelta = {std::make_shared<DataParamInfo>(100, QList<float>(1500, 0.3f)),
        std::make_shared<DataParamInfo>(2000, QList<float>(400, -0.2f))};
    const auto pattern = std::make_shared<SingPattern>(std::make_shared<SingPatternInfo>(
        QStringLiteral("p"), 960, kPatternDur, 0, kPatternDur, true, notes, parameters));
    // Writes ticks 3850 to 3859, past the pattern's end at 3840, which makes the layers longer
    // than the pattern needs.
    pattern->setUserPitchDelta(MetaRealParamInfo(
        DataParamInfo(kPatternDur + 10, QList<float>(10, 0.5f)), QList<bool>(10, true)));
    return pattern;
}

// A copy of a note's timing. The pattern hands out shared pointers to its live notes, so a
// before-and-after comparison through those could see the changed note twice.
struct NoteState
{
    int pos;
    int dur;
    bool tenuto;
    QList<int> heads;
    QList<int> tails;
    int brLen;
};

QList<NoteState> noteStates(const SingPattern &pattern)
{
    QList<NoteState> states;
    for (const auto &note : pattern.notes())
        states.append({note->pos(), note->dur(), note->isTenutoNote(), note->headConsonants(),
            note->tailConsonants(), note->brLen()});
    return states;
}

QList<float> maskedValues(const MetaRealParamInfo &range)
{
    QList<float> values = range.data();
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (!range.mask().value(i))
            values[i] = std::nanf("");
    }
    return values;
}

// Notes, anchors and every stored layer (unset entries of masked layers compare as unset).
void expectSameState(const SingPattern &a, const SingPattern &b)
{
    ASSERT_EQ(a.paramLength(), b.paramLength());
    const QList<NoteState> na = noteStates(a);
    const QList<NoteState> nb = noteStates(b);
    ASSERT_EQ(na.size(), nb.size());
    for (qsizetype i = 0; i < na.size(); ++i) {
        EXPECT_EQ(na[i].pos, nb[i].pos) << i;
        EXPECT_EQ(na[i].dur, nb[i].dur) << i;
        EXPECT_EQ(na[i].heads, nb[i].heads) << i;
        EXPECT_EQ(na[i].tails, nb[i].tails) << i;
        EXPECT_EQ(na[i].brLen, nb[i].brLen) << i;
    }
    const auto ga = a.pitchDeltaAnchors().info();
    const auto gb = b.pitchDeltaAnchors().info();
    ASSERT_EQ(ga.size(), gb.size());
    for (qsizetype g = 0; g < ga.size(); ++g) {
        ASSERT_EQ(ga[g].size(), gb[g].size());
        for (qsizetype p = 0; p < ga[g].size(); ++p) {
            EXPECT_EQ(ga[g][p].pos, gb[g][p].pos);
            EXPECT_EQ(ga[g][p].pitch, gb[g][p].pitch);
            EXPECT_EQ(ga[g][p].mode, gb[g][p].mode);
        }
    }
    const int last = a.paramLength() - 1;
    const MetaParameters pa = a.getParams(0, last);
    const MetaParameters pb = b.getParams(0, last);
    // Plain list equality would fail on masked layers, because NaN is not equal to itself; two
    // unset entries count as the same here. The layers without a mask are compared directly
    // further down.
    auto sameMasked = [](const MetaRealParamInfo &x, const MetaRealParamInfo &y) {
        const QList<float> u = maskedValues(x);
        const QList<float> v = maskedValues(y);
        if (u.size() != v.size())
            return false;
        for (qsizetype i = 0; i < u.size(); ++i) {
            if (!(u[i] == v[i] || (std::isnan(u[i]) && std::isnan(v[i]))))
                return false;
        }
        return true;
    };
    EXPECT_TRUE(sameMasked(pa.pitchDelta, pb.pitchDelta));
    EXPECT_TRUE(sameMasked(pa.realEnergy, pb.realEnergy));
    EXPECT_TRUE(sameMasked(pa.realTension, pb.realTension));
    EXPECT_TRUE(sameMasked(pa.realBreathiness, pb.realBreathiness));
    EXPECT_TRUE(sameMasked(pa.realFalsetto, pb.realFalsetto));
    EXPECT_TRUE(sameMasked(pa.vuv, pb.vuv));
    EXPECT_EQ(pa.energy.data(), pb.energy.data());
    EXPECT_EQ(pa.tension.data(), pb.tension.data());
    EXPECT_EQ(pa.breathiness.data(), pb.breathiness.data());
    EXPECT_EQ(pa.falsetto.data(), pb.falsetto.data());
    EXPECT_EQ(pa.gender.data(), pb.gender.data());
}

class SingPatternRandomDoubleTest : public ::testing::TestWithParam<std::tuple<qint64, TempoMap>>
{
protected:
    ScopedTempoMap tempo {std::get<1>(GetParam())};
};

// The invariants of a second take, at both ends of the similarity range and with and
// without pitch variation, for a handful of clock readings on both tempo maps.
TEST_P(SingPatternRandomDoubleTest, SecondTakeKeepsItsInvariants)
{
    for (const double similarity : {0.70, 0.95}) {
        for (const bool affectPitch : {false, true}) {
            SCOPED_TRACE(testing::Message()
                << "similarity " << similarity << " affectPitch " << affectPitch);
            const auto pattern = songPattern();
            // Each group's energy at its own level, to see it follow the group.
            const QList<SingNoteGroup> groupsBefore = SingNoteGroup::getNoteGroups(pattern);
            for (qsizetype g = 0; g < groupsBefore.size(); ++g) {
                const int from = groupsBefore[g].brPos();
                const int to = groupsBefore[g].endPos();
                // Group g gets 1.2 + 0.1 * g from its breath to the tick before its end, so the
                // value alone tells later which group it came from.
                pattern->setEnergy(MetaParamInfo(
                    DataParamInfo(from, QList<float>(to - from, 1.2f + 0.1f * float(g)))));
            }
            const QList<NoteState> before = noteStates(*pattern);
            const int lengthBefore = pattern->paramLength();
            const auto anchorsBefore = pattern->pitchDeltaAnchors().info();

            pattern->randomDouble(similarity, affectPitch, std::get<0>(GetParam()));

            // The largest shift allowed: 60 ticks at similarity 0.70 and 10 at 0.95. The slack in
            // the check below covers the rounding of 1.0 - similarity.
            const double timing = 60.0 * (1.0 - similarity) / 0.3;
            const QList<NoteState> after = noteStates(*pattern);
            ASSERT_EQ(after.size(), before.size());
            for (qsizetype k = 0; k < after.size(); ++k) {
                SCOPED_TRACE(testing::Message() << "note " << k);
                const int moved = std::abs(after[k].pos - before[k].pos);
                EXPECT_LE(moved, timing + 1e-9);
                EXPECT_GE(after[k].pos, 0);
                // A start moves by at most half the shorter of its own note and the note before.
                // The 20-tick note can move 10 ticks, and so can the 960-tick note after it, even
                // where 60 are allowed.
                EXPECT_LE(moved, before[k].dur / 2);
                if (k > 0) {
                    EXPECT_LE(moved, before[k - 1].dur / 2);
                }
                const bool hasNext = k + 1 < after.size();
                const int nextStart = hasNext ? after[k + 1].pos : kPatternDur;
                // A length below 30 is accepted when the note was cut at the next start, or at the
                // pattern's end for the last one.
                if (after[k].pos + after[k].dur != nextStart) {
                    EXPECT_GE(after[k].dur, 30);
                }
                // A tenuto that touched the note before it has to touch it still, or it would lose
                // the chain back to its lyric.
                if (hasNext && after[k + 1].tenuto
                    && before[k].pos + before[k].dur == before[k + 1].pos) {
                    EXPECT_EQ(after[k].pos + after[k].dur, after[k + 1].pos);
                }
                for (int c : after[k].heads)
                    EXPECT_GE(c, 0);
                for (int c : after[k].tails)
                    EXPECT_GE(c, 0);
                EXPECT_GE(after[k].brLen, 0);
                EXPECT_EQ(after[k].heads.size(), before[k].heads.size());
                EXPECT_EQ(after[k].tails.size(), before[k].tails.size());
            }

            // With pitch variation the anchors are turned into user pitch and removed; without it
            // they stay, and a move in time leaves their pitch alone.
            if (affectPitch) {
                EXPECT_TRUE(pattern->pitchDeltaAnchors().isEmpty());
            } else {
                ASSERT_EQ(pattern->pitchDeltaAnchors().info().size(), anchorsBefore.size());
                EXPECT_EQ(pattern->pitchDeltaAnchors().info()[0][1].pitch, 63.5);
            }

            // Every stored layer keeps its common length, entries past the pattern included.
            EXPECT_EQ(pattern->paramLength(), lengthBefore);
            // These ten ticks lie past the pattern's end, so they have to come through with their
            // mask still set.
            EXPECT_EQ(pattern->getUserPitchDelta(kPatternDur + 10, kPatternDur + 19).mask(),
                QList<bool>(10, true));

            // Each group's values moved with it.
            const QList<SingNoteGroup> groups = SingNoteGroup::getNoteGroups(pattern);
            ASSERT_EQ(groups.size(), groupsBefore.size());
            for (qsizetype g = 0; g < groups.size(); ++g) {
                const int middle = (groups[g].pos() + groups[g].effectiveTailConsonantBegin()) / 2;
                EXPECT_FLOAT_EQ(
                    pattern->getEnergy(middle, middle).data().first(), 1.2f + 0.1f * float(g))
                    << "group " << g;
            }
        }
    }
}

// Zero, one, a negative value and two large ones, on both maps: ten runs, each with four mixes of
// similarity and pitch variation.
INSTANTIATE_TEST_SUITE_P(ClockReadings, SingPatternRandomDoubleTest,
    ::testing::Combine(::testing::Values(qint64(0), qint64(1), qint64(86400000),
                           qint64(1700000000123), qint64(-5)),
        ::testing::Values(TempoMap::Constant120, TempoMap::Ramp)));

TEST(SingPatternRandomDouble, AnchorPitchBecomesUserPitch)
{
    ScopedTempoMap tempo {TempoMap::Constant120};
    const auto pattern = songPattern();
    const auto kept = songPattern();
    pattern->randomDouble(0.9, true, 7);
    kept->randomDouble(0.9, false, 7);
    // The anchor group (2450 .. 2650) lay outside the user pitch; it moved with its note
    // by at most 20 ticks.
    EXPECT_TRUE(pattern->pitchDeltaAnchors().isEmpty());
    // At similarity 0.9 a shift is at most 60 * 0.1 / 0.3 = 20 ticks, so 2480 to 2620, which is 30
    // ticks inside the anchors on each side, stays covered: 141 ticks with both ends counted.
    EXPECT_EQ(pattern->getUserPitchDelta(2480, 2620).mask(), QList<bool>(141, true));
    EXPECT_EQ(kept->getUserPitchDelta(2480, 2620).mask(), QList<bool>(141, false));
    EXPECT_EQ(kept->pitchDeltaAnchors().size(), 1);
}

// When a first group that starts within 30 ticks of the pattern start moves closer to it, its
// head consonants no longer fit before it and shrink to nothing.
TEST(SingPatternRandomDouble, FirstGroupMovedTowardsTheStartLosesItsHeadConsonants)
{
    ScopedTempoMap tempo {TempoMap::Constant120};
    int shrunk = 0;
    for (qint64 clock = 0; clock < 40; ++clock) {
        const auto pattern = std::make_shared<SingPattern>(
            std::make_shared<SingPatternInfo>(QStringLiteral("p"), 0, 960, 0, 960, true,
                QList {noteInfo(20, 400, "la", {10, 6}, {}, 0)}, ParametersInfo()));
        pattern->randomDouble(0.7, false, clock);
        const auto note = pattern->notes().first();
        // At similarity 0.7 a shift is 30 to 60 ticks long, so a note at 20 that moves left aims
        // before tick 0 and stops there, leaving no room for its 10 + 6 ticks of consonants.
        if (note->pos() < 20) {
            EXPECT_EQ(note->headConsonants(), QList<int>({0, 0})) << "clock " << clock;
            ++shrunk;
        }
    }
    // Shows that some clock did move the note left; otherwise the check inside the if could be
    // skipped every time.
    EXPECT_GT(shrunk, 0);
}

// The pitch variation drawn from a known clock: one factor per control point every 60 ticks
// over the whole user pitch run, then one drift value per control point, both curves
// sampled smoothly; the drift is added in single precision. A one-tick note at the start
// does not move, so past its new end the varied values stay in the layer (mask cleared).
TEST(SingPatternRandomDouble, PitchVariationFollowsTheClock)
{
    ScopedTempoMap tempo {TempoMap::Constant120};
    for (const qint64 clock : {qint64(11), qint64(1700000000123)}) {
        SCOPED_TRACE(testing::Message() << "clock " << clock);
        // Half of a one-tick note is 0 in whole ticks, so the note has no room to move; its length
        // still rises to the 30-tick minimum.
        const auto pattern
            = std::make_shared<SingPattern>(std::make_shared<SingPatternInfo>(QStringLiteral("p"),
                0, 960, 0, 960, true, QList {noteInfo(0, 1, "la", {}, {}, 0)}, ParametersInfo()));
        pattern->setUserPitchDelta(
            MetaRealParamInfo(DataParamInfo(0, QList<float>(961, 0.5f)), QList<bool>(961, true)));

        pattern->randomDouble(0.7, true, clock);

        // The clock is cut to its low 32 bits for the first seed, and the low 32 bits of the first
        // 64-bit number drawn from it become the seed for the draws.
        QRandomGenerator generator {quint32(quint64(clock))};
        generator.seed(quint32(generator.generate64()));
        QList<QPointF> factors;
        QList<QPointF> drift;
        // 17 points at 0, 60 and so on to 960 span the 961 stored values. Each factor lies between
        // 0.5 and 1, so the user's pitch is scaled down and not up. All factors are drawn before
        // the first drift value.
        for (int j = 0; j < 17; ++j)
            factors.append(QPointF(60.0 * j, 0.5 * generator.generateDouble() + 0.5));
        for (int j = 0; j < 17; ++j) {
            const double t = (2.0 * generator.generateDouble() - 1.0) * 0.5;
            // Turns t, from -0.5 to 0.5, into a value whose size is between 0.5 and 1: 0.2 becomes
            // 0.8 and -0.2 becomes -0.8. Drifts close to 0 thus do not occur; 0.8 gives a drift of
            // 0.4.
            const double v = t < 0.0 ? -(1.0 - std::abs(t)) : 1.0 - std::abs(t);
            drift.append(QPointF(60.0 * j, v * 50.0 / 100.0));
        }
        QList<double> ticks;
        for (int k = 0; k <= 960; ++k)
            ticks.append(k);
        const QList<double> f = CurveUtils::getMonotonicHermiteSampleAt(factors, ticks);
        const QList<double> d = CurveUtils::getMonotonicHermiteSampleAt(drift, ticks);

        ASSERT_EQ(pattern->notes().first()->pos(), 0);
        ASSERT_EQ(pattern->notes().first()->endPos(), 30);
        // Starts at 31, past the note's new end at 30, so the values read are those the pitch
        // variation left behind.
        const QList<float> values = pattern->getUserPitchDelta(31, 960).data();
        for (int k = 31; k <= 960; ++k) {
            // The product is narrowed to float before the drift is added. The check is for exact
            // equality, so adding in double and narrowing once could differ in the last bit. A
            // factor of 0.8 and a drift of 0.4 give 0.4 + 0.4 = 0.8.
            const float expected = float(0.5 * f[k]) + float(d[k]);
            ASSERT_EQ(values[k - 31], expected) << "tick " << k;
        }
    }
}

// Note timing drawn from a known clock (no pitch variation, so these are the first draws):
// per note the shift, the lengthening, one per head and tail consonant and the breath; the
// room of each start is half a neighbour's length; a note close to the next is drawn
// towards it; lengths floor at 30 ticks; the clean-up cuts at the next start.
TEST(SingPatternRandomDouble, NoteTimingFollowsTheClock)
{
    ScopedTempoMap tempo {TempoMap::Constant120};
    for (const qint64 clock : {qint64(3), qint64(1700000000123), qint64(86400000)}) {
        SCOPED_TRACE(testing::Message() << "clock " << clock);
        const auto pattern = std::make_shared<SingPattern>(std::make_shared<SingPatternInfo>(
            QStringLiteral("p"), 0, 960, 0, 960, true,
            QList {noteInfo(100, 200, "la", {20}, {30}, 60), noteInfo(300, 20, "ma", {}, {}, 0)},
            ParametersInfo()));

        pattern->randomDouble(0.7, false, clock);

        QRandomGenerator generator {quint32(quint64(clock))};
        generator.seed(quint32(generator.generate64()));
        const auto v = [&generator] {
            const double t = (2.0 * generator.generateDouble() - 1.0) * 0.5;
            return t < 0.0 ? -(1.0 - std::abs(t)) : 1.0 - std::abs(t);
        };
        // Rooms 100, 10, 10; T = 60, C = 15.
        const double shift0 = 60.0 * v();
        // The largest change is the smaller of 60 and the room, so the first start may move by 60
        // but its length by 10, half of the 20-tick note that follows.
        const double lengthen0 = 10.0 * v();
        const int start0 = int(std::trunc(100 + shift0));
        // Pull towards the next note, by how near the moved note's end comes to 300. With v() at
        // -0.75 the shift is -45 and the start 55; the end at 255 leaves 45 ticks, q0 is 2 - 45 /
        // 60 = 1.25 and the pull 1.25 * 1.25 * 15 = 23.4 ticks. From a distance of 120 ticks on
        // there is none.
        const double q0 = std::max(0.0, 2.0 - (300 - (start0 + 200)) / 60.0);
        // Taking shift0 off again keeps the end in place when the start moves. With lengthen0 at
        // 7.5 the example goes on to 23.4 + 200 + 7.5 + 45 = 275.9, cut to 275.
        int length0 = std::max(30, int(std::trunc(q0 * q0 * 15.0 + 200 + lengthen0 - shift0)));
        // Growth is capped at 10 for the 20-tick head but shrinking is not, so the result lies
        // between 5 and 30.
        const int head0 = int(std::trunc(std::min(v() * 15.0, 10.0) + 20));
        const int tail0 = int(std::trunc(std::min(v() * 15.0, 15.0) + 30));
        int breath0 = int(std::trunc(v() * 15.0 + 60));
        const double shift1 = 10.0 * v();
        const double lengthen1 = 10.0 * v();
        const int start1 = int(std::trunc(300 + shift1));
        // No note follows, so there is no pull. A shift and a lengthening of 7.5 each leave 20
        // ticks, which the minimum raises to 30.
        const int length1 = std::max(30, int(std::trunc(20 + lengthen1 - shift1)));
        // The cut comes after both starts are known: with shift1 at 7.5 the second note starts at
        // 307, and the 275 ticks from 55 become 252.
        length0 = std::min(start1 - start0, length0);
        // The breath cannot reach back past tick 0, and one no longer than the head consonants is
        // dropped.
        breath0 = std::min(start0, breath0);
        if (breath0 <= head0)
            breath0 = 0;

        const auto notes = pattern->notes();
        EXPECT_EQ(notes[0]->pos(), start0);
        EXPECT_EQ(notes[0]->dur(), length0);
        EXPECT_EQ(notes[0]->headConsonants(), QList<int>({head0}));
        EXPECT_EQ(notes[0]->tailConsonants(), QList<int>({tail0}));
        EXPECT_EQ(notes[0]->brLen(), breath0);
        EXPECT_EQ(notes[1]->pos(), start1);
        EXPECT_EQ(notes[1]->dur(), length1);
        EXPECT_EQ(notes[1]->brLen(), 0);
    }
}

TEST(SingPatternRandomDouble, NothingChangesWithoutNotesOrAtFullSimilarity)
{
    ScopedTempoMap tempo {TempoMap::Constant120};
    {
        const auto info = std::make_shared<SingPatternInfo>(960, kPatternDur);
        info->parameters.anchorGroups = {{AnchorInfo(100, 60.0, 0), AnchorInfo(300, 62.0, 0)}};
        info->parameters.pitchDelta
            = {std::make_shared<DataParamInfo>(500, QList<float>(50, 1.0f))};
        // Both are built from the same description, with anchors and user pitch but no notes;
        // randomDouble has to leave even those alone, whereas doubleRandom varies them in a later
        // test.
        const auto pattern = std::make_shared<SingPattern>(info);
        const auto reference = std::make_shared<SingPattern>(info);
        pattern->randomDouble(0.7, true, 42);
        expectSameState(*pattern, *reference);
    }
    // At 1 the largest shift works out to 0, and above 1 it would be negative.
    for (const double similarity : {1.0, 1.5}) {
        const auto pattern = songPattern();
        const auto reference = songPattern();
        pattern->randomDouble(similarity, true, 42);
        expectSameState(*pattern, *reference);
    }
    // Not held by a shared pointer: refused before anything changes.
    SingPattern loose(std::make_shared<SingPatternInfo>(QStringLiteral("p"), 0, 960, 0, 960, true,
        QList {noteInfo(0, 480, "la", {}, {}, 0)}, ParametersInfo()));
    loose.randomDouble(0.7, true, 42);
    EXPECT_EQ(loose.notes().first()->pos(), 0);
    EXPECT_EQ(loose.notes().first()->dur(), 480);
}

TEST(SingPatternDoubleRandom, SameSeedGivesTheSameResult)
{
    ScopedTempoMap tempo {TempoMap::Constant120};
    const auto first = songPattern();
    const auto second = songPattern();
    first->doubleRandom(1234567890123ULL, 120, 30, 10, 40, 0.1);
    second->doubleRandom(1234567890123ULL, 120, 30, 10, 40, 0.1);
    expectSameState(*first, *second);

    const auto other = songPattern();
    other->doubleRandom(99, 120, 30, 10, 40, 0.1);
    // Packs start and length into one number, such as 120 and 240 into 1200240, so that a
    // difference in either is enough.
    EXPECT_NE(noteStates(*other)[0].pos * 10000 + noteStates(*other)[0].dur,
        noteStates(*first)[0].pos * 10000 + noteStates(*first)[0].dur);
}

// A note whose values covered ticks 0 .. 100 (101 values) now covers 50 ticks: tick k
// takes stored value trunc(101 k / 50).
TEST(SingPatternDoubleRandom, CarriesEachNotesValuesOntoItsNewSpan)
{
    ScopedTempoMap tempo {TempoMap::Constant120};
    // The next note overlaps, so the clean-up cuts the first one at its start.
    const auto pattern = std::make_shared<SingPattern>(
        std::make_shared<SingPatternInfo>(QStringLiteral("p"), 0, 400, 0, 400, true,
            QList {noteInfo(0, 100, "la", {}, {}, 0), noteInfo(50, 100, "ma", {}, {}, 0)},
            ParametersInfo()));
    // Each value is its own tick number, so a value read later names the tick it was taken from.
    QList<float> ramp;
    for (int t = 0; t <= 150; ++t)
        ramp.append(float(t));
    pattern->setEnergy(MetaParamInfo(DataParamInfo(0, ramp)));
    QList<bool> mask;
    for (int t = 0; t <= 150; ++t)
        mask.append(t % 3 == 0);
    pattern->setEnergy(MetaRealParamInfo(DataParamInfo(0, ramp), mask));

    // The range has to be above 0, or the call does nothing; 0.001 is small enough to leave the
    // cut at tick 50 to set the length.
    pattern->doubleRandom(3, 120, 0, 0, 0.001, 0);

    const auto note = pattern->notes().first();
    ASSERT_EQ(note->pos(), 0);
    ASSERT_EQ(note->endPos(), 50);
    const QList<float> energy = pattern->getEnergy(0, 49).data();
    const MetaRealParamInfo real = pattern->getRealEnergy(0, 49);
    for (int k = 0; k < 50; ++k) {
        // Whole-number division: tick 1 takes 101 / 50 = 2, tick 3 takes 303 / 50 = 6 and tick 49
        // takes 4949 / 50 = 98. The mask follows the same index.
        const int stored = 101 * k / 50;
        EXPECT_EQ(energy[k], float(stored)) << k;
        EXPECT_EQ(real.data()[k], float(stored)) << k;
        EXPECT_EQ(real.mask()[k], stored % 3 == 0) << k;
    }
    EXPECT_EQ(energy[1], 2.0f);
    EXPECT_EQ(energy[49], 98.0f);
}

// Beside a note without length the neighbour keeps its timing (the clean-up still cuts it at
// the next start), and a length that the draws would make shorter than 15 ticks becomes 15.
TEST(SingPatternDoubleRandom, NoteWithoutLengthAndShortLengths)
{
    ScopedTempoMap tempo {TempoMap::Constant120};
    int floored = 0;
    for (unsigned long long seed = 1; seed <= 20; ++seed) {
        const auto pattern = std::make_shared<SingPattern>(
            std::make_shared<SingPatternInfo>(QStringLiteral("p"), 0, 1000, 0, 1000, true,
                QList {noteInfo(100, 320, "la", {}, {}, 0), noteInfo(400, 0, "ma", {}, {}, 0),
                    noteInfo(600, 200, "ni", {}, {}, 0)},
                ParametersInfo()));
        pattern->doubleRandom(seed, 120, 0, 0, 40, 0);

        const auto notes = pattern->notes();
        EXPECT_EQ(notes[0]->pos(), 100) << "seed " << seed;
        // The second note moves by up to 40 ticks. With it at 440 the first keeps its 320 ticks;
        // with it at 370 the first is cut to 270.
        EXPECT_EQ(notes[0]->dur(), std::min(320, notes[1]->pos() - 100)) << "seed " << seed;
        EXPECT_GE(notes[1]->dur(), 15) << "seed " << seed;
        // Counts the runs in which the minimum was needed, for example a change of 20 and a shift
        // of 30, which give 0 + 20 - 30 = -10.
        floored += notes[1]->dur() == 15 ? 1 : 0;
    }
    EXPECT_GT(floored, 0);
}

// A note at the pattern start never moves before it; its values carried from before tick 0
// are dropped, and those carried past the layers' end grow every layer.
TEST(SingPatternDoubleRandom, StartStaysInThePatternAndTheLayersGrow)
{
    ScopedTempoMap tempo {TempoMap::Constant120};
    // Each counter has to rise above 0 over the twenty seeds, so that all three cases are known to
    // have been met.
    int atStart = 0;
    int dropped = 0;
    int grown = 0;
    for (unsigned long long seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        const auto pattern = std::make_shared<SingPattern>(
            std::make_shared<SingPatternInfo>(QStringLiteral("p"), 0, 203, 0, 203, true,
                QList {noteInfo(3, 200, "la", {30}, {}, 0)}, ParametersInfo()));
        pattern->setEnergy(MetaParamInfo(DataParamInfo(0, QList<float>(204, 1.5f))));

        pattern->doubleRandom(seed, 120, 0, 0, 40, 0);

        const auto note = pattern->notes().first();
        EXPECT_GE(note->pos(), 0);
        // A left shift is at least 12 ticks, more than the 3 in front of the note, so it ends at
        // 0.
        atStart += note->pos() == 0 ? 1 : 0;
        dropped += note->startPos() < 0 ? 1 : 0;
        const int end = note->endPos();
        EXPECT_EQ(pattern->paramLength(), std::max(end, 204));
        if (end > 204) {
            ++grown;
            // The last tick holds carried energy, while gender, which was not written, grew by as
            // much and reads 0.
            EXPECT_EQ(pattern->getEnergy(end - 1, end - 1).data().first(), 1.5f);
            EXPECT_EQ(pattern->getGender(end - 1, end - 1).data().first(), 0.0f);
        }
    }
    EXPECT_GT(atStart, 0);
    EXPECT_GT(dropped, 0);
    EXPECT_GT(grown, 0);
}

// The draws of a known seed, in order: shift and length change, each drawn again until it
// is at least 0.3 w away from 0; one per head and tail consonant; then the user pitch
// factors and offsets run by run; then the gender curve.
TEST(SingPatternDoubleRandom, DrawsFollowTheSeed)
{
    ScopedTempoMap tempo {TempoMap::Constant120};
    for (const unsigned long long seed : {1ULL, 77ULL, 123456789012ULL}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        ParametersInfo parameters;
        parameters.pitchDelta = {std::make_shared<DataParamInfo>(700, QList<float>(50, 0.5f))};
        const auto pattern = std::make_shared<SingPattern>(
            std::make_shared<SingPatternInfo>(QStringLiteral("p"), 0, 1000, 0, 1000, true,
                QList {noteInfo(200, 300, "la", {20}, {10}, 0)}, parameters));

        pattern->doubleRandom(seed, 120, 30, 10, 40, 0.2);

        // The seed is cut to its low 32 bits, so seeds that agree in those give the same draws.
        QRandomGenerator generator {quint32(seed)};
        const auto r = [&generator] { return 2.0 * generator.generateDouble() - 1.0; };
        const auto far = [&r] {
            double x = 0.0;
            // Repeats until the value is at least 0.3 * 40 = 12 ticks from 0, so the number of
            // draws used here can differ from seed to seed.
            do {
                x = r() * 40.0;
            } while (std::abs(x) < 12.0);
            return x;
        };
        const double shift = far();
        const double change = far();
        const int start = int(std::trunc(200 + shift));
        // The end moves by the change alone: a shift of 20 and a change of -15 give start 220,
        // length 265 and end 485, which is 500 - 15.
        const int length = int(std::trunc(change + 300 - shift));
        const int head = int(std::trunc(r() * 5.0 + 20));
        const int tail = int(std::trunc(r() * 5.0 + 10));
        // One factor from 0.9 to 1.1 and one offset of up to 0.3 serve the whole run, so its 50
        // values stay equal. The scaled value is narrowed to float before the offset is added,
        // which the exact comparison depends on.
        const float scaled = float(0.5 * (r() * 0.1 + 1.0));
        const float pitch = float(scaled + r() * 0.3);
        QList<QPointF> genderPoints;
        // Nine points reach from 0 to 960, while the layer goes on to 1000; the ticks past the
        // last point take what getSampleAt gives there.
        for (int j = 0; j < 9; ++j)
            genderPoints.append(QPointF(120.0 * j, r() * 0.2));
        QList<double> ticks;
        for (int i = 0; i <= 1000; ++i)
            ticks.append(i);
        const QList<double> gender = CurveUtils::getSampleAt(genderPoints, ticks);

        const auto note = pattern->notes().first();
        EXPECT_EQ(note->pos(), start);
        EXPECT_EQ(note->dur(), length);
        EXPECT_EQ(note->headConsonants(), QList<int>({head}));
        EXPECT_EQ(note->tailConsonants(), QList<int>({tail}));
        EXPECT_EQ(pattern->getUserPitchDelta(700, 749).data(), QList<float>(50, pitch));
        const QList<float> genderLayer = pattern->getGender(0, 1000).data();
        for (int i = 0; i <= 1000; ++i)
            ASSERT_EQ(genderLayer[i], float(gender[i])) << "tick " << i;
    }
}

TEST(SingPatternDoubleRandom, PatternWithoutNotesStillVaries)
{
    ScopedTempoMap tempo {TempoMap::Constant120};
    const auto info = std::make_shared<SingPatternInfo>(0, 960);
    info->parameters.anchorGroups = {{AnchorInfo(100, 60.0, 0), AnchorInfo(300, 62.0, 0)}};
    info->parameters.pitchDelta = {std::make_shared<DataParamInfo>(500, QList<float>(50, 1.0f))};
    const auto pattern = std::make_shared<SingPattern>(info);

    pattern->doubleRandom(5, 120, 0.5, 10, 40, 0.2);

    const auto anchors = pattern->pitchDeltaAnchors().info();
    ASSERT_EQ(anchors.size(), 1);
    ASSERT_EQ(anchors[0].size(), 2);
    // Without notes nothing moves in time: the anchor's pitch changes by up to 0.5 while its
    // position stays at 100.
    EXPECT_NE(anchors[0][0].pitch, 60.0);
    EXPECT_LE(std::abs(anchors[0][0].pitch - 60.0), 0.5);
    EXPECT_EQ(anchors[0][0].pos, 100.0);
    const MetaRealParamInfo pitch = pattern->getUserPitchDelta(500, 549);
    EXPECT_EQ(pitch.mask(), QList<bool>(50, true));
    EXPECT_NE(pitch.data(), QList<float>(50, 1.0f));
    // The tick before the run stays unset: variation changes stored values and does not widen the
    // run.
    EXPECT_FALSE(pattern->getUserPitchDelta(499, 499).mask().first());
    const QList<float> gender = pattern->getGender(0, 960).data();
    EXPECT_NE(gender, QList<float>(961, 0.0f));
    for (float g : gender)
        EXPECT_LE(std::abs(g), 0.2f + 1e-6f);
}

TEST(SingPatternDoubleRandom, NonPositiveSpacingOrRangeChangesNothing)
{
    ScopedTempoMap tempo {TempoMap::Constant120};
    // One argument is bad in each row, so both are tested on their own. NaN is in the list because
    // it is not less than or equal to 0, and a check written as spacing <= 0 would let it through.
    for (const auto &[spacing, range] : QList<std::pair<double, double>> {
             {0, 40}, {-1, 40}, {120, 0}, {120, -3}, {std::nan(""), 40}}) {
        const auto pattern = songPattern();
        const auto reference = songPattern();
        pattern->doubleRandom(5, spacing, 30, 10, range, 0.2);
        expectSameState(*pattern, *reference);
    }
}

} // namespace
