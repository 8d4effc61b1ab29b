#pragma once

#include "QOVAudioSDK/MetronomeBeat.h"
#include "process/BaseAudioProcessor.h"
#include "process/Oscillator.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

namespace qov {

// A metronome node: clicks at the beats of a list, 880 Hz on the first beat of a bar and
// 440 Hz on the others, and reports every click. The project metronome follows the
// transport's position while the transport plays; the shared metronome counts its own
// samples whenever it is on. Renders channels 0 and 1 of a stereo buffer.
//
// A beat that passes inside a block clicks from its own sample on (the first sample whose
// time is at or after the beat). When the position jumps (a seek, a new list, the start of
// playback), the last beat passed under the new position clicks from the block's first
// sample; beats jumped over give no click of their own.
class MetronomeAudioProcessor : public BaseAudioProcessor
{
public:
    MetronomeAudioProcessor();
    ~MetronomeAudioProcessor() override;

    // Application thread. The list must be sorted by time. The next block starts again from
    // the list's first beat.
    void setMetronomeBeats(const std::vector<MetronomeBeat> &beats);
    // Any thread.
    void setIsOn(bool on) { m_isOn.store(on, std::memory_order_release); }
    bool getIsOn() const { return m_isOn.load(std::memory_order_acquire); }
    // Application thread. The handler runs on the render thread with the beat's index in its
    // bar; it must not block: it hands the value on (EngineNotifier::post).
    void registerMetronomeBeatsHandler(std::function<void(int)> handler);

    // Any thread. The node's own sample counter.
    void setPosition(std::int64_t positionSamples);
    // Any thread. The position the beats are measured against: the node's own counter for
    // the shared metronome (or without an audio context), else the context's play position.
    std::int64_t getPosition() const;

    // Application thread, once, while the graph is built.
    void setIsShared(bool shared) { m_isShared = shared; }
    bool getIsShared() const { return m_isShared; }
    // Any thread. Whether the transport plays (the project metronome clicks only then).
    void setIsPlaying(bool playing) { m_isPlaying.store(playing, std::memory_order_release); }
    bool getIsPlaying() const { return m_isPlaying.load(std::memory_order_acquire); }

    // Render thread, from processBlock: starts the click of the last beat passed and reports
    // it; nothing before the first beat has passed.
    void beatCallback();

    void prepareToPlay(double sampleRate, int maximumExpectedSamplesPerBlock) override;
    // Audio thread; never waits.
    void processBlock(juce::AudioBuffer<float> &buffer, juce::MidiBuffer &midi) override;
    void reset() override { }

private:
    double beatRate() const;
    std::size_t nextBeatAfter(std::int64_t position, double rate) const;
    int offsetOfBeat(double timeSec, std::int64_t blockStart, double rate, int blockLength) const;
    void renderClick(juce::AudioBuffer<float> &buffer, int from, int to);

    Oscillator m_oscillator;
    std::vector<MetronomeBeat> m_beats;
    std::atomic<bool> m_isOn {false};
    std::size_t m_currentBeat = 0; // index of the first beat not yet passed
    std::function<void(int)> m_beatsHandler;
    std::atomic<std::int64_t> m_position {0};
    bool m_isShared = false;
    std::atomic<bool> m_isPlaying {false};
    bool m_wasRendering = false; // render thread: the last block rendered the click tone
};

} // namespace qov
