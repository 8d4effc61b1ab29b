/*
 * Checks Range::intersect, which gives the larger start and the smaller end without clamping, so
 * inputs that don't meet give a reversed range.
 */
#include <gtest/gtest.h>

#include "Base/Utils/Range/Range.h"
#include "Base/Utils/Range/RangeTestPrint.h"

namespace {

TEST(RangeTest, IntersectOfOverlappingRanges)
{
    const Range range = Range::intersect(Range(std::make_pair(0, 10)), Range(5, 20));
    EXPECT_EQ(range, Range(5, 10));
    EXPECT_EQ(range.duration(), 5);
}

TEST(RangeTest, IntersectOfDisjointRangesHasNegativeDuration)
{
    // The start is max(0, 5) = 5 and the end min(2, 9) = 2.
    const Range range = Range::intersect(Range(0, 2), Range(5, 9));
    EXPECT_EQ(range, Range(5, 2));
    EXPECT_EQ(range.duration(), -3);
}

TEST(RangeTest, IntersectOfTouchingRangesIsEmpty)
{
    EXPECT_EQ(Range::intersect(Range(0, 5), Range(5, 9)).duration(), 0);
}

} // namespace
