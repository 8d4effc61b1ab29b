#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>

namespace qov {

// One continuous sample-rate conversion of a live stream, for monitoring an input that runs
// at another rate than the graph: a producer pushes blocks at the source rate, a consumer
// pulls blocks at the target rate, and the interpolation phase and the filter state carry on
// from block to block (a new resampler per block would click at every block edge).
//
// Threads: prepare() while neither side runs (it allocates); then push() from one producer
// thread and pull()/reset() from one consumer thread (they may be the same thread). push and
// pull never allocate and never wait for each other.
class StreamingResampler
{
public:
    StreamingResampler();
    ~StreamingResampler();
    StreamingResampler(const StreamingResampler &) = delete;
    StreamingResampler &operator=(const StreamingResampler &) = delete;

    // Sizes everything for blocks of at most maxPushFrames in and maxPullFrames out, and
    // queues up to capacityFrames of input (at least two of the largest pushes). Clears the
    // stream. false (and unprepared) for a channel count or rate that is not positive.
    bool prepare(int numChannels, double sourceRate, double targetRate, int maxPushFrames,
        int maxPullFrames, int capacityFrames = 0);
    bool isPrepared() const { return m_resampler != nullptr; }

    int getNumChannels() const { return m_numChannels; }
    double getSourceRate() const { return m_sourceRate; }
    double getTargetRate() const { return m_targetRate; }

    // Producer thread. Queues numFrames of input; channels beyond the prepared count are
    // ignored, missing ones are silence. Returns the frames queued: when the consumer lags
    // and the queue is full, the newest frames are dropped.
    int push(const float *const *channels, int numChannels, int numFrames);

    // Consumer thread. Writes numFrames at the target rate into every prepared channel of
    // out from startSample on. A chunk for which not enough input is queued yet comes out
    // silent and consumes nothing, so the stream itself never gets a hole (the first pull
    // after prepare or reset is silent: that is the stream's one block of latency). Does
    // nothing when unprepared or when out has too few channels or samples.
    void pull(juce::AudioBuffer<float> &out, int startSample, int numFrames);

    // Consumer thread. Drops the queued input and the resampler's history.
    void reset();

    // Either thread. Input frames waiting in the queue.
    int getQueuedFrames() const;

private:
    class QueueSource;

    int m_numChannels = 0;
    double m_sourceRate = 0.0;
    double m_targetRate = 0.0;
    int m_maxPullFrames = 0;
    std::unique_ptr<QueueSource> m_queue;
    std::unique_ptr<juce::ResamplingAudioSource> m_resampler;
};

} // namespace qov
