// Peaks, interpolated values and reads of the waveform base, on an in-memory source.
#include <gtest/gtest.h>

#include <QList>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "Base/Utils/Math/MathUtils.h"
#include "Component/AudioModel/Waveform.h"
#include "Test/Unit/TestConfigs.h"
#include "Test/Unit/TestManager.h"

namespace {

// Block borders fall at 0, 64, 128, 192 and so on; the ranges and read counts in the tests are
// worked out from them.
constexpr int kBlockSize = 64;

// Samples held in memory; records every readSafely range so that a test sees what was read.
class MemoryWaveform : public Waveform
{
public:
    explicit MemoryWaveform(std::vector<std::vector<float>> channels, int blockSize = kBlockSize)
        : m_channels(std::move(channels))
    {
        // Called here and not left to the base constructor, because it needs the overrides below
        // and the samples, neither of which is available while the base is being constructed.
        initPeak(blockSize);
        // Building the cache reads the source as well. Those reads are dropped, so a test sees
        // just the ones it causes itself.
        m_reads.clear();
    }

    int channelCount() const override { return int(m_channels.size()); }
    int sampleRate() const override { return 48000; }
    int samplesPerChannel() const override
    {
        // The first channel's length stands for the others, so a test must give its channels equal
        // lengths.
        return m_channels.empty() ? 0 : int(m_channels.front().size());
    }
    // Does no clipping of its own: start and start + count must lie within the channels. Empty
    // reads are recorded too, which the tests of read() rely on.
    bool readSafely(float *const *dst, int start, int count) const override
    {
        m_reads.push_back({start, count});
        for (size_t c = 0; c < m_channels.size(); ++c)
            std::copy_n(m_channels[c].begin() + start, count, dst[c]);
        return true;
    }

