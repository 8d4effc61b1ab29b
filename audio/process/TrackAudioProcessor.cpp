#include "process/TrackAudioProcessor.h"

#include "AudioPattern.h"
#include "AudioResource.h"
#include "AudioSegment.h"
#include "AudioTrack.h"
#include "StreamingResampler.h"
#include "device/AudioDeviceManager.h"
#include "device/InputAudioCallback.h"
#include "process/AudioContext.h"

#include <algorithm>
#include <cmath>

namespace qov {

namespace {

// Mixes are never smaller than this, so the usual blocks render in one piece.
constexpr int kMinMixSamples = 512;
// The input side pushes device blocks of up to this many frames.
constexpr int kMaxMonitorPush = 16384;

// Seconds on a timeline at rate sr to the nearest sample: a time given as an exact sample
// position lands on that sample whatever the rounding of the seconds.
std::int64_t toSamples(double seconds, double sr)
{
    return static_cast<std::int64_t>(std::llround(seconds * sr));
}

} // namespace

TrackAudioProcessor::TrackAudioProcessor() = default;

TrackAudioProcessor::~TrackAudioProcessor()
{
    const std::lock_guard<std::mutex> guard(m_monitorMutex);
    stopMonitor();
}

void TrackAudioProcessor::addConnections(
    const std::vector<juce::AudioProcessorGraph::Connection> &connections)
{
    m_connections.insert(m_connections.end(), connections.begin(), connections.end());
}

void TrackAudioProcessor::publishRenderState(std::unique_ptr<TrackRenderState> state)
{
    m_state.publish(std::move(state));
}

void TrackAudioProcessor::setInputListeningIsOn(bool on)
{
    const std::lock_guard<std::mutex> guard(m_monitorMutex);
    m_inputListeningIsOn.store(on);
    if (on)
        startMonitor();
    else
        stopMonitor();
}

void TrackAudioProcessor::startMonitor()
{
    stopMonitor();
    InputAudioCallback *input = AudioDeviceManager::sharedManager()->getInputAudioCallback();
    if (!input)
        return;
    double target = m_sampleRate;
    if (!(target > 0.0))
        target = getContext() ? getContext()->getProjectSampleRate() : 48000.0;
    double source = input->getInputSampleRate();
    if (!(source > 0.0))
        source = target;
    auto monitor = std::make_unique<Monitor>();
    monitor->stream = std::make_unique<StreamingResampler>();
    const int pull = std::max(m_listenBlock.getNumSamples(), kMinMixSamples);
    if (!monitor->stream->prepare(2, source, target, kMaxMonitorPush, pull))
        return;
    input->addMonitor(monitor->stream.get());
    m_monitor.publish(std::move(monitor));
}

void TrackAudioProcessor::stopMonitor()
{
    const Monitor *current = m_monitor.current();
    if (!current)
        return;
    if (InputAudioCallback *input = AudioDeviceManager::sharedManager()->getInputAudioCallback())
        input->removeMonitor(current->stream.get());
    m_monitor.publish(nullptr);
}

void TrackAudioProcessor::prepareToPlay(double sampleRate, int maximumExpectedSamplesPerBlock)
{
    const std::lock_guard<std::mutex> guard(m_monitorMutex);
    // The device may still be inside a block of the graph when the context prepares it
    // anew: that block is skipped rather than written into mixes being replaced.
    {
        const juce::ScopedLock renderGuard(m_lock);
        BaseAudioProcessor::prepareToPlay(sampleRate, maximumExpectedSamplesPerBlock);
        const int samples = std::max(maximumExpectedSamplesPerBlock, kMinMixSamples);
        m_trackMix.setSize(2, samples);
        m_patternMix.setSize(2, samples);
        m_listenBlock.setSize(2, samples);
    }
    if (m_inputListeningIsOn.load())
        startMonitor(); // the rates may have changed
}

void TrackAudioProcessor::processBlock(juce::AudioBuffer<float> &buffer, juce::MidiBuffer &)
{
    const juce::ScopedTryLock guard(m_lock);
    if (!guard.isLocked()) {
        buffer.clear();
        return;
    }
    const double sr = m_sampleRate;
    const int prepared = m_trackMix.getNumSamples();
    AudioContext *context = m_context.load(std::memory_order_acquire);
    const RealtimeSnapshot<TrackRenderState>::Reader state(m_state);
    if (!(sr > 0.0) || prepared <= 0 || context == nullptr || !state) {
        buffer.clear();
        return;
    }
    const bool playing = context->getIsBeatStarted();
    const std::int64_t pos = playing ? context->getPosition() : 0;
    const int channels = buffer.getNumChannels();
    const int n = buffer.getNumSamples();
    for (int c = 2; c < channels; ++c)
        buffer.clear(c, 0, n);
    // A muted track is silence whatever its segments hold, so they are not read (the next
    // unmuted block reads from its own position); it still drains the monitored input.
    const bool muted = state->track && state->track->getMute();
    if (muted) {
        if (m_inputListeningIsOn.load(std::memory_order_relaxed)) {
            m_trackMix.clear();
            const bool exporting = context->getIsExporting();
            for (int done = 0; done < n; done += prepared)
                checkListen(exporting, std::min(n - done, prepared),
                    m_trackMix.getWritePointer(0), m_trackMix.getWritePointer(1));
        }
        for (int c = 0; c < std::min(channels, 2); ++c)
            buffer.clear(c, 0, n);
        return;
    }
    // The mix is rendered straight into the block.
    const bool direct = channels >= 2;
    for (int done = 0; done < n;) {
        const int count = std::min(n - done, prepared);
        float *left = direct ? buffer.getWritePointer(0, done) : m_trackMix.getWritePointer(0);
        float *right = direct ? buffer.getWritePointer(1, done) : m_trackMix.getWritePointer(1);
        renderPiece(*state, pos + done, count, playing, left, right);
        checkListen(context->getIsExporting(), count, left, right);
        if (!direct && channels > 0)
            buffer.copyFrom(0, done, m_trackMix, 0, 0, count);
        done += count;
    }
}

namespace {

// Writes or adds the samples [begin, end) of a mix n samples long. A fresh mix is written
// whole: zero outside the range, so that nothing clears it first.
struct MixTarget
{
    float *left;
    float *right;
    int n;
    bool fresh = true;

