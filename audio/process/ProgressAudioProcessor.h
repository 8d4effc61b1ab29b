#pragma once

#include "process/BaseAudioProcessor.h"

#include <atomic>
#include <cstdint>
#include <functional>

namespace qov {

// The transport node of the master chain: counts the play position in samples while the
// transport plays and reports the time at the end of every block it plays. The audio passes
// unchanged.
class ProgressAudioProcessor : public BaseAudioProcessor
{
public:
    ProgressAudioProcessor();
    ~ProgressAudioProcessor() override;

    // Any thread.
    std::int64_t getPosition() const { return m_position.load(std::memory_order_acquire); }
    void setPosition(std::int64_t positionSamples);
    bool getBeatOn() const { return m_beatOn.load(std::memory_order_acquire); }
    void setBeatOn(bool on);

    // Application thread. Called on the render thread with the seconds at the end of each
    // block played; it must not block: it hands the value on (EngineNotifier::post).
    void registerProgressHandler(std::function<void(double)> handler);

    // Keeps the transport's time across a rate change when real-time resampling is off.
    void prepareToPlay(double sampleRate, int maximumExpectedSamplesPerBlock) override;
    // Audio thread; never waits.
    void processBlock(juce::AudioBuffer<float> &buffer, juce::MidiBuffer &midi) override;
    void reset() override { }

private:
    std::atomic<std::int64_t> m_position {0};
    std::atomic<bool> m_beatOn {false};
    std::function<void(double)> m_progressHandler;
};

} // namespace qov
