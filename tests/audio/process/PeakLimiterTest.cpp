/*
 * Drives the limiter through its per-channel, interleaved, in-place and copying calls and compares
 * the samples and reported settings with values worked out by hand or taken from a second limiter.
 * Output lags input by getLimiterDelay() frames, which is why many checks index a sample by its
 * input position plus the delay. The constructor takes attack and release in milliseconds, a
 * linear threshold, a channel count and a sample rate; later changes may not exceed its attack,
 * channels or rate.
 */
#include "QOVAudioSDK/PeakLimiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

// Exposes the derived sizes that the public calls do not report.
class InspectedLimiter : public PeakLimiter
{
public:
    using PeakLimiter::PeakLimiter;
    int sectionLength() const { return m_secLen; }
    int sectionCount() const { return m_nMaxBufSlow; }
};

// The same seed gives the same samples again, which lets a test build equal inputs for two
// limiters. Values stay within plus or minus amplitude, so the caller decides whether a threshold
// can be crossed.
std::vector<float> noise(int count, float amplitude, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> value(-amplitude, amplitude);
    std::vector<float> samples(count);
    for (float &sample : samples)
        sample = value(random);
    return samples;
}

struct SizeCase
{
    float attackMs;
    int sampleRate;
    int delay;
    int sectionLength;
    int sectionCount;
};

class PeakLimiterSizes : public ::testing::TestWithParam<SizeCase>
{
};

TEST_P(PeakLimiterSizes, DerivesDelayAndSectionsFromAttackAndRate)
{
    const SizeCase c = GetParam();
    InspectedLimiter limiter(c.attackMs, 20.0f, 1.0f, 1, c.sampleRate);
    EXPECT_EQ(limiter.getLimiterDelay(), c.delay);
    EXPECT_EQ(limiter.sectionLength(), c.sectionLength);
    EXPECT_EQ(limiter.sectionCount(), c.sectionCount);
}

// 20 ms at 48000 Hz is 960 frames, and at 44100 Hz it is 882. In each row length times count
// covers at least the delay plus one frame: 31 × 31 = 961, 29 × 31 = 899 and 1 × 2 = 2.
INSTANTIATE_TEST_SUITE_P(Table, PeakLimiterSizes,
    ::testing::Values(SizeCase {20.0f, 48000, 960, 31, 31}, SizeCase {20.0f, 44100, 882, 29, 31},
        // computes 0 frames: the delay is one frame
        SizeCase {0.01f, 48000, 1, 1, 2}));

TEST(PeakLimiter, SignalBelowThresholdPassesUnchangedButDelayed)
{
    PeakLimiter limiter(20.0f, 20.0f, 1.0f, 2, 48000);
    const int delay = limiter.getLimiterDelay();
    const int n = 4000;
    // Peaks of 0.9 stay under the threshold of 1.0, so the gain must be exactly 1 and the
    // comparison below can be exact.
    std::vector<float> left = noise(n, 0.9f, 1), right = noise(n, 0.9f, 2);
    std::vector<float> outLeft(n), outRight(n);
    const float *in[] = {left.data(), right.data()};
    float *out[] = {outLeft.data(), outRight.data()};

    ASSERT_EQ(limiter.applyLimiter(in, out, n), 0);

    for (int i = 0; i < n; ++i) {
        const float expectedLeft = i < delay ? 0.0f : left[i - delay];
        const float expectedRight = i < delay ? 0.0f : right[i - delay];
        ASSERT_EQ(outLeft[i], expectedLeft) << i;
        ASSERT_EQ(outRight[i], expectedRight) << i;
    }
    EXPECT_FLOAT_EQ(limiter.getLimiterMaxGainReduction(), 0.0f);
}

TEST(PeakLimiter, GainFallsBeforeASinglePeakLeavesTheDelayLine)
{
    PeakLimiter limiter(20.0f, 20.0f, 0.5f, 1, 48000);
    const int delay = limiter.getLimiterDelay();
    const int n = 3 * delay;
    // The spike enters at frame 100 and leaves at 100 + 960 = 1060. It needs a gain of 0.5, and
    // the three delays of signal leave room to watch both the approach and the release.
    const int spike = 100;
    std::vector<float> samples(n, 0.2f);
    samples[spike] = 1.0f;
    float *channels[] = {samples.data()};

    ASSERT_EQ(limiter.applyLimiter_I(channels, n), 0);

    // the frame just before the spike is already turned down
    EXPECT_LT(samples[spike + delay - 1], 0.2f * 0.99f);
    for (int i = 0; i < n; ++i)
        ASSERT_LE(std::fabs(samples[i]), 0.5f) << i;
}

