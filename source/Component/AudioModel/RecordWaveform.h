#pragma once

#include <QtGlobal>

#include "Component/AudioModel/Waveform.h"

class RIRAudioEngine;

// The waveform of the running recording: one channel at the device's rate, read back through
// RIRAudioEngine. Starts with no blocks and grows with each updatePeak(). GUI thread only.
class RecordWaveform : public Waveform
{
public:
    // Reads through source, or RIRAudioEngine::instance() when null; source outlives it.
    explicit RecordWaveform(int blockSize, const RIRAudioEngine *source = nullptr);
    ~RecordWaveform() override;

    int channelCount() const override;
    int sampleRate() const override;
    // The count the recorder reports now.
    int samplesPerChannel() const override;
    // Reads below the count of its own readRecordData call only: the recorder keeps that
    // memory valid until the next call. Zeros where the recording has no samples.
    bool readSafely(float *const *dst, int start, int count) const override;

    // Extends the blocks to what is recorded now; the block that was still being filled at
    // the last update is computed again.
    void updatePeak();

private:
    const RIRAudioEngine *m_source;
    // Samples the blocks covered at the last update.
    qint64 m_cachedSamples = 0;
};
