/*
 * Checks small value rules of segments and patterns: the gain automation falls back to a constant
 * one, ranges come back ordered, and segments compare by id alone.
 */
#include "AudioSegment.h"
#include "AudioPattern.h"

#include <gtest/gtest.h>

namespace {

TEST(AudioSegment, WithoutAnAutomationFunctionTheGainIsOne)
{
    qov::AudioSegment segment;
    for (double t : {-1.0, 0.0, 2.5, 1e9})
        EXPECT_EQ(segment.getAutomationFunc()(t), 1.0f) << t;

    segment.setAutomationFunc([](double t) { return static_cast<float>(t / 10.0); });
    EXPECT_FLOAT_EQ(segment.getAutomationFunc()(5.0), 0.5f);

    // The getter's result is called straight away, so clearing has to bring back the constant gain
    // instead of leaving nothing to call.
    segment.setAutomationFunc({});
    EXPECT_EQ(segment.getAutomationFunc()(5.0), 1.0f);
}

TEST(AudioSegment, RangesNeverStartAfterTheirEnd)
{
    qov::AudioSegment segment;
    segment.setRange({1.0, 4.0});
    EXPECT_EQ(segment.getRange(), juce::Range<double>(1.0, 4.0));

    qov::AudioPattern pattern;
    // juce::Range raises an end below its start, so this argument already arrives as the empty
    // range 5 to 5.
    pattern.setPlayRange(juce::Range<double>(5.0, 3.0));
    EXPECT_LE(pattern.getPlayRange().getStart(), pattern.getPlayRange().getEnd());
    pattern.setRealRange(juce::Range<double>(2.0, 6.0));
    EXPECT_EQ(pattern.getRealRange(), juce::Range<double>(2.0, 6.0));
}

TEST(AudioSegment, EqualityIsEqualityOfIds)
{
    qov::AudioSegment a;
    qov::AudioSegment b;
    a.setId(42);
    b.setId(42);
    // With different volumes, a comparison of more than the ids would fail.
    b.setVolume(0.5f);
    EXPECT_TRUE(a == &b);
    b.setId(43);
    EXPECT_FALSE(a == &b);
    EXPECT_FALSE(a == static_cast<const qov::AudioSegment *>(nullptr));
}

} // namespace
