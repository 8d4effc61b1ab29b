/*
 * Applies a stereo pan with smoothed gains and skips the work while the pan rests at the centre.
 * Other threads only leave a pan value or a reset request in atomics; processBlock picks both up
 * at the start of the block, so m_panner is not changed under it by those calls.
 */
#include "process/PannerAudioProcessor.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qov {

namespace {

// juce::dsp::Panner's glide.
constexpr double kGlideSeconds = 0.05;
// Half the maximum, so adding a block's length to it cannot overflow before std::min caps the sum.
constexpr std::int64_t kSteady = std::numeric_limits<std::int64_t>::max() / 2;

} // namespace

PannerAudioProcessor::PannerAudioProcessor()
{
    m_panner.setRule(juce::dsp::PannerRule::balanced);
}

PannerAudioProcessor::~PannerAudioProcessor() = default;

void PannerAudioProcessor::setPan(float pan)
{
    // NaN would pass through jlimit and, being unequal to itself, would look like a new pan in
    // every block.
    if (std::isnan(pan))
        pan = 0.0f;
    m_pan.store(juce::jlimit(-1.0f, 1.0f, pan), std::memory_order_relaxed);
}

void PannerAudioProcessor::prepareToPlay(double sampleRate, int maximumExpectedSamplesPerBlock)
{
    BaseAudioProcessor::prepareToPlay(sampleRate, maximumExpectedSamplesPerBlock);
    m_renderedPan = m_pan.load(std::memory_order_relaxed);
    m_panner.setPan(m_renderedPan);
    m_samplesSincePanChange = kSteady; // prepare sets the gains without a glide
    m_panner.prepare(
        {sampleRate, static_cast<juce::uint32>(juce::jmax(1, maximumExpectedSamplesPerBlock)),
            static_cast<juce::uint32>(juce::jmax(1, m_numChannels))});
    m_resetPending.store(false, std::memory_order_relaxed);
}

void PannerAudioProcessor::processBlock(juce::AudioBuffer<float> &buffer, juce::MidiBuffer &)
{
    if (buffer.getNumChannels() != 2)
        return; // the panner works on stereo only
    const float pan = m_pan.load(std::memory_order_relaxed);
    if (pan != m_renderedPan) {
        m_renderedPan = pan;
        m_samplesSincePanChange = 0;
    }
    m_panner.setPan(pan);
    // The pan is set first, so the reset jumps to the gains of the newest value and no glide is
    // left to wait for.
    if (m_resetPending.exchange(false, std::memory_order_acquire)) {
        m_panner.reset();
        m_samplesSincePanChange = kSteady;
    }
    const int n = buffer.getNumSamples();
    const auto glide = static_cast<std::int64_t>(m_sampleRate * kGlideSeconds);
    // At 48000 Hz the glide takes 2400 samples. After a return to the centre, blocks of 512 are
    // processed until the count reaches 2560, five blocks in all; the sixth is skipped.
    if (pan == 0.0f && m_samplesSincePanChange > glide)
        return; // both gains stay at 1: nothing to do
    juce::dsp::AudioBlock<float> block(buffer);
    m_panner.process(juce::dsp::ProcessContextReplacing<float>(block));
    m_samplesSincePanChange = std::min(kSteady, m_samplesSincePanChange + n);
}

void PannerAudioProcessor::reset()
{
    m_resetPending.store(true, std::memory_order_release);
}

} // namespace qov
