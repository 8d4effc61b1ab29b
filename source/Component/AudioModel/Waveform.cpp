#include "Component/AudioModel/Waveform.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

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

// The running minimum of lows and maximum of highs over count values, four lanes at a time:
// building the cache scans every sample of the audio, and a wide column takes in dozens of
// cached blocks per channel. minps and maxps pick exactly as the scalar compares do (the
// running value on a tie or a NaN).
void scanBlocks(const float *lows, const float *highs, qint64 count, float &low, float &high)
{
    float lo = low;
    float hi = high;
    qint64 i = 0;
#if defined(__SSE2__)
    if (count >= 8) {
        __m128 los = _mm_set1_ps(lo);
        __m128 his = _mm_set1_ps(hi);
        for (; i + 4 <= count; i += 4) {
            los = _mm_min_ps(_mm_loadu_ps(lows + i), los);
            his = _mm_max_ps(_mm_loadu_ps(highs + i), his);
        }
        alignas(16) float l[4];
        alignas(16) float h[4];
        _mm_store_ps(l, los);
        _mm_store_ps(h, his);
        lo = std::min({l[0], l[1], l[2], l[3]});
        hi = std::max({h[0], h[1], h[2], h[3]});
    }
#endif
    for (; i < count; ++i) {
        lo = lows[i] < lo ? lows[i] : lo;
        hi = highs[i] > hi ? highs[i] : hi;
    }
    low = lo;
    high = hi;
}

// The running minimum and maximum of count samples.
void scanSamples(const float *samples, qint64 count, float &low, float &high)
{
    scanBlocks(samples, samples, count, low, high);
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

// The samples [start, stop) between edges i and i + 1, within the cached ones. Equal edges (and
// reversed ones) give the single sample at the first edge. Empty (start == stop == 0) when the
// range ends before the first sample; start at or past cached when it begins past the last.
std::pair<qint64, qint64> edgeRange(const QList<int> &sampleEdges, qsizetype i, qint64 cached)
{
    const qint64 end = std::min<qint64>(sampleEdges[i + 1], cached);
    if (end <= 0)
        return {0, 0};
    const qint64 start = std::max(sampleEdges[i], 0);
    return {start, std::max(end, start + 1)};
}

} // namespace

Waveform::~Waveform() = default;

