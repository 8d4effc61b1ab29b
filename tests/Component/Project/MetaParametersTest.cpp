/*
 * Checks how parameter curves, with and without a mask, are laid over each other and resampled to
 * a new length. The range and masked helpers build the curves from a start and a list of values.
 * The last test then scales a whole bundle and expects its members to end up on the same ticks.
 */
#include <gtest/gtest.h>

#include "Component/Project/MetaParameters.h"

namespace {

MetaParamInfo range(int start, const QList<float> &values)
{
    return MetaParamInfo(DataParamInfo(start, values));
}

MetaRealParamInfo masked(int start, const QList<float> &values, const QList<bool> &mask)
{
    return MetaRealParamInfo(DataParamInfo(start, values), mask);
}

TEST(MetaParametersTest, CoverOverlaysTheOtherRange)
{
    // The result spans both ranges and b wins where they overlap. Ticks that neither covers become
    // 0: a value at 0 and one at 3 leave two zeros between them, in whichever order they are
    // combined.
    const struct
    {
        MetaParamInfo a;
        MetaParamInfo b;
        int start;
        QList<float> data;
    } cases[] = {
        {range(10, {1, 2, 3}), range(11, {9}), 10, {1, 9, 3}},
        {range(0, {1}), range(3, {2}), 0, {1, 0, 0, 2}},
        {range(3, {2}), range(0, {1}), 0, {1, 0, 0, 2}},
        {range(0, {1, 2, 3, 4}), range(1, {7, 8}), 0, {1, 7, 8, 4}},
        {range(1, {7, 8}), range(0, {1, 2, 3, 4}), 0, {1, 2, 3, 4}},
    };
    for (const auto &c : cases) {
        const MetaParamInfo result = c.a.coverBy(c.b);
        EXPECT_EQ(result.start(), c.start);
        EXPECT_EQ(result.data(), c.data);
        // end() is one past the last value: start 10 with three values gives 13.
        EXPECT_EQ(result.end(), c.start + c.data.size());
    }
}

TEST(MetaParametersTest, MaskedCoverReplacesWhereTheOtherLies)
{
    // The covering value replaces the old one even though its own mask is false, and brings that
    // false along.
    const MetaRealParamInfo result
        = masked(0, {1, 2, 3}, {true, true, true}).coverBy(masked(1, {7}, {false}));
    EXPECT_EQ(result.start(), 0);
    EXPECT_EQ(result.data(), QList<float>({1, 7, 3}));
    EXPECT_EQ(result.mask(), QList<bool>({true, false, true}));

    const MetaRealParamInfo gap = masked(0, {1}, {true}).coverBy(masked(3, {2}, {true}));
    EXPECT_EQ(gap.data(), QList<float>({1, 0, 0, 2}));
    // Ticks filled in between the two ranges are masked out, which tells them from real zeros.
    EXPECT_EQ(gap.mask(), QList<bool>({true, false, false, true}));
}

TEST(MetaParametersTest, ScaleResamplesBetweenTheEnds)
{
    // scaleTo includes its end tick, so 0 to 4 gives five values in steps of 10 / 4 = 2.5. The old
    // start of 5 has no influence.
    const MetaParamInfo stretched = range(5, {0, 10}).scaleTo(0, 4);
    EXPECT_EQ(stretched.start(), 0);
    EXPECT_EQ(stretched.data(), QList<float>({0, 2.5f, 5, 7.5f, 10}));
    EXPECT_EQ(range(0, {0, 10, 20}).scaleTo(0, 1).data(), QList<float>({0, 20}));
    // With start and end equal there is room for one value, and it is the last of the source.
    EXPECT_EQ(range(0, {0, 10, 20}).scaleTo(3, 3).data(), QList<float>({20}));
    // A single value is repeated instead of stopping the program.
    EXPECT_EQ(range(2, {4}).scaleTo(0, 3).data(), QList<float>({4, 4, 4, 4}));
    EXPECT_TRUE(range(2, {}).scaleTo(0, 3).data().isEmpty());

    // A resampled tick is true only if the source entries it falls between are both true. Here the
    // ticks map to 0, 0.25, 0.5, 0.75 and 1, so just the first one, exactly on a true entry, stays
    // true.
    EXPECT_EQ(masked(0, {1, 2}, {true, false}).scaleTo(0, 4).mask(),
        QList<bool>({true, false, false, false, false}));
    EXPECT_EQ(masked(0, {1, 2, 3}, {true, true, false}).scaleTo(0, 4).mask(),
        QList<bool>({true, true, true, false, false}));
    EXPECT_EQ(masked(0, {1}, {true}).scaleTo(0, 2).mask(), QList<bool>({true, true, true}));
}

TEST(MetaParametersTest, BundleScalesEveryRangeAlike)
{
    // The members differ in start and length on purpose, so equal sizes after scaling cannot come
    // from equal input.
    const MetaParameters bundle(masked(0, {1, 2, 3}, {true, true, true}), range(0, {1, 1}),
        range(2, {0, 1, 2, 3}), range(0, {5}), range(0, {1, 2}), range(7, {0, 0, 0}),
        masked(0, {1, 2}, {true, false}), masked(0, {1, 2}, {false, true}),
        masked(0, {1, 2, 3, 4, 5}, {true, true, true, true, true}), masked(0, {9}, {true}),
        masked(0, {0, 1}, {true, true}));
    EXPECT_EQ(bundle.start(), 0);
    // The bundle's bounds are those of its first argument, not the outermost ones; the range
    // starting at 7 runs to 10.
    EXPECT_EQ(bundle.end(), 3);
    const MetaParameters scaled = bundle.scaleTo(10, 16);
    for (const MetaParamInfo *r :
        {&scaled.energy, &scaled.tension, &scaled.breathiness, &scaled.falsetto, &scaled.gender}) {
        EXPECT_EQ(r->start(), 10);
        EXPECT_EQ(r->data().size(), 7);
    }
    for (const MetaRealParamInfo *r : {&scaled.pitchDelta, &scaled.realEnergy, &scaled.realTension,
             &scaled.realBreathiness, &scaled.realFalsetto, &scaled.vuv}) {
        // The mask has to be resampled along with the values, or the two lists would no longer
        // match index by index.
        EXPECT_EQ(r->start(), 10);
        EXPECT_EQ(r->data().size(), 7);
        EXPECT_EQ(r->mask().size(), 7);
    }
    EXPECT_EQ(scaled.start(), 10);
    // The last tick 16 is included and end() lies one past it, so 10 to 16 makes 7 values and an
    // end of 17.
    EXPECT_EQ(scaled.end(), 17);
    EXPECT_EQ(bundle.end(), 3);
}

} // namespace
