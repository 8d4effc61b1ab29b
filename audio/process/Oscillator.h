#pragma once

#include <atomic>
#include <cstdint>

namespace qov {

// The metronome's click tone: a sine that, once released, fades out linearly over a fixed
// number of samples. The render thread owns it; frequency, amplitude and the on switch may be
// set from the node's other calls.
class Oscillator
{
public:
    static constexpr float kTwoPi = 6.2831855f;
    static constexpr std::int32_t kReleaseLength = 2205;

    Oscillator();

    void setFrequency(double frequencyHz);
    void setSampleRate(double sampleRate);
    void updatePhaseIncrement();
    void setAmplitude(float amplitude);
    // true starts a tone at full amplitude (the phase runs on); false begins its fade-out.
    void setWaveOn(bool on);
    // Writes count samples: the tone, or silence once it has faded.
    void renderAudio(float *output, int count);

    double getFrequency() const { return m_frequency; }
    bool getWaveOn() const { return m_waveOn.load(std::memory_order_relaxed); }

private:
    std::atomic<bool> m_waveOn {false};
    float m_phase = 0.0f;
    std::atomic<float> m_amplitude {1.0f};
    std::atomic<double> m_phaseIncrement {0.0};
    double m_frequency = 440.0;
    double m_sampleRate = 48000.0;
    bool m_releasing = false;
    std::int32_t m_releaseLength = kReleaseLength;
    float m_releaseStep = 0.0f;
    std::int32_t m_sampleCount = 0;
    std::int32_t m_releaseStart = 0;
    float m_level = 1.0f;
};

} // namespace qov
