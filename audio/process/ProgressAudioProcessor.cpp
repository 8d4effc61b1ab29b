/*
 * Advances an atomic sample counter by each block's length while the beat flag is on, then passes
 * the block's end time in seconds to the registered handler. A rate change rescales the counter
 * unless the device manager resamples in real time.
 */
#include "process/ProgressAudioProcessor.h"

#include "device/AudioDeviceManager.h"

#include <utility>

namespace qov {

ProgressAudioProcessor::ProgressAudioProcessor() = default;

ProgressAudioProcessor::~ProgressAudioProcessor() = default;

void ProgressAudioProcessor::setPosition(std::int64_t positionSamples)
{
    m_position.store(positionSamples, std::memory_order_release);
}

void ProgressAudioProcessor::setBeatOn(bool on)
{
    m_beatOn.store(on, std::memory_order_release);
}

void ProgressAudioProcessor::registerProgressHandler(std::function<void(double)> handler)
{
    const juce::ScopedLock guard(m_lock);
    // The old handler leaves in the parameter, so it is destroyed after the lock is released.
    std::swap(m_progressHandler, handler);
}

void ProgressAudioProcessor::prepareToPlay(double sampleRate, int maximumExpectedSamplesPerBlock)
{
    const double previousRate = m_sampleRate;
    BaseAudioProcessor::prepareToPlay(sampleRate, maximumExpectedSamplesPerBlock);
    if (!AudioDeviceManager::sharedManager()->getIsRealTimeResampling()
        && sampleRate != previousRate && previousRate != 0.0) {
        // Position 48000 at 48 kHz is 1 s and becomes 44100 at 44.1 kHz; a fraction of a sample is
        // dropped.
        const double seconds = static_cast<double>(getPosition()) / previousRate;
        setPosition(static_cast<std::int64_t>(seconds * sampleRate));
    }
}

void ProgressAudioProcessor::processBlock(juce::AudioBuffer<float> &buffer, juce::MidiBuffer &)
{
    if (!m_beatOn.load(std::memory_order_acquire))
        return;
    const std::int64_t n = buffer.getNumSamples();
    // A seek from another thread lands before or after this block, never halfway.
    const std::int64_t position = m_position.fetch_add(n, std::memory_order_acq_rel) + n;
    // While a handler is being swapped, this block's report is skipped, but its samples are
    // already counted.
    const juce::ScopedTryLock guard(m_lock);
    if (guard.isLocked() && m_progressHandler)
        m_progressHandler(m_sampleRate > 0.0 ? static_cast<double>(position) / m_sampleRate : 0.0);
}

} // namespace qov