    std::vector<std::vector<float>> m_channels;
    // Mutable because reading is a const operation that still has to be recorded.
    mutable std::vector<std::pair<int, int>> m_reads; // (start, count)
};

// The same samples, also offered in place: the cache and the peaks come from them directly.
class InPlaceWaveform : public MemoryWaveform
{
public:
    using MemoryWaveform::MemoryWaveform;
    const float *samplesInPlace(int channel) const override
    {
        return m_channels[size_t(channel)].data();
    }
};

// INT_MAX samples computed on the fly: ranges near the int limit without the memory.
class EndlessWaveform : public Waveform
{
public:
    // No peak cache is built for this source, as that would mean going through some two billion
    // samples; it serves reads and interpolated values.
    int channelCount() const override { return 1; }
    int sampleRate() const override { return 48000; }
    int samplesPerChannel() const override { return INT_MAX; }
    bool readSafely(float *const *dst, int start, int count) const override
    {
        EXPECT_GE(start, 0);
        // Added up in 64 bits, since the sum of two int values near the limit could overflow and
        // hide the very mistake this looks for.
        EXPECT_LE(qint64(start) + count, qint64(INT_MAX));
        for (int i = 0; i < count; ++i)
            dst[0][i] = sampleAt(qint64(start) + i);
        return true;
    }
    // Eighths are exact in float, so samples can be compared for equality. The 64-bit index lets a
    // caller add to INT_MAX without overflow.
    static float sampleAt(qint64 index) { return float(index % 7) / 8.0f; }
};

// Sample i of a ramp; the tables name expected values by the same expression.
float r(int i, float base = 0.0f)
{
    return base + float(i) / 1024.0f;
}

// Rises with each sample, so the minimum of a range is its first sample and the maximum its last,
// and a range that is off by one sample shows in the result.
std::vector<float> ramp(int count, float base = 0.0f)
{
    std::vector<float> samples(count);
    for (int i = 0; i < count; ++i)
        samples[i] = r(i, base);
    return samples;
}

std::vector<float> sine(int count, double period)
{
    std::vector<float> samples(count);
    for (int i = 0; i < count; ++i)
        samples[i] = float(0.8 * std::sin(2.0 * M_PI * i / period));
    return samples;
}

// The windowed sinc of the kernel table, summed over the taps as the definition says.
float interpolated(const std::vector<float> &samples, double x, int first, int end)
{
    // The same width, 4, that the tests pass to getValue; another width would give another curve.
    const FastSinc &kernel = MathUtils::getFastSinc(4);
    float value = 0.0f;
    // The caller has already cut first and end to the samples that exist; end itself is not
    // included.
    for (int k = first; k < end; ++k)
        value += kernel(double(k) - x) * double(samples[k]);
    return value;
}

// Sets the global switch for one scope. The destructor turns it on instead of restoring an earlier
// state, so a failing assertion cannot leave it off for later tests.
class CalculateWaveformSwitch
{
public:
    explicit CalculateWaveformSwitch(bool on) { configs()->setCalculateWaveform(on); }
    ~CalculateWaveformSwitch() { configs()->setCalculateWaveform(true); }

private:
    static TestConfigs *configs() { return TestManager::instance()->configs(); }
};

TEST(WaveformTest, BuildCachesTheMinimumAndMaximumOfEveryBlock)
{
    std::vector<float> samples(150, 0.0f);
    samples[3] = 0.5f;
    samples[70] = -0.25f;
    // 150 samples fill two blocks and leave 22 samples, 128 to 149, for the third. The cached
    // length counts whole blocks: 3 * 64 = 192.
    samples[149] = 0.75f; // the last block is partial
    // The second channel is negative throughout, so a maximum of 0 in its last block would reveal
    // that missing samples had been counted as zeros.
    const MemoryWaveform wave({samples, std::vector<float>(150, -0.1f)});
    EXPECT_EQ(wave.minPeaks(), (QList<QList<float>> {{0.0f, -0.25f, 0.0f}, {-0.1f, -0.1f, -0.1f}}));
    EXPECT_EQ(wave.maxPeaks(), (QList<QList<float>> {{0.5f, 0.0f, 0.75f}, {-0.1f, -0.1f, -0.1f}}));
    EXPECT_EQ(wave.cachedLength(), 192);
    EXPECT_EQ(wave.blockSize(), kBlockSize);
}

TEST(WaveformTest, UpdateRecomputesOnlyTheTouchedBlocksAndARebuildDropsStaleOnes)
{
    MemoryWaveform wave({std::vector<float>(256, 0.0f)});
    wave.m_channels[0][10] = 0.5f; // block 0, not updated below
    wave.m_channels[0][100] = 0.25f; // block 1
    // The range 70 to 80 lies in block 1, which is read again whole as 64 samples from 64. That is
    // why the change at 100 is found and the one at 10 is not.
    wave.updatePeak(70, 80);
    EXPECT_EQ(wave.maxPeaks()[0], (QList<float> {0.0f, 0.25f, 0.0f, 0.0f}));
    EXPECT_EQ(wave.m_reads, (std::vector<std::pair<int, int>> {{64, 64}}));

    // Ranges outside the source change nothing.
    wave.m_reads.clear();
    // The end of a range is exclusive, so -20 to 0 touches no sample; 256 is the length itself and
    // so the first position past the source.
    wave.updatePeak(-20, 0);
    wave.updatePeak(256, 400);
    EXPECT_TRUE(wave.m_reads.empty());

    // Shorter audio rebuilt whole: no block of the longer one stays behind.
    wave.m_channels[0].resize(64);
    // The sample changed at 10 survives the resize and is seen now, because a rebuild reads block
    // 0 again.
    wave.initPeak(kBlockSize);
    EXPECT_EQ(wave.maxPeaks()[0], (QList<float> {0.5f}));
    EXPECT_EQ(wave.cachedLength(), 64);
}

// Neighbouring edges a and b cover the samples from a up to but not including b. Whole blocks
// inside come from the cache and the partial ends are read from the source.
TEST(WaveformTest, IntegerEdgesGiveTheRangeOfEveryInterval)
{
    std::vector<float> spikes(256, 0.0f);
    spikes[100] = 0.9f; // block 1
    spikes[150] = -0.8f; // block 2
    // Larger than the other spikes, so including anything from the block after edge 192 would
    // change the maximum.
    spikes[200] = 5.0f; // past the edge 192
    // Each sample is at least 0.5, so a minimum of 0 can come just from the silence after the end.
    const std::vector<float> positive = ramp(100, 0.5f);
    // Stays below 0 up to its last sample, so a maximum of 0 would show that silence past the end
    // had been mixed in.
    const std::vector<float> negative = ramp(128, -0.9f);
    const struct
    {
        const char *name;
        std::vector<float> samples;
        // One interval lies between each pair of neighbours, so n edges give n - 1 results. Edges
        // 10, 10, 130, 130 give the sample at 10, the range 10 to 129, and the sample at 130.
        QList<int> edges;
        QList<float> minimums;
        QList<float> maximums;
        std::vector<std::pair<int, int>> reads; // empty: not checked
    } cases[] = {
        {"0 and 192 on 256: head read, blocks 1 and 2 cached, no tail", spikes, {0, 192}, {-0.8f},
            {0.9f}, {{0, 64}}},
        {"equal edges: the sample at the edge", ramp(256), {10, 10, 130, 130},
            {r(10), r(10), r(130)}, {r(10), r(129), r(130)}, {}},
        {"wholly before 0: silence", ramp(256, 0.5f), {-50, -10, 2}, {0.0f, r(0, 0.5f)},
            {0.0f, r(1, 0.5f)}, {}},
        // 100 samples cache 128: 100..119 read as zeros.
        {"90 to 120 on 100 samples", positive, {90, 120}, {0.0f}, {r(99, 0.5f)}, {{90, 10}}},
        {"100 to 200 on 128 samples: only 100..127", negative, {100, 200}, {r(100, -0.9f)},
            {r(127, -0.9f)}, {{100, 28}}},
        // An interval at or past the cached length ends the computation; the cached partial
        // block holds only real samples.
        {"past the cached length", positive, {0, 10, 128, 5, 8},
            {r(0, 0.5f), r(10, 0.5f), 0.0f, 0.0f}, {r(9, 0.5f), r(99, 0.5f), 0.0f, 0.0f}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const MemoryWaveform wave({c.samples});
        const QList<WaveformPeak> peaks = wave.getPeak(c.edges);
        ASSERT_EQ(peaks.size(), 1);
        EXPECT_EQ(peaks[0].minimums, c.minimums);
        EXPECT_EQ(peaks[0].maximums, c.maximums);
        // Integer edges fall on samples, so no interpolated values are returned with the peaks.
        EXPECT_TRUE(peaks[0].values.isEmpty());
        if (!c.reads.empty()) {
            EXPECT_EQ(wave.m_reads, c.reads);
        }
    }
}

// Checks the peaks against a plain search through the samples, and then the cost: a wide column
// must not read the blocks it covers whole.
TEST(WaveformTest, WideColumnsReadOnlyTheirPartialEndBlocks)
{
    std::vector<float> left = sine(4096, 300.0);
    std::vector<float> right = ramp(4096, -2.0f);
    const MemoryWaveform wave({left, right});
    // 5 to 1000 has a head of 59 samples up to 64 and a tail of 40 from 960. The equal pair reads
    // 1 sample. 1000 to 4096 has a head of 24 up to 1024 and no tail, since 4096 is a block
    // border.
    const QList<int> edges {5, 1000, 1000, 4096};
    const QList<WaveformPeak> peaks = wave.getPeak(edges);
    ASSERT_EQ(peaks.size(), 2);
    for (int c = 0; c < 2; ++c) {
        const std::vector<float> &s = c == 0 ? left : right;
        const QList<float> minimums {*std::min_element(s.begin() + 5, s.begin() + 1000), s[1000],
            *std::min_element(s.begin() + 1000, s.end())};
        const QList<float> maximums {*std::max_element(s.begin() + 5, s.begin() + 1000), s[1000],
            *std::max_element(s.begin() + 1000, s.end())};
        EXPECT_EQ(peaks[c].minimums, minimums) << c;
        EXPECT_EQ(peaks[c].maximums, maximums) << c;
    }
    // One read fills both channels and is recorded once, so the sum counts positions and not
    // samples per channel.
    int readSamples = 0;
    for (const auto &read : wave.m_reads)
        readSamples += read.second;
    // Heads and tails only: 59 + 40 + 1 + 24 samples, never a whole middle block.
    EXPECT_EQ(readSamples, 124);
}

// A source that offers its samples in place must give the same peaks as one that copies them,
// without a single read. The copying source is the reference, so the expected numbers are not
// repeated here.
TEST(WaveformTest, SamplesInPlaceGiveWhatReadsGive)
{
    std::vector<float> spikes(256, 0.0f);
    spikes[100] = 0.9f;
    spikes[150] = -0.8f;
    const struct
    {
        const char *name;
        std::vector<std::vector<float>> channels;
        QList<int> edges;
    } cases[] = {
        {"head, whole blocks, no tail", {spikes}, {0, 192}},
        {"equal and reversed edges", {ramp(256)}, {10, 10, 130, 130, 20}},
        {"before 0", {ramp(256, 0.5f)}, {-50, -10, 2}},
        // 100 samples cache 128: past the end is silence, below every positive sample.
        {"past the end of a partial block", {ramp(100, 0.5f)}, {90, 120, 127}},
        {"negative samples past the end", {ramp(100, -0.9f)}, {0, 70, 128}},
        {"past the cached length", {ramp(100, 0.5f)}, {0, 10, 128, 5, 8}},
        {"two channels, wide columns", {sine(4096, 300.0), ramp(4096, -2.0f)},
            {5, 1000, 1000, 4095, 4096}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const MemoryWaveform copied(c.channels);
        const InPlaceWaveform inPlace(c.channels);
        EXPECT_EQ(inPlace.minPeaks(), copied.minPeaks());
        EXPECT_EQ(inPlace.maxPeaks(), copied.maxPeaks());
        const QList<WaveformPeak> expected = copied.getPeak(c.edges);
        const QList<WaveformPeak> peaks = inPlace.getPeak(c.edges);
        ASSERT_EQ(peaks.size(), expected.size());
        for (qsizetype ch = 0; ch < peaks.size(); ++ch) {
            EXPECT_EQ(peaks[ch].minimums, expected[ch].minimums) << ch;
            EXPECT_EQ(peaks[ch].maximums, expected[ch].maximums) << ch;
        }
        // The constructor emptied the record, so an entry here would mean that getPeak had fallen
        // back to copying.
        EXPECT_TRUE(inPlace.m_reads.empty());
    }
}

TEST(WaveformTest, ValuesInterpolateInsideTheSourceOnly)
{
    const std::vector<float> samples = sine(100, 13.0);
    const MemoryWaveform wave({samples});
    const struct
    {
        const char *name;
        double x;
        float expected;
        std::pair<int, int> read; // (0, 0): nothing read
    } cases[] = {
        {"integer position: that sample", 10.0, samples[10], {7, 7}},
        {"0.5: taps 0..4, none negative", 0.5, interpolated(samples, 0.5, 0, 5), {0, 5}},
        {"near the end: existing samples only", 98.5, interpolated(samples, 98.5, 95, 100),
            {95, 5}},
        {"samplesPerChannel - 1 + W", 103.0, 0.0f, {0, 0}},
        {"beyond", 500.0, 0.0f, {0, 0}},
        {"far before", -10.0, 0.0f, {0, 0}},
        {"not a number", std::nan(""), 0.0f, {0, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The wave is shared by the cases, so the reads of the previous one have to go first.
        wave.m_reads.clear();
        const QList<QList<float>> values = wave.getValue({c.x}, 4);
        ASSERT_EQ(values.size(), 1);
        ASSERT_EQ(values[0].size(), 1);
        EXPECT_NEAR(values[0][0], c.expected, 1e-6);
        if (c.read.second == 0) {
            // Positions out of reach must be answered with 0 without asking the source at all.
            EXPECT_TRUE(wave.m_reads.empty());
        } else {
            EXPECT_EQ(wave.m_reads, (std::vector<std::pair<int, int>> {c.read}));
        }
    }
    // A half-way value lies between its neighbours on a smooth signal.
    const float half = wave.getValue({20.5}, 4)[0][0];
    EXPECT_GT(half, std::min(samples[20], samples[21]));
    EXPECT_LT(half, std::max(samples[20], samples[21]));
}

TEST(WaveformTest, FractionalPositionsFollowTheInterpolatedCurve)
{
    std::vector<float> samples = sine(256, 17.0);
    // A peak above the sine's 0.8, placed between 10.7 and 20.5, where it can be found just by
    // looking at the samples inside the interval.
    samples[15] = 0.95f;
    const MemoryWaveform wave({samples});
    // The curve at the edges, taken from getValue, serves as the reference for what getPeak must
    // use there.
    const QList<QList<float>> values = wave.getValue({10.2, 10.7, 20.5, 200.0}, 4);

    const QList<WaveformPeak> between = wave.getPeak(QList<double> {10.2, 10.7});
    ASSERT_EQ(between.size(), 1);
    // There is one value for each position but one minimum and maximum for each interval: two
    // values and one peak here.
    EXPECT_EQ(between[0].values, (QList<float> {values[0][0], values[0][1]}));
    ASSERT_NE(values[0][0], values[0][1]);
    // No whole sample lies between 10.2 and 10.7, so the two edge values alone decide the range.
    EXPECT_EQ(between[0].minimums, (QList<float> {std::min(values[0][0], values[0][1])}));
    EXPECT_EQ(between[0].maximums, (QList<float> {std::max(values[0][0], values[0][1])}));

    // 10.7 to 20.5 takes samples 11..20 besides its edge values; 20.5 to 200 spans blocks.
    const QList<WaveformPeak> wide = wave.getPeak(QList<double> {10.7, 20.5, 200.0});
    ASSERT_EQ(wide.size(), 1);
    // The end iterator at 21 is exclusive, so samples 11 to 20 are searched, together with the
    // curve's values at both edges.
    const float low1 = std::min({values[0][1], values[0][2],
        *std::min_element(samples.begin() + 11, samples.begin() + 21)});
    const float high1 = std::max({values[0][1], values[0][2],
        *std::max_element(samples.begin() + 11, samples.begin() + 21)});
    // Makes sure that the spike decides the maximum; otherwise a getPeak that looked at edge
    // values alone might pass.
    ASSERT_EQ(high1, 0.95f);
    // Samples 21 to 200 count here: the upper edge lies exactly on sample 200 and that sample is
    // included.
    const float low2 = std::min({values[0][2], values[0][3],
        *std::min_element(samples.begin() + 21, samples.begin() + 201)});
    const float high2 = std::max({values[0][2], values[0][3],
        *std::max_element(samples.begin() + 21, samples.begin() + 201)});
    EXPECT_EQ(wide[0].minimums, (QList<float> {low1, low2}));
    EXPECT_EQ(wide[0].maximums, (QList<float> {high1, high2}));

    // Before the start, past the cached length, and not a number: silence, no crash.
    const QList<WaveformPeak> outside
        = wave.getPeak(QList<double> {-30.5, -20.5, std::nan(""), 300.0, 400.0});
    ASSERT_EQ(outside.size(), 1);
    // Five positions make four intervals. 300 and 400 lie beyond the cached length of 256, and an
    // interval with a position that is not a number is silent on either side of it.
    EXPECT_EQ(outside[0].minimums, (QList<float> {0.0f, 0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(outside[0].maximums, (QList<float> {0.0f, 0.0f, 0.0f, 0.0f}));
}

TEST(WaveformTest, ReadFillsSilenceOutsideTheSource)
{
    // The right channel is the negative of the left, so swapped channels or a channel filled from
    // the wrong place show up.
    const MemoryWaveform wave(
        {{1.0f, 2.0f, 3.0f, 4.0f, 5.0f}, {-1.0f, -2.0f, -3.0f, -4.0f, -5.0f}});
    const struct
    {
        const char *name;
        int start;
        int count;
        std::vector<float> left;
        std::vector<std::pair<int, int>> reads;
    } cases[] = {
        {"before the start", -3, 5, {0, 0, 0, 1, 2}, {{0, 2}}},
        {"over the end", 3, 4, {4, 5, 0, 0}, {{3, 2}}},
        {"over both ends", -1, 7, {0, 1, 2, 3, 4, 5, 0}, {{0, 5}}},
        {"wholly after", 8, 3, {0, 0, 0}, {}},
        {"wholly before", -9, 3, {0, 0, 0}, {}},
        {"at the end: an empty read passes", 5, 2, {0, 0}, {{5, 0}}},
        {"a count of 0 passes too", 2, 0, {}, {{2, 0}}},
        {"a count of 0 before the start reads nothing", -2, 0, {}, {}},
    };
    // The source is asked just for the part that exists. For start -3 and count 5 that is 2
    // samples from 0, placed after three zeros. A start at the length, 5, still leads to an empty
    // read, while one beyond it leads to none.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        wave.m_reads.clear();
        // Filled with 9 beforehand, so silence must be written and cannot be left over from an
        // empty buffer.
        std::vector<float> left(c.count, 9.0f);
        std::vector<float> right(c.count, 9.0f);
        float *dst[] = {left.data(), right.data()};
        EXPECT_TRUE(wave.read(dst, c.start, c.count));
        EXPECT_EQ(left, c.left);
        // The silent places compare 0 with -0, which are equal in floating point.
        for (size_t i = 0; i < right.size(); ++i)
            EXPECT_EQ(right[i], -c.left[i]) << i;
        EXPECT_EQ(wave.m_reads, c.reads);
    }
}

TEST(WaveformTest, TheDeveloperSwitchStopsEveryRead)
{
    // Built while the switch is still on, so its cached blocks hold real peaks when reading stops.
    const MemoryWaveform wave({ramp(256, 0.5f)});
    const CalculateWaveformSwitch off(false);
    std::vector<float> buffer(8, 9.0f);
    float *dst[] = {buffer.data()};
    // Still reports success, so the return value does not tell a caller that the buffer was left
    // alone.
    EXPECT_TRUE(wave.read(dst, -4, 8));
    EXPECT_EQ(buffer, std::vector<float>(8, 9.0f)) << "untouched";
    // Peaks come from untouched, zeroed scratch: silence.
    const QList<WaveformPeak> peaks = wave.getPeak(QList<int> {0, 10, 200});
    ASSERT_EQ(peaks.size(), 1);
    EXPECT_EQ(peaks[0].minimums, (QList<float> {0.0f, 0.0f}));
    // 10 to 200 covers blocks 1 and 2 whole, so the maximum is sample 191 from the cache. The
    // unread head and tail count as zeros and make the minimum 0.
    EXPECT_EQ(peaks[0].maximums, (QList<float> {0.0f, r(191, 0.5f)})) << "cached blocks stay";
    EXPECT_TRUE(wave.m_reads.empty());
}

// An interval needs two positions, so fewer give an empty list and not a list with an empty peak
// for each channel.
TEST(WaveformTest, TooFewPositionsOrNoChannelsGiveNothing)
{
    const MemoryWaveform wave({ramp(100)});
    EXPECT_TRUE(wave.getPeak(QList<int> {}).isEmpty());
    EXPECT_TRUE(wave.getPeak(QList<int> {10}).isEmpty());
    EXPECT_TRUE(wave.getPeak(QList<double> {10.5}).isEmpty());
    // Without channels the result has no entries, whereas the single channel without samples below
    // still gets one entry, filled with silence.
    const MemoryWaveform empty({});
    EXPECT_TRUE(empty.getPeak(QList<int> {0, 10}).isEmpty());
    EXPECT_TRUE(empty.getPeak(QList<double> {0.0, 10.0}).isEmpty());
    EXPECT_TRUE(empty.getValue({1.0}, 4).isEmpty());
    // A channel without blocks (nothing built yet) draws nothing either.
    const MemoryWaveform silent({std::vector<float>()});
    const QList<WaveformPeak> peaks = silent.getPeak(QList<int> {0, 64});
    ASSERT_EQ(peaks.size(), 1);
    EXPECT_EQ(peaks[0].maximums, (QList<float> {0.0f}));
}

TEST(WaveformTest, PositionsNearTheIntLimitDoNotOverflow)
{
    const EndlessWaveform wave;
    std::vector<float> buffer(16, 9.0f);
    float *dst[] = {buffer.data()};
    // Start plus count would exceed INT_MAX by 8, so a sum in int would overflow. The first 8
    // samples exist and the other 8 must come out as silence.
    wave.read(dst, INT_MAX - 8, 16);
    for (int i = 0; i < 16; ++i) {
        const float expected = i < 8 ? EndlessWaveform::sampleAt(qint64(INT_MAX) - 8 + i) : 0.0f;
        EXPECT_EQ(buffer[i], expected) << i;
    }
    // INT_MAX - 1 is the last sample, so the samples to its right have to be cut off without
    // passing the int limit. 1e300 fits no integer type and must be turned away while it is still
    // a double.
    const QList<QList<float>> values = wave.getValue({double(INT_MAX) - 1.0, 1e300}, 4);
    EXPECT_NEAR(values[0][0], EndlessWaveform::sampleAt(qint64(INT_MAX) - 1), 1e-6);
    EXPECT_EQ(values[0][1], 0.0f);
}

} // namespace