const float *Waveform::samplesInPlace(int) const
{
    return nullptr;
}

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
    // A source that holds its samples whole is scanned where they lie: a copy of every
    // sample first took as long as the scan.
    QVarLengthArray<const float *, 8> inPlace(readChannels);
    bool scanInPlace = readChannels > 0 && waveformReadsEnabled();
    for (int c = 0; c < readChannels && scanInPlace; ++c) {
        inPlace[c] = samplesInPlace(c);
        scanInPlace = inPlace[c] != nullptr;
    }
    const qint64 chunkBlocks = std::max<qint64>(1, kBuildChunkFrames / blockSize);
    ChannelScratch scratch(
        readChannels, scanInPlace ? 0 : std::min(chunkBlocks, endBlock - firstBlock) * blockSize);
    for (qint64 chunkFirst = firstBlock; chunkFirst < endBlock; chunkFirst += chunkBlocks) {
        const qint64 chunkEnd = std::min(chunkFirst + chunkBlocks, endBlock);
        const qint64 readStart = chunkFirst * blockSize;
        if (!scanInPlace) {
            readFrames(
                scratch.pointers(), readStart, std::min(total, chunkEnd * blockSize) - readStart);
        }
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
                const float *samples = scanInPlace
                    ? inPlace[c] + b * blockSize
                    : scratch.pointers()[c] + (b - chunkFirst) * blockSize;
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

// The reads of one drawing call, gathered so that the source is asked once: every entry is a
// range of samples with its place in one zeroed buffer per channel; a range that starts where
// the previous one ends joins its span.
class Waveform::ReadBatch
{
public:
    explicit ReadBatch(int channels)
        : m_channels(std::max(channels, 0))
    { }

    // The entry of the samples [start, start + count); -1 for no sample.
    qsizetype add(qint64 start, qint64 count)
    {
        if (count <= 0)
            return -1;
        const qint64 offset = m_total;
        if (!m_spans.empty() && m_spans.back().start + m_spans.back().count == start)
            m_spans.back().count += count;
        else
            m_spans.push_back({start, count, offset});
        m_total += count;
        m_entries.push_back({count, offset});
        return qsizetype(m_entries.size()) - 1;
    }

    // Makes the buffers; call once, after the last add.
    void allocate()
    {
        // Zeroed (a source that reads nothing leaves zeros, not stale memory) in one pass.
        const size_t size = size_t(m_channels) * size_t(m_total);
        m_storage.reset(new float[std::max<size_t>(size, 1)]);
        std::memset(m_storage.get(), 0, size * sizeof(float));
        m_pointers.resize(size_t(m_channels));
        for (int c = 0; c < m_channels; ++c)
            m_pointers[size_t(c)] = m_storage.get() + size_t(c) * size_t(m_total);
    }

    const float *samples(qsizetype entry, int channel) const
    {
        return m_pointers[size_t(channel)] + m_entries[size_t(entry)].offset;
    }
    qint64 count(qsizetype entry) const { return m_entries[size_t(entry)].count; }

    struct Span
    {
        qint64 start;
        qint64 count;
        qint64 offset;
    };
    const std::vector<Span> &spans() const { return m_spans; }
    float *const *pointers() const { return m_pointers.data(); }

private:
    struct Entry
    {
        qint64 count;
        qint64 offset;
    };
    int m_channels = 0;
    qint64 m_total = 0;
    std::vector<Span> m_spans;
    std::vector<Entry> m_entries;
    std::unique_ptr<float[]> m_storage;
    std::vector<float *> m_pointers;
};

bool Waveform::readSpansSafely(
    float *const *dst, const WaveformReadSpan *spans, qsizetype count) const
{
    const int channels = std::max(channelCount(), 0);
    QVarLengthArray<float *, 8> shifted(channels);
    bool ok = true;
    for (qsizetype i = 0; i < count; ++i) {
        for (int c = 0; c < channels; ++c)
            shifted[c] = dst[c] + spans[i].offset;
        ok = readSafely(shifted.data(), spans[i].start, spans[i].count) && ok;
    }
    return ok;
}

void Waveform::readBatch(ReadBatch &batch) const
{
    batch.allocate();
    if (!waveformReadsEnabled() || channelCount() <= 0 || batch.spans().empty())
        return;
    // As readFrames per span; the buffers start zeroed, so the parts outside the source
    // need no fill of their own.
    const qint64 total = std::max(samplesPerChannel(), 0);
    std::vector<WaveformReadSpan> inside;
    inside.reserve(batch.spans().size());
    for (const ReadBatch::Span &span : batch.spans()) {
        const qint64 first = std::max<qint64>(span.start, 0);
        const qint64 availableEnd = std::min(total, span.start + span.count);
        if (availableEnd - first >= 0) {
            inside.push_back({static_cast<int>(first), static_cast<int>(availableEnd - first),
                qsizetype(span.offset + (first - span.start))});
        }
    }
    readSpansSafely(batch.pointers(), inside.data(), qsizetype(inside.size()));
}

Waveform::RangePlan Waveform::planRange(qint64 start, qint64 end, ReadBatch &batch) const
{
    const qint64 blockSize = m_blockSize;
    RangePlan plan;
    plan.startBlock = start / blockSize;
    plan.endBlock = end / blockSize;
    if (plan.startBlock == plan.endBlock) {
        plan.head = batch.add(start, end - start);
        return plan;
    }
    plan.head = batch.add(start, blockSize * (plan.startBlock + 1) - start);
    plan.tail = batch.add(blockSize * plan.endBlock, end - blockSize * plan.endBlock);
    return plan;
}

void Waveform::takeInRange(const RangePlan &plan, const ReadBatch &batch, int channels, float *low,
    float *high, bool seedFromFirst) const
{
    auto takeSamples = [&](qsizetype entry) {
        if (entry < 0)
            return;
        const qint64 count = batch.count(entry);
        for (int c = 0; c < channels; ++c) {
            const float *samples = batch.samples(entry, c);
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

    takeSamples(plan.head);
    takeSamples(plan.tail);
    if (plan.startBlock == plan.endBlock)
        return;
    const qint64 first = plan.startBlock + 1;
    for (int c = 0; c < channels; ++c) {
        scanBlocks(m_minPeaks[c].constData() + first, m_maxPeaks[c].constData() + first,
            plan.endBlock - first, low[c], high[c]);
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
    // Each column's sample range [start, stop), up to the first past what is cached.
    const auto forEachRange = [&](const auto &take) {
        for (qsizetype i = 0; i + 1 < positions; ++i) {
            const auto [start, stop] = edgeRange(sampleEdges, i, cached);
            if (stop == 0)
                continue;
            if (start >= cached)
                break;
            take(i, start, stop);
        }
    };
    QVarLengthArray<const float *, 8> inPlace(channels);
    bool scanInPlace = waveformReadsEnabled();
    for (int c = 0; c < channels && scanInPlace; ++c) {
        inPlace[c] = samplesInPlace(c);
        scanInPlace = inPlace[c] != nullptr;
    }
    if (scanInPlace) {
        // The partial end blocks are read where they lie: gathering copies of them cost more
        // than the rest of the call.
        const qint64 blockSize = m_blockSize;
        const qint64 total = std::max(samplesPerChannel(), 0);
        // [from, to) into low and high: what lies past the source's end (the cached length
        // rounds up to whole blocks) is silence, as a read gives it.
        const auto scanRange = [total](const float *samples, qint64 from, qint64 to, float &low,
                                   float &high, bool seed) {
            qint64 next = from;
            if (seed) {
                low = from < total ? samples[from] : 0.0f;
                high = low;
                ++next;
            }
            const qint64 inside = std::min(to, total);
            if (inside > next)
                scanSamples(samples + next, inside - next, low, high);
            if (to > std::max(total, next)) {
                low = 0.0f < low ? 0.0f : low;
                high = 0.0f > high ? 0.0f : high;
            }
        };
        forEachRange([&](qsizetype i, qint64 start, qint64 stop) {
            const qint64 startBlock = start / blockSize;
            const qint64 endBlock = stop / blockSize;
            for (int c = 0; c < channels; ++c) {
                const float *samples = inPlace[c];
                float low = 0.0f;
                float high = 0.0f;
                if (startBlock == endBlock) {
                    scanRange(samples, start, stop, low, high, true);
                } else {
                    const qint64 headEnd = blockSize * (startBlock + 1);
                    const qint64 tailStart = blockSize * endBlock;
                    scanRange(samples, start, headEnd, low, high, true);
                    scanRange(samples, tailStart, stop, low, high, false);
                    const qint64 firstWhole = startBlock + 1;
                    scanBlocks(m_minPeaks[c].constData() + firstWhole,
                        m_maxPeaks[c].constData() + firstWhole, endBlock - firstWhole, low, high);
                }
                result[c].minimums[i] = low;
                result[c].maximums[i] = high;
            }
        });
        return result;
    }
    ReadBatch batch(channels);
    std::vector<std::pair<qsizetype, RangePlan>> plans;
    plans.reserve(size_t(positions - 1));
    forEachRange([&](qsizetype i, qint64 start, qint64 stop) {
        plans.emplace_back(i, planRange(start, stop, batch));
    });
    readBatch(batch);
    QVarLengthArray<float, 8> low(channels);
    QVarLengthArray<float, 8> high(channels);
    for (const auto &[i, plan] : plans) {
        takeInRange(plan, batch, channels, low.data(), high.data(), true);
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
    ReadBatch batch(channels);
    struct Interval
    {
        qsizetype index;
        bool hasSamples;
        RangePlan plan;
    };
    std::vector<Interval> intervals;
    intervals.reserve(size_t(positions - 1));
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
        // Without a sample inside, the interpolated edges alone follow the curve.
        if (end > start)
            intervals.push_back({i, true, planRange(start, end, batch)});
        else
            intervals.push_back({i, false, RangePlan()});
    }
    readBatch(batch);
    QVarLengthArray<float, 8> low(channels);
    QVarLengthArray<float, 8> high(channels);
    for (const Interval &interval : intervals) {
        const qsizetype i = interval.index;
        for (int c = 0; c < channels; ++c) {
            low[c] = std::min(values[c][i], values[c][i + 1]);
            high[c] = std::max(values[c][i], values[c][i + 1]);
        }
        if (interval.hasSamples)
            takeInRange(interval.plan, batch, channels, low.data(), high.data(), false);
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
    const qint64 total = std::max(samplesPerChannel(), 0);
    ReadBatch batch(channels);
    struct Window
    {
        qsizetype index;
        qint64 first;
        qsizetype entry;
    };
    std::vector<Window> windows;
    windows.reserve(size_t(positions));
    for (qsizetype j = 0; j < positions; ++j) {
        const double x = samplePositions[j];
        if (!std::isfinite(x))
            continue;
        // The samples strictly inside (x - W, x + W).
        const qint64 first = std::max<qint64>(toIndex(std::floor(x - halfWidth) + 1.0), 0);
        const qint64 end = std::min(total, toIndex(std::ceil(x + halfWidth)));
        if (end <= first)
            continue;
        windows.push_back({j, first, batch.add(first, std::min(end - first, taps))});
    }
    readBatch(batch);
    QVarLengthArray<float *, 8> outputs(channels);
    for (int c = 0; c < channels; ++c)
        outputs[c] = result[c].data();
    std::vector<double> weights(static_cast<size_t>(taps));
    for (const Window &window : windows) {
        const double x = samplePositions[window.index];
        const qint64 count = batch.count(window.entry);
        for (qint64 k = 0; k < count; ++k)
            weights[size_t(k)] = kernel(double(window.first + k) - x);
        for (int c = 0; c < channels; ++c) {
            const float *samples = batch.samples(window.entry, c);
            float value = 0.0f;
            for (qint64 k = 0; k < count; ++k)
                value += weights[size_t(k)] * double(samples[k]);
            outputs[c][window.index] = value;
        }
    }
    return result;
}
