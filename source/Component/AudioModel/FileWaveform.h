#pragma once

#include <QString>

#include <memory>

#include "Component/AudioModel/Waveform.h"

namespace qov {
class AudioTool;
}

// The waveform of an audio file decoded whole into memory. Built on any one thread (the
// decode is slow: not the GUI thread), then handed over; valid or invalid for its whole life.
class FileWaveform : public Waveform
{
public:
    // Decodes the file and builds the cache; an undecodable file gives an invalid object.
    FileWaveform(const QString &filePath, int blockSize);
    ~FileWaveform() override;

    bool isValid() const { return m_valid; }

    // Ask only of a valid object (an invalid one answers 0).
    int channelCount() const override;
    int sampleRate() const override;
    int samplesPerChannel() const override;
    bool readSafely(float *const *dst, int start, int count) const override;
    const float *samplesInPlace(int channel) const override;

private:
    std::unique_ptr<qov::AudioTool> m_audioTool;
    bool m_valid = false;
    // What the tool reported after the decode; the arrays live as long as the tool.
    const float *const *m_data = nullptr;
    int m_channelCount = 0;
    int m_samplesPerChannel = 0;
    int m_sampleRate = 0;
};