    void zeroOutside(int begin, int end)
    {
        juce::FloatVectorOperations::clear(left, begin);
        juce::FloatVectorOperations::clear(right, begin);
        juce::FloatVectorOperations::clear(left + end, n - end);
        juce::FloatVectorOperations::clear(right + end, n - end);
        fresh = false;
    }
    void clear()
    {
        juce::FloatVectorOperations::clear(left, n);
        juce::FloatVectorOperations::clear(right, n);
        fresh = false;
    }
};

} // namespace

void TrackAudioProcessor::renderPiece(const TrackRenderState &state, std::int64_t pos, int n,
    bool playing, float *outLeft, float *outRight)
{
    MixTarget track {outLeft, outRight, n};
    if (!playing) {
        track.clear();
        return;
    }
    const double sr = m_sampleRate;
    for (const TrackRenderState::Pattern &pattern : state.patterns) {
        const std::int64_t startS = toSamples(pattern.playStartSec, sr);
        const std::int64_t endS = toSamples(pattern.playEndSec, sr);
        if (pos >= endS || startS >= pos + n)
            continue;
        if (pattern.record && pattern.record->getMute())
            continue; // every segment of it would be silent
        // The part of the piece inside the pattern's play range.
        const auto playFirst = static_cast<int>(startS > pos ? startS - pos : 0);
        const auto playLast
            = static_cast<int>(pos + n > endS ? std::max<std::int64_t>(0, endS - pos) : n);
        const std::int64_t realStart = toSamples(pattern.realStartSec, sr);

        // The first sounding pattern goes straight into the track's mix; later ones are
        // summed apart first so that each adds to the track as one.
        MixTarget patternMix {m_patternMix.getWritePointer(0), m_patternMix.getWritePointer(1), n};
        MixTarget &mix = track.fresh ? track : patternMix;
        for (const TrackRenderState::Segment &segment : pattern.segments) {
            if (segment.record && segment.record->getMute())
                continue;
            const AudioResource::BufferReader samples = segment.resource->readAudioSampleBuffer();
            if (!samples || samples->getNumChannels() < 2 || samples->getNumSamples() <= 0)
                continue;
            // The segment time of the block's first sample, negative before the segment.
            const std::int64_t off = pos - realStart - toSamples(segment.rangeStartSec, sr);
            const std::int64_t len
                = toSamples(segment.rangeEndSec, sr) - toSamples(segment.rangeStartSec, sr);
            const std::int64_t end = std::min<std::int64_t>(len, samples->getNumSamples());
            const std::int64_t first
                = std::max<std::int64_t>(std::max<std::int64_t>(0, -off), playFirst);
            const std::int64_t last = std::min<std::int64_t>(playLast, end - off);
            if (first >= last)
                continue;
            const float volume = segment.record ? segment.record->getVolume() : 1.0f;
            const float *left = samples->getReadPointer(0);
            const float *right = samples->getReadPointer(1);
            const bool fresh = mix.fresh;
            if (fresh)
                mix.zeroOutside(static_cast<int>(first), static_cast<int>(last));
            if (!segment.automation) {
                const auto count = static_cast<int>(last - first);
                if (fresh) {
                    juce::FloatVectorOperations::copyWithMultiply(
                        mix.left + first, left + off + first, volume, count);
                    juce::FloatVectorOperations::copyWithMultiply(
                        mix.right + first, right + off + first, volume, count);
                } else {
                    juce::FloatVectorOperations::addWithMultiply(
                        mix.left + first, left + off + first, volume, count);
                    juce::FloatVectorOperations::addWithMultiply(
                        mix.right + first, right + off + first, volume, count);
                }
            } else {
                for (std::int64_t j = first; j < last; ++j) {
                    const float automated = segment.automation(static_cast<double>(off + j) / sr);
                    const float gain = volume * (automated > 0.0f ? automated : 0.0f);
                    if (fresh) {
                        mix.left[j] = left[off + j] * gain;
                        mix.right[j] = right[off + j] * gain;
                    } else {
                        mix.left[j] += left[off + j] * gain;
                        mix.right[j] += right[off + j] * gain;
                    }
                }
            }
        }
        if (&mix == &patternMix && !patternMix.fresh) {
            const int count = playLast - playFirst;
            juce::FloatVectorOperations::add(
                track.left + playFirst, patternMix.left + playFirst, count);
            juce::FloatVectorOperations::add(
                track.right + playFirst, patternMix.right + playFirst, count);
        }
    }
    if (track.fresh)
        track.clear();
}

void TrackAudioProcessor::checkListen(bool exporting, int n, float *left, float *right)
{
    if (!m_inputListeningIsOn.load(std::memory_order_relaxed))
        return;
    const RealtimeSnapshot<Monitor>::Reader monitor(m_monitor);
    if (!monitor || !monitor->stream)
        return;
    if (exporting) {
        monitor->stream->reset(); // what came in meanwhile is not heard later
        return;
    }
    monitor->stream->pull(m_listenBlock, 0, n);
    juce::FloatVectorOperations::add(left, m_listenBlock.getReadPointer(0), n);
    juce::FloatVectorOperations::add(right, m_listenBlock.getReadPointer(1), n);
}

} // namespace qov
