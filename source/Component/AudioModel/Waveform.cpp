#include "Component/AudioModel/Waveform.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Base/Utils/Math/MathUtils.h"
#include "Test/Unit/TestManager.h"

namespace {

// Samples per channel that one step of a cache build reads: the build never holds a copy of
// the whole audio, and the step's copy stays in the core's cache while it is scanned.
constexpr qint64 kBuildChunkFrames = 8192;
// Half-width of the kernel that gives the values of the fractional peaks.
constexpr int kPeakValueHalfWidth = 4;

bool waveformReadsEnabled()
{
    // During the registry's teardown there is no manager: keep drawing.
    // Read off the GUI thread: go through the manager's guarded read, never configs().
    TestManager *manager = TestManager::instance();
    return !manager || manager->shouldCalculateWaveform();
}

// A sample index from a fractional position; NaN and far-away values cannot overflow.
qint64 toIndex(double position)
{
    constexpr double kLimit = 4.0e18;
    if (std::isnan(position))
        return 0;
    return static_cast<qint64>(std::clamp(position, -kLimit, kLimit));
}

void scanSamples(const float *samples, qint64 count, float &low, float &high)
{
    // Four running pairs, written out: one pair is a chain of dependent compares, and
    // building the cache scans every sample of the audio.
    float lo0 = low, lo1 = low, lo2 = low, lo3 = low;
    float hi0 = high, hi1 = high, hi2 = high, hi3 = high;
    qint64 i = 0;
    for (; i + 4 <= count; i += 4) {
        const float v0 = samples[i];
        const float v1 = samples[i + 1];
        const float v2 = samples[i + 2];
        const float v3 = samples[i + 3];
        lo0 = v0 < lo0 ? v0 : lo0;
        lo1 = v1 < lo1 ? v1 : lo1;
        lo2 = v2 < lo2 ? v2 : lo2;
        lo3 = v3 < lo3 ? v3 : lo3;
        hi0 = v0 > hi0 ? v0 : hi0;
        hi1 = v1 > hi1 ? v1 : hi1;
        hi2 = v2 > hi2 ? v2 : hi2;
        hi3 = v3 > hi3 ? v3 : hi3;
    }
    for (; i < count; ++i) {
        const float v = samples[i];
        lo0 = v < lo0 ? v : lo0;
        hi0 = v > hi0 ? v : hi0;
    }
    lo0 = std::min({lo0, lo1, lo2, lo3});
    hi0 = std::max({hi0, hi1, hi2, hi3});
    low = lo0;
    high = hi0;
}

// One zeroed buffer per channel, allocated once per call and reused for every step.
class ChannelScratch
{
public:
    ChannelScratch(int channels, qint64 frames)
        : m_storage(
            static_cast<size_t>(channels) * static_cast<size_t>(std::max<qint64>(frames, 0)))
        , m_pointers(static_cast<size_t>(channels))
    {
        for (int c = 0; c < channels; ++c)
            m_pointers[c] = m_storage.data() + static_cast<size_t>(c) * static_cast<size_t>(frames);
    }

    float *const *pointers() const { return m_pointers.data(); }

private:
    std::vector<float> m_storage;
    std::vector<float *> m_pointers;
};

} // namespace

Waveform::~Waveform() = default;

qint64 Waveform::cachedBlockCount(qsizetype channels) const
{
    if (channels <= 0 || m_minPeaks.size() < channels || m_maxPeaks.size() < channels)
        return 0;
    qsizetype blocks = m_minPeaks[0].size();
    for (qsizetype c = 0; c < channels; ++c)
        blocks = std::min({blocks, m_minPeaks[c].size(), m_maxPeaks[c].size()});
    return blocks;
}

qint64 Waveform::cachedLength() const
{
    return qint64(m_blockSize) * cachedBlockCount(m_minPeaks.size());
}

bool Waveform::read(float *const *dst, int start, int count) const
{
    readFrames(dst, start, count);
    return true;
}

void Waveform::readFrames(float *const *dst, qint64 start, qint64 count) const
{
    // A zero count still reaches readSafely, as every other in-range read does.
    if (!waveformReadsEnabled() || count < 0)
        return;
    const int channels = channelCount();
    if (channels <= 0)
        return;
    const qint64 end = start + count;
    const qint64 availableEnd = std::min<qint64>(std::max(samplesPerChannel(), 0), end);
    const qint64 first = std::max<qint64>(start, 0);
    const qint64 lead = first - start;
    if (availableEnd - first >= 0) {
        // first <= availableEnd <= samplesPerChannel(), so both fit the int interface.
        QVarLengthArray<float *, 8> shifted(channels);
        for (int c = 0; c < channels; ++c)
            shifted[c] = dst[c] + lead;
        readSafely(shifted.data(), static_cast<int>(first), static_cast<int>(availableEnd - first));
    }
    if (lead != 0) {
        for (int c = 0; c < channels; ++c)
            std::fill_n(dst[c], std::min(lead, count), 0.0f);
    }
    if (availableEnd != end) {
        const qint64 from = std::max<qint64>(availableEnd - start, 0);
        for (int c = 0; c < channels; ++c)
            std::fill(dst[c] + from, dst[c] + count, 0.0f);
    }
}

