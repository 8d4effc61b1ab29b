/*
 * Queues audio chunks between a producer, which calls push, and a consumer, which checks, copies
 * and drops them. Samples lie in one ring per channel, while m_segments records which stream and
 * frames each chunk holds and where. A record is published after its samples are written, and its
 * frames are released after they are read; that order keeps the two sides apart without a lock.
 * Frame counters keep growing and are reduced modulo kFrames only to address storage.
 */
#include "StreamAudioQueue.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::uint64_t kFrames = std::uint64_t(StreamAudioQueue::kCapacityFrames);

} // namespace

// Allocates once and leaves the samples uninitialised; the segment lengths keep unwritten ones
// from being read. Calling it early spares the first push the allocation.
void StreamAudioQueue::reserve()
{
    if (!m_storage)
        m_storage.reset(new float[std::size_t(kChannelCount) * std::size_t(kCapacityFrames)]);
}

bool StreamAudioQueue::push(const qovvst::return_audio &chunk)
{
    const std::int64_t count = chunk.sample_count();
    if (count < 1 || count > kCapacityFrames)
        return false;
    // The acquire pairs with the release in dropFront: frames seen as free are no longer being
    // read.
    const std::uint64_t used = m_writeFrame - m_releasedFrame.load(std::memory_order_acquire);
    // Both the sample space and a record slot are checked before anything is written, so a refused
    // chunk leaves the queue unchanged.
    if (used + std::uint64_t(count) > kFrames
        || m_segments.pushedCount() - m_segments.poppedCount() >= kSegmentCapacity)
        return false;
    reserve();

    Segment segment;
    segment.id = chunk.id();
    segment.position = chunk.sample_position();
    segment.count = count;
    segment.storageFrame = m_writeFrame;
    const auto write = [&](const google::protobuf::RepeatedField<float> &samples, int index) {
        const std::int64_t length = std::min<std::int64_t>(count, samples.size());
        if (length <= 0)
            return;
        const std::uint64_t at = m_writeFrame % kFrames;
        // The copy splits at the ring's end: in a ring of 8 frames, 5 samples at frame 6 go 2 to
        // the end and 3 to the start.
        const std::uint64_t first = std::min<std::uint64_t>(std::uint64_t(length), kFrames - at);
        std::memcpy(channel(index) + at, samples.data(), first * sizeof(float));
        if (first < std::uint64_t(length))
            std::memcpy(channel(index), samples.data() + first,
                (std::uint64_t(length) - first) * sizeof(float));
        // A pair named twice: the later arrays overwrite, the longer length stands.
        segment.lengths[std::size_t(index)]
            = std::max(segment.lengths[std::size_t(index)], std::int32_t(length));
    };
    for (const qovvst::audio_buffer &pair : chunk.buffers()) {
        // Pair 1 fills channels 2 and 3; the range check comes before the narrowing to int.
        if (pair.id() >= std::uint64_t(kPairCount))
            continue;
        write(pair.left(), int(2 * pair.id()));
        write(pair.right(), int(2 * pair.id() + 1));
    }
    // Makes the chunk visible to the consumer, so it must follow the sample writes.
    if (!m_segments.push(segment))
        return false;
    m_writeFrame += std::uint64_t(count);
    return true;
}

void StreamAudioQueue::dropFront()
{
    // Popping copies the record, which is still needed to work out where its frames end.
    Segment oldest;
    if (m_segments.pop(oldest))
        m_releasedFrame.store(
            oldest.storageFrame + std::uint64_t(oldest.count), std::memory_order_release);
}

// Stops at the first segment of this stream that ends after start: position 100 with count 50 goes
// at start 150 but stays at 149.
void StreamAudioQueue::dropStale(std::int64_t id, std::int64_t start)
{
    while (const Segment *oldest = m_segments.peek()) {
        if (oldest->id == id && oldest->position + oldest->count > start)
            return;
        dropFront();
    }
}

void StreamAudioQueue::discardAll()
{
    while (m_segments.peek())
        dropFront();
}

bool StreamAudioQueue::covers(std::int64_t id, std::int64_t start, std::int64_t count)
{
    dropStale(id, start);
    std::int64_t reached = start;
    const std::int64_t end = start + count;
    for (std::size_t i = 0; reached < end; ++i) {
        const Segment *segment = m_segments.peek(i);
        if (!segment || segment->id != id || segment->position > reached)
            return false;
        reached = std::max(reached, segment->position + segment->count);
    }
    return true;
}

// Frames or channels without samples keep what the buffer already held, and a frame counts as
// covered even where a channel's array was too short.
std::int64_t StreamAudioQueue::copyInto(
    juce::AudioBuffer<float> &buffer, std::int64_t id, std::int64_t start, int count)
{
    dropStale(id, start);
    const std::int64_t end = start + count;
    const int channels = std::min(buffer.getNumChannels(), int(kChannelCount));
    std::int64_t covered = 0;
    while (const Segment *segment = m_segments.peek()) {
        if (segment->id != id || segment->position >= end)
            break;
        // For start 120, a segment at 100 with count 50 gives from 120, to 150 and offset 20, and
        // lands at target 0.
        const std::int64_t from = std::max(segment->position, start);
        const std::int64_t to = std::min(segment->position + segment->count, end);
        // Only the front was checked for staleness, so a later segment may end before start and
        // make this negative.
        covered += std::max<std::int64_t>(0, to - from);
        const std::int64_t offset = from - segment->position;
        for (int c = 0; c < channels; ++c) {
            // A pair is written only where both of its channels exist.
            if ((c | 1) >= buffer.getNumChannels())
                break;
            const std::int64_t length
                = std::min<std::int64_t>(to - from, segment->lengths[std::size_t(c)] - offset);
            if (length <= 0)
                continue;
            const std::uint64_t at = (segment->storageFrame + std::uint64_t(offset)) % kFrames;
            const std::uint64_t first
                = std::min<std::uint64_t>(std::uint64_t(length), kFrames - at);
            const int target = int(from - start);
            buffer.copyFrom(c, target, channel(c) + at, int(first));
            if (first < std::uint64_t(length))
                buffer.copyFrom(
                    c, target + int(first), channel(c), int(std::uint64_t(length) - first));
        }
        // A segment that reaches into the next block stays for it.
        if (segment->position + segment->count > end)
            break;
        dropFront();
    }
    return covered;
}

std::vector<StreamAudioQueue::Queued> StreamAudioQueue::queued() const
{
    std::vector<Queued> result;
    for (std::size_t i = 0; const Segment *segment = m_segments.peek(i); ++i)
        result.push_back({segment->id, segment->position, segment->count});
    return result;
}
