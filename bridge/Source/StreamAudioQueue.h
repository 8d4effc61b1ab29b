#pragma once

#include "SpscRing.h"

#include "proto/QOVvst.pb.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

// The studio's audio on its way into the host's blocks. The connection's reader thread, the
// only producer, copies an accepted chunk into storage made once and then publishes its
// header (stream id, position, frame count); the audio thread, the only consumer, copies
// from it and releases what its blocks have passed. Segments of an old stream or of a range
// already played are skipped by the consumer, so the producer never clears anything.
class StreamAudioQueue
{
public:
    static constexpr int kPairCount = 17;
    static constexpr int kChannelCount = 2 * kPairCount;
    // Room for two of the largest chunks the plug-in accepts.
    static constexpr std::int64_t kCapacityFrames = 131072;
    static constexpr std::size_t kSegmentCapacity = 512;

    struct Segment
    {
        std::int64_t id = 0;
        std::int64_t position = 0;
        std::int64_t count = 0;
        std::uint64_t storageFrame = 0; // its first frame in the storage, before wrapping
        // Samples the chunk carried per output channel, from `position` on; 0 for none.
        std::array<std::int32_t, kChannelCount> lengths {};
    };

    // A queued segment as tests and the fuzz entry look at it.
    struct Queued
    {
        std::int64_t id;
        std::int64_t position;
        std::int64_t count;
    };

    StreamAudioQueue() = default;
    StreamAudioQueue(const StreamAudioQueue &) = delete;
    StreamAudioQueue &operator=(const StreamAudioQueue &) = delete;

    // Producer: makes the storage once. Never on the audio thread.
    void reserve();
    // Producer: copies the chunk (sample_count 1..kCapacityFrames, checked by the caller) in
    // and publishes it. False, and nothing queued, when there is no room left.
    bool push(const qovvst::return_audio &chunk);

    // Consumer (audio thread): copies what is queued of [start, start + count) of stream `id`
    // into `buffer` (a pair only where both its channels exist) and drops every segment of
    // another stream or wholly before the range's end. Returns the samples of the range that
    // segments covered.
    std::int64_t copyInto(
        juce::AudioBuffer<float> &buffer, std::int64_t id, std::int64_t start, int count);
    // Consumer: whether queued segments of stream `id` cover [start, start + count) without a
    // gap; drops segments of another stream or wholly before `start` first.
    bool covers(std::int64_t id, std::int64_t start, std::int64_t count);
    // Consumer: drops everything queued now.
    void discardAll();

    // Any thread: segments published and segments dropped since the queue was made.
    std::size_t pushedCount() const { return m_segments.pushedCount(); }
    std::size_t poppedCount() const { return m_segments.poppedCount(); }
    // Only while no block runs (tests, fuzzing): the queued segments, oldest first.
    std::vector<Queued> queued() const;

private:
    void dropStale(std::int64_t id, std::int64_t start);
    void dropFront();
    float *channel(int index) const
    {
        return m_storage.get() + std::size_t(index) * std::size_t(kCapacityFrames);
    }

    SpscRing<Segment, kSegmentCapacity> m_segments;
    // kChannelCount rows of kCapacityFrames; written by the producer before it publishes.
    std::unique_ptr<float[]> m_storage;
    std::uint64_t m_writeFrame = 0; // producer only
    std::atomic<std::uint64_t> m_releasedFrame {0}; // written by the consumer
};
