#pragma once

#include "AudioPattern.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>

namespace qov {

// The engine's record of one track: its render node and its patterns. Application threads
// change it under the context's track lock; the mute switch may be read from any thread.
class AudioTrack
{
public:
    using PatternMap = std::map<std::int64_t, std::unique_ptr<AudioPattern>>;

    AudioTrack() = default;
    AudioTrack(const AudioTrack &) = delete;
    AudioTrack &operator=(const AudioTrack &) = delete;

    // Any thread. The engine id (the context sets it once, before the track is shared).
    std::int64_t getId() const { return m_id; }
    void setId(std::int64_t id) { m_id = id; }
    // Any thread. Same id.
    bool operator==(const AudioTrack *other) const { return other && m_id == other->m_id; }

    // Any thread. Uid of the track's render node in the context's graph.
    std::uint32_t getTrackNodeUid() const { return m_trackNodeUid; }
    void setTrackNodeUid(std::uint32_t uid) { m_trackNodeUid = uid; }

    // Any thread. The track is silent while set.
    bool getMute() const { return m_mute.load(std::memory_order_relaxed); }
    void setMute(bool mute) { m_mute.store(mute, std::memory_order_relaxed); }

    // The patterns by id, owned, walked in ascending id order.
    PatternMap &getPatternMap() { return m_patternMap; }
    const PatternMap &getPatternMap() const { return m_patternMap; }

private:
    std::int64_t m_id = 0;
    std::uint32_t m_trackNodeUid = 0;
    std::atomic<bool> m_mute {false};
    PatternMap m_patternMap;
};

} // namespace qov
