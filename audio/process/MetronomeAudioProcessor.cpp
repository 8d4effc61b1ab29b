/*
 * Renders the click tone and decides on which sample each click starts. A block that gets the lock
 * reads its start position, finds the first beat not yet passed and compares it with m_currentBeat
 * from the block before; a difference means that the position jumped or that a beat fell on the
 * block's first sample. The block is then cut at the beats inside it, so the oscillator plays the
 * old tone up to a beat and the new click from there. m_lock guards the beat list, m_currentBeat
 * and the handler: setters wait for it, processBlock only tries it.
 */
#include "process/MetronomeAudioProcessor.h"

#include "ProjectManager.h"
#include "process/AudioContext.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace qov {

namespace {

constexpr double kDefaultRate = 48000.0;
constexpr double kBarFrequency = 880.0;
constexpr double kBeatFrequency = 440.0;

} // namespace

MetronomeAudioProcessor::MetronomeAudioProcessor()
{
    m_oscillator.setFrequency(kBeatFrequency);
    m_oscillator.setSampleRate(kDefaultRate);
    m_oscillator.setAmplitude(1.0f);
}

MetronomeAudioProcessor::~MetronomeAudioProcessor() = default;

void MetronomeAudioProcessor::setMetronomeBeats(const std::vector<MetronomeBeat> &beats)
{
    std::vector<MetronomeBeat> next;
    if (&beats != &m_beats)
        next = beats;
    {
        const juce::ScopedLock guard(m_lock);
        if (&beats != &m_beats)
            std::swap(m_beats, next);
        m_currentBeat = 0;
    }
    // next, now the old list, is freed here, outside the lock
}

void MetronomeAudioProcessor::registerMetronomeBeatsHandler(std::function<void(int)> handler)
{
    const juce::ScopedLock guard(m_lock);
    // The old handler ends up in the parameter, which is destroyed after the guard, so whatever it
    // captured is freed outside the lock.
    std::swap(m_beatsHandler, handler);
}

void MetronomeAudioProcessor::setPosition(std::int64_t positionSamples)
{
    m_position.store(positionSamples, std::memory_order_release);
}

std::int64_t MetronomeAudioProcessor::getPosition() const
{
    if (!m_isShared) {
        if (const AudioContext *context = ProjectManager::shared()->getCurrentAudioContext())
            return context->getPosition();
    }
    return m_position.load(std::memory_order_acquire);
}

void MetronomeAudioProcessor::prepareToPlay(double sampleRate, int maximumExpectedSamplesPerBlock)
{
    BaseAudioProcessor::prepareToPlay(sampleRate, maximumExpectedSamplesPerBlock);
    m_oscillator.setSampleRate(std::trunc(sampleRate));
}

double MetronomeAudioProcessor::beatRate() const
{
    return m_sampleRate > 0.0 ? m_sampleRate : kDefaultRate;
}

// A beat exactly at the position counts as passed: with beats at 0, 0.5 and 1 s, position 24000 at
// 48000 Hz gives index 2. The binary search relies on the list being sorted.
std::size_t MetronomeAudioProcessor::nextBeatAfter(std::int64_t position, double rate) const
{
    const double seconds = static_cast<double>(position) / rate;
    const auto next = std::upper_bound(m_beats.begin(), m_beats.end(), seconds,
        [](double t, const MetronomeBeat &beat) { return t < beat.time; });
    return static_cast<std::size_t>(next - m_beats.begin());
}

// The first sample of the block, from 1 on, whose time is at or after the beat; blockLength
// when the beat lies beyond the block. Decided by the same comparison as nextBeatAfter, so
// a beat is never counted twice or lost between blocks.
int MetronomeAudioProcessor::offsetOfBeat(
    double timeSec, std::int64_t blockStart, double rate, int blockLength) const
{
    const auto passedAt
        = [&](int offset) { return timeSec <= static_cast<double>(blockStart + offset) / rate; };
    // For a beat at 0.5 s, a rate of 48000 and a block starting at 23900 this gives 100. Clamping
    // as a double keeps a far beat from overflowing the int; the loops then correct any rounding
    // in the estimate.
    const double estimate = std::ceil(timeSec * rate - static_cast<double>(blockStart));
    int offset = static_cast<int>(std::clamp(estimate, 1.0, static_cast<double>(blockLength)));
    while (offset > 1 && passedAt(offset - 1))
        --offset;
    while (offset < blockLength && !passedAt(offset))
        ++offset;
    return offset;
}

void MetronomeAudioProcessor::beatCallback()
{
    if (m_currentBeat == 0 || m_currentBeat > m_beats.size())
        return;
    const int indexInBar = m_beats[m_currentBeat - 1].indexInBar;
    m_oscillator.setFrequency(indexInBar == 0 ? kBarFrequency : kBeatFrequency);
    // On and off in one go: the first call restores full level, the second starts the fade at
    // once, so the whole click is the fade.
    m_oscillator.setWaveOn(true);
    m_oscillator.setWaveOn(false);
    if (m_beatsHandler)
        m_beatsHandler(indexInBar);
}

void MetronomeAudioProcessor::renderClick(juce::AudioBuffer<float> &buffer, int from, int to)
{
    if (to > from)
        m_oscillator.renderAudio(buffer.getWritePointer(0, from), to - from);
}

void MetronomeAudioProcessor::processBlock(juce::AudioBuffer<float> &buffer, juce::MidiBuffer &)
{
    const int n = buffer.getNumSamples();
    if (buffer.getNumChannels() < 2 || n <= 0)
        return;

    const juce::ScopedTryLock guard(m_lock);
    if (!guard.isLocked()) {
        // A setter holds the list for a moment: go on as in the last block, without looking
        // for beats, which the next block does.
        if (m_wasRendering) {
            renderClick(buffer, 0, n);
            buffer.copyFrom(1, 0, buffer, 0, 0, n);
            m_position.fetch_add(n, std::memory_order_acq_rel);
        } else if (m_isShared && !getIsOn()) {
            buffer.clear();
        }
        return;
    }

    if (!getIsOn()) {
        if (m_isShared)
            buffer.clear();
        m_wasRendering = false;
        return;
    }
    if (!(m_isShared || getIsPlaying()) || m_beats.empty()) {
        m_wasRendering = false;
        return;
    }

    const double rate = beatRate();
    const std::int64_t blockStart = getPosition();
    const std::size_t next = nextBeatAfter(blockStart, rate);
    // In steady playback the loop below has already counted the beats, so the two agree. After a
    // seek back before the first beat, next is 0 and beatCallback starts nothing.
    if (next != m_currentBeat) {
        m_currentBeat = next;
        beatCallback();
    }
    int rendered = 0;
    while (m_currentBeat < m_beats.size()) {
        const int offset = offsetOfBeat(m_beats[m_currentBeat].time, blockStart, rate, n);
        // A beat on the first sample of the next block gives n here and is left to that block,
        // which finds it through nextBeatAfter.
        if (offset >= n)
            break;
        renderClick(buffer, rendered, offset);
        rendered = offset;
        ++m_currentBeat;
        beatCallback();
    }
    renderClick(buffer, rendered, n);
    buffer.copyFrom(1, 0, buffer, 0, 0, n);
    // Added rather than stored, so a setPosition that arrives during the block is not overwritten.
    m_position.fetch_add(n, std::memory_order_acq_rel);
    m_wasRendering = true;
}

} // namespace qov