void Waveform::initPeak(int blockSize)
{
    m_blockSize = std::max(1, blockSize);
    const int channels = std::max(channelCount(), 0);
    m_minPeaks.resize(channels);
    m_maxPeaks.resize(channels);
    // A full build replaces every block, also those past a shorter new end.
    for (qsizetype c = 0; c < channels; ++c) {
        m_minPeaks[c].clear();
        m_maxPeaks[c].clear();
    }
    updatePeak(0, samplesPerChannel());
}

void Waveform::updatePeak(int from, int to)
{
    const qint64 total = std::max(samplesPerChannel(), 0);
    const qint64 first = std::max(from, 0);
    const qint64 last = std::min<qint64>(to, total);
    if (first >= last || m_minPeaks.isEmpty())
        return;
    const qint64 blockSize = std::max(m_blockSize, 1);
    const qint64 firstBlock = first / blockSize;
    const qint64 endBlock = (last + blockSize - 1) / blockSize;

    m_maxPeaks.resize(m_minPeaks.size());
    for (qsizetype c = 0; c < m_minPeaks.size(); ++c) {
        if (m_minPeaks[c].size() < endBlock)
            m_minPeaks[c].resize(endBlock, 0.0f);
        if (m_maxPeaks[c].size() < endBlock)
            m_maxPeaks[c].resize(endBlock, 0.0f);
    }

    const int readChannels = std::max(channelCount(), 0);
    const qint64 chunkBlocks = std::max<qint64>(1, kBuildChunkFrames / blockSize);
    ChannelScratch scratch(readChannels, std::min(chunkBlocks, endBlock - firstBlock) * blockSize);
    for (qint64 chunkFirst = firstBlock; chunkFirst < endBlock; chunkFirst += chunkBlocks) {
        const qint64 chunkEnd = std::min(chunkFirst + chunkBlocks, endBlock);
        const qint64 readStart = chunkFirst * blockSize;
        readFrames(
            scratch.pointers(), readStart, std::min(total, chunkEnd * blockSize) - readStart);
        for (qsizetype c = 0; c < m_minPeaks.size(); ++c) {
            float *mins = m_minPeaks[c].data();
            float *maxs = m_maxPeaks[c].data();
            for (qint64 b = chunkFirst; b < chunkEnd; ++b) {
                if (c >= readChannels) {
                    // A channel the source no longer has is silent.
                    mins[b] = 0.0f;
                    maxs[b] = 0.0f;
                    continue;
                }
                const float *samples = scratch.pointers()[c] + (b - chunkFirst) * blockSize;
                const qint64 count = std::min(blockSize, total - b * blockSize);
                float low = samples[0];
                float high = samples[0];
                scanSamples(samples + 1, count - 1, low, high);
                mins[b] = low;
                maxs[b] = high;
            }
        }
    }
}

void Waveform::takeInRange(qint64 start, qint64 end, float *const *scratch, int channels,
    float *low, float *high, bool seedFromFirst) const
{
    const qint64 blockSize = m_blockSize;
    const qint64 startBlock = start / blockSize;
    const qint64 endBlock = end / blockSize;
    // At most one block of samples: scratch holds block size floats per channel.
    auto takeSamples = [&](qint64 from, qint64 count) {
        if (count <= 0)
            return;
        readFrames(scratch, from, count);
        for (int c = 0; c < channels; ++c) {
            const float *samples = scratch[c];
            qint64 skip = 0;
            if (seedFromFirst) {
                low[c] = samples[0];
                high[c] = samples[0];
                skip = 1;
            }
            scanSamples(samples + skip, count - skip, low[c], high[c]);
        }
        seedFromFirst = false;
    };

    if (startBlock == endBlock) {
        takeSamples(start, end - start);
        return;
    }
    takeSamples(start, blockSize * (startBlock + 1) - start);
    takeSamples(blockSize * endBlock, end - blockSize * endBlock);
    for (int c = 0; c < channels; ++c) {
        const float *mins = m_minPeaks[c].constData();
        const float *maxs = m_maxPeaks[c].constData();
        float lo = low[c];
        float hi = high[c];
        for (qint64 b = startBlock + 1; b < endBlock; ++b) {
            lo = mins[b] < lo ? mins[b] : lo;
            hi = maxs[b] > hi ? maxs[b] : hi;
        }
        low[c] = lo;
        high[c] = hi;
    }
}