TEST(PeakLimiter, SteadyOverloadSettlesAtThresholdOverPeak)
{
    PeakLimiter limiter(20.0f, 20.0f, 0.5f, 1, 48000);
    // One second of signal is fifty times the 20 ms attack, long enough for the gain to settle.
    std::vector<float> samples(48000, 1.0f);
    float *channels[] = {samples.data()};
    ASSERT_EQ(limiter.applyLimiter_I(channels, 48000), 0);

    // gain 0.5: 20 × log10(2)
    EXPECT_NEAR(limiter.getLimiterMaxGainReduction(), 6.0206f, 1e-3f);
    EXPECT_NEAR(samples.back(), 0.5f, 1e-6f);

    limiter.resetLimiter();
    EXPECT_FLOAT_EQ(limiter.getLimiterMaxGainReduction(), 0.0f);
}

TEST(PeakLimiter, InterleavedAndPerChannelGiveTheSameOutput)
{
    const int n = 3000;
    // The left exceeds the threshold of 0.8 and the right never does, so the limiter has work to
    // do while one channel alone would need none.
    std::vector<float> left = noise(n, 1.5f, 3), right = noise(n, 0.7f, 4);
    std::vector<float> interleaved(2 * n);
    for (int i = 0; i < n; ++i) {
        interleaved[2 * i] = left[i];
        interleaved[2 * i + 1] = right[i];
    }
    // Both copies of the input must be taken before the limiters run, since the per-channel call
    // overwrites left and right with its output.
    const std::vector<float> original = interleaved;

    PeakLimiter perChannel(5.0f, 50.0f, 0.8f, 2, 48000);
    PeakLimiter framewise(5.0f, 50.0f, 0.8f, 2, 48000);
    float *channels[] = {left.data(), right.data()};
    ASSERT_EQ(perChannel.applyLimiter_I(channels, n), 0);
    // No limited sample can be -7, so a frame or channel left unwritten would show up in the
    // comparison.
    std::vector<float> output(2 * n, -7.0f);
    ASSERT_EQ(framewise.applyLimiter_E(interleaved.data(), output.data(), n), 0);

    EXPECT_EQ(interleaved, original); // the input is only read
    for (int i = 0; i < n; ++i) {
        ASSERT_EQ(output[2 * i], left[i]) << i;
        ASSERT_EQ(output[2 * i + 1], right[i]) << i; // both channels were copied
    }
}

TEST(PeakLimiter, RefusedSettingsReturnMinus98AndChangeNothing)
{
    // attack 0.01 ms at 48000 Hz: a rate of 44100 would make the delay 0 frames
    const auto refusals = std::vector<std::pair<const char *, int (*)(PeakLimiter &)>> {
        {"attack above the constructor's",
            [](PeakLimiter &l) { return l.setLimiterAttack(0.02f); }},
        {"negative attack", [](PeakLimiter &l) { return l.setLimiterAttack(-1.0f); }},
        {"more channels than the constructor's",
            [](PeakLimiter &l) { return l.setLimiterNChannels(3); }},
        {"rate above the constructor's",
            [](PeakLimiter &l) { return l.setLimiterSampleRate(96000); }},
        {"rate that makes the delay 0",
            [](PeakLimiter &l) { return l.setLimiterSampleRate(44100); }},
        {"zero rate", [](PeakLimiter &l) { return l.setLimiterSampleRate(0); }},
        {"negative release", [](PeakLimiter &l) { return l.setLimiterRelease(-5.0f); }},
        {"negative threshold", [](PeakLimiter &l) { return l.setLimiterThreshold(-0.5f); }},
    };
    for (const auto &[name, refuse] : refusals) {
        SCOPED_TRACE(name);
        PeakLimiter reference(0.01f, 20.0f, 0.5f, 2, 48000);
        PeakLimiter limiter(0.01f, 20.0f, 0.5f, 2, 48000);
        // 400 interleaved values are 200 stereo frames. They go over the threshold of 0.5, so the
        // limiter is in the middle of its work when the refused call arrives.
        std::vector<float> first = noise(400, 1.0f, 5), second = noise(400, 1.0f, 6);
        std::vector<float> expectedFirst = first, expectedSecond = second;
        // The reference sees the same two blocks without the refused call between them, so any
        // trace that call leaves in the gain or delay line makes the second blocks differ.
        reference.applyLimiter_E_I(expectedFirst.data(), 200);
        reference.applyLimiter_E_I(expectedSecond.data(), 200);

        limiter.applyLimiter_E_I(first.data(), 200);
        EXPECT_EQ(refuse(limiter), PeakLimiter::kRefused);
        limiter.applyLimiter_E_I(second.data(), 200);

        EXPECT_EQ(limiter.getLimiterDelay(), 1);
        EXPECT_EQ(limiter.getLimiterSampleRate(), 48000);
        EXPECT_FLOAT_EQ(limiter.getLimiterAttack(), 0.01f);
        EXPECT_FLOAT_EQ(limiter.getLimiterRelease(), 20.0f);
        EXPECT_FLOAT_EQ(limiter.getLimiterThreshold(), 0.5f);
        EXPECT_EQ(second, expectedSecond); // the running state went on untouched
    }
}

