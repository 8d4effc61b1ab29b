#pragma once

#include <QList>
#include <QtGlobal>

// The sample source behind a drawn waveform: per-column minimum and maximum, interpolated
// values and raw samples with silence outside the source. Per channel it caches the minimum
// and maximum of fixed blocks, so a wide column reads only its partial end blocks.
//
// Holds no lock: the cache is built where its owner runs (see each source); reads come from
// the GUI thread and never overlap a rebuild of the same object.
struct WaveformPeak
{
    QList<float> minimums; // one per interval between two consecutive positions
    QList<float> maximums;
    QList<float> values; // one per position; fractional positions only
};

// One piece of a batched read: samples [start, start + count) of every channel into
// dst[channel] + offset.
struct WaveformReadSpan
{
    int start = 0;
    int count = 0;
    qsizetype offset = 0;
};

class Waveform
{
public:
    virtual ~Waveform();

    virtual int channelCount() const = 0;
    virtual int sampleRate() const = 0; // Hz
    virtual int samplesPerChannel() const = 0;
    // Copies samples [start, start + count) of every channel into dst[channel]; callers keep
    // 0 <= start and start + count <= samplesPerChannel().
    virtual bool readSafely(float *const *dst, int start, int count) const = 0;
    // The whole of channel c in place, samplesPerChannel() long, when the source holds it in
    // memory as one array for its whole life; null otherwise (the default). The cache is then
    // built from it directly instead of from copies.
    virtual const float *samplesInPlace(int channel) const;
    // readSafely for each span in turn, with the same guarantees for each. Sources whose every
    // read takes a lock or a look-up override it to pay for that once per batch.
    virtual bool readSpansSafely(
        float *const *dst, const WaveformReadSpan *spans, qsizetype count) const;

    // GUI thread (getValue's kernel table is unlocked). Peaks between integer sample edges;
    // one entry per channel. Empty with fewer than two edges or without channels.
    QList<WaveformPeak> getPeak(const QList<int> &sampleEdges) const;
    // GUI thread. Peaks between fractional sample positions, with interpolated values.
    QList<WaveformPeak> getPeak(const QList<double> &samplePositions) const;
    // GUI thread. Windowed-sinc values at fractional positions, kernel half-width halfWidth;
    // per channel, one value per position.
    QList<QList<float>> getValue(const QList<double> &samplePositions, int halfWidth) const;
    // Samples [start, start + count) of every channel into dst[channel] (count floats each),
    // zeros outside the source. Always true.
    bool read(float *const *dst, int start, int count) const;

    // Sizes the lists and builds the whole cache (blocks of an earlier build are dropped).
    void initPeak(int blockSize);
    // Recomputes the blocks that the sample range [from, to) touches; lists only grow.
    void updatePeak(int from, int to);

    int blockSize() const { return m_blockSize; }
    // Samples the cache covers: block size times the blocks cached for every channel.
    qint64 cachedLength() const;
    // Per channel, one entry per block.
    const QList<QList<float>> &minPeaks() const { return m_minPeaks; }
    const QList<QList<float>> &maxPeaks() const { return m_maxPeaks; }

protected:
    int m_blockSize = 64;
    QList<QList<float>> m_minPeaks; // per channel, per block
    QList<QList<float>> m_maxPeaks;

private:
    // Blocks cached for every one of the first `channels` lists (the shortest list wins).
    qint64 cachedBlockCount(qsizetype channels) const;
    class ReadBatch;
    // read() with 64-bit positions, so that ranges near the int limit cannot overflow.
    void readFrames(float *const *dst, qint64 start, qint64 count) const;
    // The reads of a whole batch as readFrames would do them one by one, through a single
    // readSpansSafely.
    void readBatch(ReadBatch &batch) const;
    // Where the samples of a range [start, end) come from: its partial end blocks are read in
    // a batch, its whole blocks (startBlock, endBlock) come from the cache.
    struct RangePlan
    {
        qint64 startBlock = 0;
        qint64 endBlock = 0;
        qsizetype head = -1; // batch entries; -1 reads nothing
        qsizetype tail = -1;
    };
    RangePlan planRange(qint64 start, qint64 end, ReadBatch &batch) const;
    // Takes the planned samples into low/high per channel; with seedFromFirst the first
    // sample starts both.
    void takeInRange(const RangePlan &plan, const ReadBatch &batch, int channels, float *low,
        float *high, bool seedFromFirst) const;
};
