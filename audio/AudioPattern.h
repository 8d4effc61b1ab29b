#pragma once

#include "AudioSegment.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>

namespace qov {

// A span of a track's timeline holding segments. Application threads change it under the
// context's track lock; the mute switch may be read from any thread.
class AudioPattern
{
public:
    using SegmentMap = std::map<std::int64_t, std::unique_ptr<AudioSegment>>;

    AudioPattern() = default;
    AudioPattern(const AudioPattern &) = delete;
    AudioPattern &operator=(const AudioPattern &) = delete;

    // Any thread. The engine id (the context sets it once, before the pattern is shared).
    std::int64_t getId() const { return m_id; }
    void setId(std::int64_t id) { m_id = id; }
    // Any thread. Same id.
    bool operator==(const AudioPattern *other) const { return other && m_id == other->m_id; }

    // Any thread. All segments are silent while set.
    bool getMute() const { return m_mute.load(std::memory_order_relaxed); }
    void setMute(bool mute) { m_mute.store(mute, std::memory_order_relaxed); }

    // The segments by id, owned, walked in ascending id order.
    SegmentMap &getSegmentMap() { return m_segmentMap; }
    const SegmentMap &getSegmentMap() const { return m_segmentMap; }

    // Seconds on the project timeline, stored with start <= end. The real range's start is
    // the origin of the segments' ranges; the play range is where the pattern may sound.
    void setPlayRange(juce::Range<double> range);
    void setRealRange(juce::Range<double> range);
    const juce::Range<double> &getPlayRange() const { return m_playRange; }
    const juce::Range<double> &getRealRange() const { return m_realRange; }

private:
    std::int64_t m_id = 0;
    std::atomic<bool> m_mute {false};
    SegmentMap m_segmentMap;
    juce::Range<double> m_realRange;
    juce::Range<double> m_playRange;
};

} // namespace qov