TEST(PeakLimiter, AcceptedRateChangeRecomputesDelayAndClearsState)
{
    PeakLimiter limiter(20.0f, 20.0f, 0.5f, 1, 48000);
    std::vector<float> loud(2000, 1.0f);
    float *channels[] = {loud.data()};
    limiter.applyLimiter_I(channels, 2000);
    // Makes sure there is some reduction to clear; without it the zero expected after the rate
    // change would prove nothing.
    ASSERT_GT(limiter.getLimiterMaxGainReduction(), 1.0f);

    EXPECT_EQ(limiter.setLimiterSampleRate(44100), 0);
    EXPECT_EQ(limiter.getLimiterDelay(), 882);
    EXPECT_EQ(limiter.getLimiterSampleRate(), 44100);
    EXPECT_FLOAT_EQ(limiter.getLimiterMaxGainReduction(), 0.0f);

    // 0.25 lies under the threshold and passes at gain 1. Had the old delay line survived, its
    // loud samples would come out ahead of this signal.
    std::vector<float> quiet(1000, 0.25f);
    channels[0] = quiet.data();
    limiter.applyLimiter_I(channels, 1000);
    EXPECT_EQ(quiet[881], 0.0f); // silence of the cleared delay line
    EXPECT_EQ(quiet[882], 0.25f);
}

TEST(PeakLimiter, ReleaseAndThresholdChangesKeepTheDelayLine)
{
    PeakLimiter limiter(1.0f, 20.0f, 1.0f, 1, 48000);
    const int delay = limiter.getLimiterDelay();
    // The first call is exactly one delay long (48 frames at 1 ms), so it fills the line and
    // outputs none of its own samples. 0.75 is under both thresholds, so it must come out
    // unscaled.
    std::vector<float> first(delay, 0.75f);
    float *channels[] = {first.data()};
    limiter.applyLimiter_I(channels, delay);

    EXPECT_EQ(limiter.setLimiterRelease(5.0f), 0);
    EXPECT_EQ(limiter.setLimiterThreshold(2.0f), 0);
    EXPECT_FLOAT_EQ(limiter.getLimiterRelease(), 5.0f);
    EXPECT_FLOAT_EQ(limiter.getLimiterThreshold(), 2.0f);
    std::vector<float> second(delay, 0.0f);
    channels[0] = second.data();
    limiter.applyLimiter_I(channels, delay);

    // what was in the delay line comes out
    for (float sample : second)
        ASSERT_EQ(sample, 0.75f);
}

TEST(PeakLimiter, BadBuffersAreRefused)
{
    PeakLimiter limiter(1.0f, 20.0f, 1.0f, 2, 48000);
    // The cases cover a null channel list, a null pointer for the second channel, a negative frame
    // count and a null input.
    float sample[4] = {};
    float *oneMissing[] = {sample, nullptr};
    EXPECT_EQ(limiter.applyLimiter_I(nullptr, 4), PeakLimiter::kRefused);
    EXPECT_EQ(limiter.applyLimiter_I(oneMissing, 4), PeakLimiter::kRefused);
    EXPECT_EQ(limiter.applyLimiter_E_I(sample, -1), PeakLimiter::kRefused);
    EXPECT_EQ(limiter.applyLimiter_E(nullptr, sample, 1), PeakLimiter::kRefused);
}

TEST(PeakLimiter, DestroyedLimiterLeavesAudioAsItIs)
{
    PeakLimiter limiter(1.0f, 20.0f, 0.5f, 1, 48000);
    EXPECT_EQ(limiter.destroyLimiter(), 0);
    std::vector<float> samples = {0.9f, -0.9f, 0.1f};
    const std::vector<float> original = samples;
    // The call still succeeds, but without limiting or delay: 0.9 stays above the threshold of 0.5
    // and comes out in its own place.
    EXPECT_EQ(limiter.applyLimiter_E_I(samples.data(), 3), 0);
    EXPECT_EQ(samples, original);
}

} // namespace