QList<WaveformPeak> Waveform::getPeak(const QList<int> &sampleEdges) const
{
    const qsizetype positions = sampleEdges.size();
    const int channels = channelCount();
    if (positions < 2 || channels <= 0 || m_minPeaks.size() < channels
        || m_maxPeaks.size() < channels)
        return {};

    QList<WaveformPeak> result(channels);
    for (WaveformPeak &peak : result) {
        peak.minimums.resize(positions - 1);
        peak.maximums.resize(positions - 1);
    }
    const qint64 cached = qint64(m_blockSize) * cachedBlockCount(channels);
    ChannelScratch scratch(channels, m_blockSize);
    QVarLengthArray<float, 8> low(channels);
    QVarLengthArray<float, 8> high(channels);
    for (qsizetype i = 0; i + 1 < positions; ++i) {
        const qint64 end = std::min<qint64>(sampleEdges[i + 1], cached);
        if (end <= 0)
            continue;
        const qint64 start = std::max(sampleEdges[i], 0);
        if (start >= cached)
            break;
        // Equal edges (and reversed ones) give the single sample at the first edge.
        takeInRange(start, std::max(end, start + 1), scratch.pointers(), channels, low.data(),
            high.data(), true);
        for (int c = 0; c < channels; ++c) {
            result[c].minimums[i] = low[c];
            result[c].maximums[i] = high[c];
        }
    }
    return result;
}

QList<WaveformPeak> Waveform::getPeak(const QList<double> &samplePositions) const
{
    const qsizetype positions = samplePositions.size();
    const int channels = channelCount();
    if (positions < 2 || channels <= 0 || m_minPeaks.size() < channels
        || m_maxPeaks.size() < channels)
        return {};

    const QList<QList<float>> values = getValue(samplePositions, kPeakValueHalfWidth);
    QList<WaveformPeak> result(channels);
    for (int c = 0; c < channels; ++c) {
        result[c].values = values[c];
        result[c].minimums.resize(positions - 1);
        result[c].maximums.resize(positions - 1);
    }
    const qint64 cached = qint64(m_blockSize) * cachedBlockCount(channels);
    ChannelScratch scratch(channels, m_blockSize);
    QVarLengthArray<float, 8> low(channels);
    QVarLengthArray<float, 8> high(channels);
    for (qsizetype i = 0; i + 1 < positions; ++i) {
        if (std::isnan(samplePositions[i]) || std::isnan(samplePositions[i + 1]))
            continue;
        // The samples after p[i] up to and including p[i + 1].
        const qint64 end = std::min(toIndex(std::floor(samplePositions[i + 1]) + 1.0), cached);
        if (end <= 0)
            continue;
        const qint64 start = std::max<qint64>(toIndex(std::floor(samplePositions[i]) + 1.0), 0);
        if (start >= cached)
            break;
        for (int c = 0; c < channels; ++c) {
            low[c] = std::min(values[c][i], values[c][i + 1]);
            high[c] = std::max(values[c][i], values[c][i + 1]);
        }
        // Without a sample inside, the interpolated edges alone follow the curve.
        if (end > start)
            takeInRange(start, end, scratch.pointers(), channels, low.data(), high.data(), false);
        for (int c = 0; c < channels; ++c) {
            result[c].minimums[i] = low[c];
            result[c].maximums[i] = high[c];
        }
    }
    return result;
}

QList<QList<float>> Waveform::getValue(const QList<double> &samplePositions, int halfWidth) const
{
    const qsizetype positions = samplePositions.size();
    const int channels = std::max(channelCount(), 0);
    QList<QList<float>> result(channels, QList<float>(positions, 0.0f));
    if (channels == 0 || positions == 0 || halfWidth <= 0)
        return result;

    const FastSinc &kernel = MathUtils::getFastSinc(halfWidth);
    const qint64 taps = 2 * qint64(halfWidth);
    ChannelScratch scratch(channels, taps);
    const qint64 total = std::max(samplesPerChannel(), 0);
    for (qsizetype j = 0; j < positions; ++j) {
        const double x = samplePositions[j];
        if (!std::isfinite(x))
            continue;
        // The samples strictly inside (x - W, x + W).
        const qint64 first = std::max<qint64>(toIndex(std::floor(x - halfWidth) + 1.0), 0);
        const qint64 end = std::min(total, toIndex(std::ceil(x + halfWidth)));
        if (end <= first)
            continue;
        const qint64 count = std::min(end - first, taps);
        readFrames(scratch.pointers(), first, count);
        for (int c = 0; c < channels; ++c) {
            const float *samples = scratch.pointers()[c];
            float value = 0.0f;
            for (qint64 k = 0; k < count; ++k)
                value += kernel(double(first + k) - x) * double(samples[k]);
            result[c][j] = value;
        }
    }
    return result;
}
