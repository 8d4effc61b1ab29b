#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <functional>

namespace qov {

class AudioResource;

// Gain 1.0 at every time: what a segment without an automation function plays with.
extern const std::function<float(double)> defaultAutomationFunction;

// One piece of audio inside a pattern: which decoded file it plays, where, and how loud.
//
// Application threads change it under the context's track lock. The switches, the volume and
// the resource may be read from the audio thread at any time; the range and the automation
// function are read by the renderer as the track renderer arranges.
class AudioSegment
{
public:
    AudioSegment() = default;
    AudioSegment(const AudioSegment &) = delete;
    AudioSegment &operator=(const AudioSegment &) = delete;

    // Any thread. The engine id (the context sets it once, before the segment is shared).
    std::int64_t getId() const { return m_id; }
    void setId(std::int64_t id) { m_id = id; }
    // Any thread. Same id.
    bool operator==(const AudioSegment *other) const { return other && m_id == other->m_id; }

    // Any thread.
    bool getMute() const { return m_mute.load(std::memory_order_relaxed); }
    void setMute(bool mute) { m_mute.store(mute, std::memory_order_relaxed); }
    float getVolume() const { return m_volume.load(std::memory_order_relaxed); }
    void setVolume(float gain) { m_volume.store(gain, std::memory_order_relaxed); }

    // Any thread. The decoded file this segment plays; not owned (the context owns
    // resources), no reference counting here; null until a file is set.
    AudioResource *getAudioResource() const { return m_audioResource.load(); }
    void setAudioResource(AudioResource *resource) { m_audioResource.store(resource); }

    // Seconds from the pattern's real start: the file's first sample sounds at the start,
    // the segment is cut at the end. Stored with start <= end.
    void setRange(juce::Range<double> range);
    const juce::Range<double> &getRange() const { return m_range; }

    // Gain by seconds since the range start. An empty function restores the default.
    void setAutomationFunc(std::function<float(double)> gainAtSec);
    // A copy of the function, or of defaultAutomationFunction when none is set.
    std::function<float(double)> getAutomationFunc() const;

private:
    std::int64_t m_id = 0;
    std::atomic<bool> m_mute {false};
    std::atomic<AudioResource *> m_audioResource {nullptr};
    juce::Range<double> m_range;
    std::atomic<float> m_volume {1.0f};
    std::function<float(double)> m_automationFunc;
};

} // namespace qov
