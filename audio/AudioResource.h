#pragma once

#include "AudioData.h"
#include "RealtimeSnapshot.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>

namespace qov {

// One decoded audio file, shared by every segment that plays the same path: the decoded data,
// kept for the resource's whole life, and its playable form, always two channels at the rate
// the graph runs at, rebuilt from the data whenever that rate changes.
//
// Application threads set and rebuild it (the context under its own locks). The renderer
// reads the playable buffer through readAudioSampleBuffer(), which never waits; a rebuild
// frees the previous buffer only after the last such reader has let go of it.
class AudioResource
{
public:
    using BufferReader = RealtimeSnapshot<juce::AudioBuffer<float>>::Reader;

    // Any thread. Empty path, rate 0 (the file's own rate), no data, no buffer.
    AudioResource();
    ~AudioResource();
    AudioResource(const AudioResource &) = delete;
    AudioResource &operator=(const AudioResource &) = delete;

    // Application thread. The file's path (UTF-8): the resource's key and identity.
    void setPath(std::string path);
    const std::string &getPath() const { return m_path; }

    // Application thread. Takes the data over and frees the previous data; the buffer is not
    // rebuilt.
    void setAudioData(std::unique_ptr<AudioData> audioData);
    // Application thread. Still owned by the resource; null before setAudioData.
    AudioData *getAudioData() const { return m_audioData.get(); }

    // Application thread. The rate the buffer is made for (0 is the file's own rate); a
    // different rate (or one that is not a number) rebuilds the buffer.
    void setSampleRate(double sampleRate);
    double getSampleRate() const { return m_sampleRate; }

    // Application thread. Rebuilds the buffer from the data; nothing without data.
    void reloadAudioSampleBuffer();

    // Application thread. The buffer, built now when there is none yet; null without data.
    // Valid until the next rebuild.
    const juce::AudioBuffer<float> *getAudioSampleBuffer();

    // Any thread, the audio thread included: never waits, never builds. The buffer as it
    // stands (null when none is built); it stays alive while the reader lives.
    BufferReader readAudioSampleBuffer() const { return BufferReader(m_audioSampleBuffer); }

    // Application thread. Ids of the segments that play this resource.
    void addReferenceSegmentID(std::int64_t segmentId);
    void removeReferenceSegmentID(std::int64_t segmentId);
    const std::unordered_set<std::int64_t> &getReferenceSegmentIDs() const
    {
        return m_referenceSegmentIDs;
    }

    // Any thread. Same path, byte for byte.
    bool operator==(const AudioResource *other) const;

private:
    std::string m_path;
    double m_sampleRate = 0.0;
    std::unique_ptr<AudioData> m_audioData;
    RealtimeSnapshot<juce::AudioBuffer<float>> m_audioSampleBuffer;
    std::unordered_set<std::int64_t> m_referenceSegmentIDs;
    juce::CriticalSection m_lock;
};

} // namespace qov
