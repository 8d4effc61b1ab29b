/*
 * Converts a stream between two sample rates while one side pushes input frames and the other
 * pulls output frames. Pushed frames wait in a fixed-size queue, from which the resampler draws
 * during a pull. The queue's two positions are the only state the two sides share. prepare()
 * replaces both objects without a lock, so no push or pull may run meanwhile.
 */
#include "StreamingResampler.h"

#include <cmath>

namespace qov {

// The resampler's input: a single-producer, single-consumer queue of frames.
class StreamingResampler::QueueSource : public juce::AudioSource
{
public:
    // AbstractFifo keeps one slot free to tell full from empty, so one extra frame makes the whole
    // capacity usable.
    QueueSource(int numChannels, int capacityFrames)
        : m_fifo(capacityFrames + 1)
        , m_storage(numChannels, capacityFrames + 1)
    {
        m_storage.clear();
    }

    void prepareToPlay(int, double) override { }
    void releaseResources() override { }

    // Returns the frames accepted, fewer than offered when the queue is nearly full. The free room
    // may wrap: with 10 slots and the write position at 7, five frames go to 7..9 and then 0..1.
    int push(const float *const *channels, int numChannels, int numFrames)
    {
        int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
        m_fifo.prepareToWrite(numFrames, start1, size1, start2, size2);
        for (int c = 0; c < m_storage.getNumChannels(); ++c) {
            // A channel the caller lacks is written as silence, so old ring contents are never
            // played.
            const float *in = (c < numChannels && channels) ? channels[c] : nullptr;
            if (in) {
                if (size1 > 0)
                    m_storage.copyFrom(c, start1, in, size1);
                if (size2 > 0)
                    m_storage.copyFrom(c, start2, in + size1, size2);
            } else {
                if (size1 > 0)
                    m_storage.clear(c, start1, size1);
                if (size2 > 0)
                    m_storage.clear(c, start2, size2);
            }
        }
        // Advanced only after the copies, so the reader cannot see frames that are not yet in
        // place.
        m_fifo.finishedWrite(size1 + size2);
        return size1 + size2;
    }

    void getNextAudioBlock(const juce::AudioSourceChannelInfo &info) override
    {
        int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
        m_fifo.prepareToRead(info.numSamples, start1, size1, start2, size2);
        const int channels = juce::jmin(info.buffer->getNumChannels(), m_storage.getNumChannels());
        for (int c = 0; c < channels; ++c) {
            if (size1 > 0)
                info.buffer->copyFrom(c, info.startSample, m_storage, c, start1, size1);
            if (size2 > 0)
                info.buffer->copyFrom(c, info.startSample + size1, m_storage, c, start2, size2);
        }
        const int delivered = size1 + size2;
        m_fifo.finishedRead(delivered);
        // not pushed yet: silence
        if (delivered < info.numSamples)
            for (int c = 0; c < info.buffer->getNumChannels(); ++c)
                info.buffer->clear(c, info.startSample + delivered, info.numSamples - delivered);
    }

    // Moves the read position, so it belongs to the pulling side.
    void discard() { m_fifo.finishedRead(m_fifo.getNumReady()); }
    int queued() const { return m_fifo.getNumReady(); }

private:
    juce::AbstractFifo m_fifo;
    juce::AudioBuffer<float> m_storage;
};

StreamingResampler::StreamingResampler() = default;

StreamingResampler::~StreamingResampler()
{
    // the resampler reads from the queue: it goes first
    m_resampler.reset();
    m_queue.reset();
}

bool StreamingResampler::prepare(int numChannels, double sourceRate, double targetRate,
    int maxPushFrames, int maxPullFrames, int capacityFrames)
{
    // The resampler holds a plain pointer to the queue and goes first. With both gone, a failed
    // prepare leaves push() accepting nothing and pull() returning at once.
    m_resampler.reset();
    m_queue.reset();
    m_numChannels = 0;
    m_sourceRate = 0.0;
    m_targetRate = 0.0;
    m_maxPullFrames = 0;
    if (numChannels <= 0 || !(sourceRate > 0.0) || !(targetRate > 0.0) || !std::isfinite(sourceRate)
        || !std::isfinite(targetRate))
        return false;

    maxPushFrames = juce::jmax(1, maxPushFrames);
    maxPullFrames = juce::jmax(1, maxPullFrames);
    const double ratio = sourceRate / targetRate;
    // the resampler reads a few frames ahead of what one pull consumes
    const int pullNeeds = static_cast<int>(std::ceil(maxPullFrames * ratio)) + 8;
    // Room for two of the largest pushes and two pulls. From 44100 to 48000 with pulls of 512,
    // pullNeeds is 471 + 8 = 479; pushes of 1024 then raise the minimum to 2048.
    capacityFrames = juce::jmax(capacityFrames, 2 * maxPushFrames, 2 * pullNeeds);

    m_queue = std::make_unique<QueueSource>(numChannels, capacityFrames);
    m_resampler = std::make_unique<juce::ResamplingAudioSource>(m_queue.get(), false, numChannels);
    m_resampler->setResamplingRatio(ratio);
    m_resampler->prepareToPlay(maxPullFrames, targetRate);
    m_numChannels = numChannels;
    m_sourceRate = sourceRate;
    m_targetRate = targetRate;
    m_maxPullFrames = maxPullFrames;
    return true;
}

int StreamingResampler::push(const float *const *channels, int numChannels, int numFrames)
{
    if (!m_queue || numFrames <= 0)
        return 0;
    return m_queue->push(channels, numChannels, numFrames);
}

// Before a successful prepare, or when the range or channels do not fit, out is left untouched
// rather than cleared.
void StreamingResampler::pull(juce::AudioBuffer<float> &out, int startSample, int numFrames)
{
    if (!m_resampler || numFrames <= 0 || startSample < 0 || out.getNumChannels() < m_numChannels
        || startSample + numFrames > out.getNumSamples())
        return;
    const double ratio = m_sourceRate / m_targetRate;
    // Pulls no longer than prepared, so the resampler never grows its buffer here.
    while (numFrames > 0) {
        const int chunk = juce::jmin(numFrames, m_maxPullFrames);
        // Not enough input for the whole chunk: a silent chunk that consumes nothing, rather
        // than a hole inside the stream that would also shift everything after it.
        const int needed = static_cast<int>(std::ceil(chunk * ratio)) + 3;
        // At 44100 to 48000 a chunk of 512 needs 471 + 3 = 474 queued frames; with 473 it is
        // silent and all 473 stay for later.
        if (m_queue->queued() < needed) {
            for (int c = 0; c < out.getNumChannels(); ++c)
                out.clear(c, startSample, chunk);
        } else {
            m_resampler->getNextAudioBlock(juce::AudioSourceChannelInfo(&out, startSample, chunk));
        }
        startSample += chunk;
        numFrames -= chunk;
    }
}

// Drops the queued input and the resampler's own carried-over samples, so nothing from before
// leaks into the next stream. The rates and buffers stay, so no new prepare is needed. Call it
// from the pulling side, never during a pull.
void StreamingResampler::reset()
{
    if (!m_resampler)
        return;
    m_queue->discard();
    m_resampler->flushBuffers();
}

// Counted in source-rate frames, without those the resampler has already taken in.
int StreamingResampler::getQueuedFrames() const
{
    return m_queue ? m_queue->queued() : 0;
}

} // namespace qov
