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
    buffer.clear();
    const juce::ScopedTryLock guard(m_lock);
    if (!guard.isLocked())
        return;
    const double sr = m_sampleRate;
    const int prepared = m_trackMix.getNumSamples();
    AudioContext *context = m_context.load(std::memory_order_acquire);
    if (!(sr > 0.0) || prepared <= 0 || context == nullptr)
        return;
    const RealtimeSnapshot<TrackRenderState>::Reader state(m_state);
    if (!state)
        return;
    const bool playing = context->getIsBeatStarted();
    const std::int64_t pos = playing ? context->getPosition() : 0;
    const int channels = std::min(buffer.getNumChannels(), 2);
    const int n = buffer.getNumSamples();
    for (int done = 0; done < n;) {
        const int count = std::min(n - done, prepared);
        renderPiece(*state, pos + done, count, playing);
        checkListen(context->getIsExporting(), count);
        if (!(state->track && state->track->getMute())) {
            for (int c = 0; c < channels; ++c)
                buffer.copyFrom(c, done, m_trackMix, c, 0, count);
        }
        done += count;
    }
}

void TrackAudioProcessor::renderPiece(
    const TrackRenderState &state, std::int64_t pos, int n, bool playing)
{
    m_trackMix.clear(0, n);
    if (!playing)
        return;
    const double sr = m_sampleRate;
    for (const TrackRenderState::Pattern &pattern : state.patterns) {
        const std::int64_t startS = toSamples(pattern.playStartSec, sr);
        const std::int64_t endS = toSamples(pattern.playEndSec, sr);
        if (pos >= endS || startS >= pos + n)
            continue;
        if (pattern.record && pattern.record->getMute())
            continue; // every segment of it would be silent
        const auto head = static_cast<int>(startS > pos ? startS - pos : 0);
        const auto tail = static_cast<int>(pos + n > endS ? pos + n - endS : 0);
        const std::int64_t realStart = toSamples(pattern.realStartSec, sr);

        m_patternMix.clear(0, n);
        bool sounded = false;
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
            const std::int64_t first = std::max<std::int64_t>(0, -off);
            const std::int64_t last = std::min<std::int64_t>(n, end - off);
            if (first >= last)
                continue;
            const float volume = segment.record ? segment.record->getVolume() : 1.0f;
            const float *left = samples->getReadPointer(0);
            const float *right = samples->getReadPointer(1);
            float *mixLeft = m_patternMix.getWritePointer(0);
            float *mixRight = m_patternMix.getWritePointer(1);
            if (!segment.automation) {
                const auto count = static_cast<int>(last - first);
                juce::FloatVectorOperations::addWithMultiply(
                    mixLeft + first, left + off + first, volume, count);
                juce::FloatVectorOperations::addWithMultiply(
                    mixRight + first, right + off + first, volume, count);
            } else {
                for (std::int64_t j = first; j < last; ++j) {
                    const float automated = segment.automation(static_cast<double>(off + j) / sr);
                    const float gain = volume * (automated > 0.0f ? automated : 0.0f);
                    mixLeft[j] += left[off + j] * gain;
                    mixRight[j] += right[off + j] * gain;
                }
            }
            sounded = true;
        }
        if (!sounded)
            continue;
        if (head > 0)
            m_patternMix.clear(0, std::min(head, n));
        if (tail > 0)
            m_patternMix.clear(std::max(0, n - tail), std::min(tail, n));
        for (int c = 0; c < 2; ++c)
            m_trackMix.addFrom(c, 0, m_patternMix, c, 0, n);
    }
}

void TrackAudioProcessor::checkListen(bool exporting, int n)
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
    for (int c = 0; c < 2; ++c)
        m_trackMix.addFrom(c, 0, m_listenBlock, c, 0, n);
}

} // namespace qov
