#pragma once

#include <cstdint>
#include <memory>

#include "Component/AudioModel/Waveform.h"

class AudioPattern;

// The waveform of an audio pattern's loaded audio, read through RIRAudioGraphModel.
// Complete when constructed; the model publishes it and replaces it whole on a rebuild.
class PatternWaveform : public Waveform
{
public:
    // Builds the cache when the pattern is set and loaded successfully; otherwise empty.
    PatternWaveform(std::shared_ptr<AudioPattern> pattern, int blockSize);
    ~PatternWaveform() override;

    int channelCount() const override;
    int sampleRate() const override;
    int samplesPerChannel() const override;
    bool readSafely(float *const *dst, int start, int count) const override;
    // One locked session of the model for the whole batch.
    bool readSpansSafely(
        float *const *dst, const WaveformReadSpan *spans, qsizetype count) const override;

    // Re-reads the metadata and rebuilds the cache with the given / the initial block size.
    void init(int blockSize);
    void reset();

    std::shared_ptr<AudioPattern> pattern() const { return m_pattern; }

private:
    std::shared_ptr<AudioPattern> m_pattern;
    std::uint64_t m_channelCount = 0;
    int m_sampleRate = 0;
    std::uint64_t m_samplesPerChannel = 0;
    int m_initBlockSize = 64;
};
