#pragma once

#include <QList>

// The peaks of the running recording, per block of samples, read back through
// RIRAudioEngine (one channel, the device's rate). Grows as the recording does.
// GUI thread only.
class RIRAudioEngine;

class RecordWaveform
{
public:
    // Reads through source, or RIRAudioEngine::instance() when null; source outlives it.
    explicit RecordWaveform(int blockSize, const RIRAudioEngine *source = nullptr);

    // Extends the blocks to what is recorded now; the block that was still being filled at
    // the last update is computed again.
    void updatePeak();

    int blockSize() const { return m_blockSize; }
    int channelCount() const;
    int sampleRate() const;
    int samplesPerChannel() const;
    // Per channel, one entry per block.
    const QList<QList<float>> &minPeaks() const { return m_minPeaks; }
    const QList<QList<float>> &maxPeaks() const { return m_maxPeaks; }

private:
    void updatePeak(int from, int to);

    const RIRAudioEngine *m_source;
    int m_blockSize;
    // Samples the blocks covered at the last update.
    int m_cachedSamples = 0;
    QList<QList<float>> m_minPeaks;
    QList<QList<float>> m_maxPeaks;
};
