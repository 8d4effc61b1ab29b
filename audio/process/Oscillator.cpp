/*
 * Produces a sine one sample at a time from a running phase, scaled by a level that stays constant
 * until release and then falls in a straight line to zero. setWaveOn sets up the level and the
 * release counters that renderAudio uses, so a click needs on followed by off. These counters are
 * not atomic, so both calls belong on the render thread.
 */
#include "process/Oscillator.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qov {

Oscillator::Oscillator()
{
    updatePhaseIncrement();
}

void Oscillator::setFrequency(double frequencyHz)
{
    m_frequency = frequencyHz;
    updatePhaseIncrement();
}

void Oscillator::setSampleRate(double sampleRate)
{
    m_sampleRate = sampleRate;
    updatePhaseIncrement();
}

void Oscillator::updatePhaseIncrement()
{
    // Radians per sample: 440 Hz at 48000 Hz gives about 0.0576. A rate of zero stops the phase
    // instead of dividing by zero.
    const double increment
        = m_sampleRate > 0.0 ? m_frequency * static_cast<double>(kTwoPi) / m_sampleRate : 0.0;
    m_phaseIncrement.store(increment, std::memory_order_relaxed);
}

void Oscillator::setAmplitude(float amplitude)
{
    m_amplitude.store(amplitude, std::memory_order_relaxed);
}

void Oscillator::setWaveOn(bool on)
{
    if (on) {
        m_waveOn.store(true, std::memory_order_relaxed);
        m_level = m_amplitude.load(std::memory_order_relaxed);
        m_releasing = false;
        m_sampleCount = 0;
    } else {
        m_releasing = true;
        m_releaseStart = m_sampleCount;
        m_releaseStep = m_amplitude.load(std::memory_order_relaxed) / m_releaseLength;
    }
}

void Oscillator::renderAudio(float *output, int count)
{
    if (!output || count <= 0)
        return;
    // A finished fade switches the tone off only at the next call; the rest of the block in which
    // it ends is written as zeros by the gain check below.
    if (m_level <= 0.0f)
        m_waveOn.store(false, std::memory_order_relaxed);
    if (!m_waveOn.load(std::memory_order_relaxed)) {
        std::fill(output, output + count, 0.0f);
        return;
    }
    const float amplitude = m_amplitude.load(std::memory_order_relaxed);
    const auto increment = static_cast<float>(m_phaseIncrement.load(std::memory_order_relaxed));
    for (int i = 0; i < count; ++i) {
        float gain = m_level;
        if (m_releasing) {
            // Computed from the sample count, not by repeated subtraction, so rounding does not
            // pile up. At amplitude 1, 1102 samples after release leave a gain of about 0.5.
            m_level
                = amplitude - static_cast<float>(m_sampleCount - m_releaseStart) * m_releaseStep;
            gain = m_level;
        }
        if (gain <= 0.0f) {
            m_level = 0.0f;
            gain = 0.0f;
        }
        output[i] = std::sin(m_phase) * gain;
        m_phase += increment;
        if (m_phase > kTwoPi)
            m_phase -= kTwoPi;
        // Counting stops where it could overflow; the fade has long ended by then.
        if (m_sampleCount < std::numeric_limits<std::int32_t>::max())
            ++m_sampleCount;
    }
}

} // namespace qov
