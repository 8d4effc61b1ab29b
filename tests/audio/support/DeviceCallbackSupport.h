#pragma once

// Shared pieces of the device callback tests: graph nodes that make the rendered stream
// recognisable, a stand-in for the audio context, and a virtual device built without the
// device manager and stepped by hand.
#include "PianoPlayerManager.h"
#include "device/OutputAudioCallback.h"
#include "device/RenderContext.h"
#include "device/VirtualAudioIODeviceType.h"
#include "process/BaseAudioProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace qovtest {

// A sine of the given frequency at the graph's rate, the same on both channels, with the
// phase carried from block to block.
class SineSource : public qov::BaseAudioProcessor
{
public:
    explicit SineSource(double frequency, float amplitude = 0.5f)
        : m_frequency(frequency)
        , m_amplitude(amplitude)
    { }

    void processBlock(juce::AudioBuffer<float> &buffer, juce::MidiBuffer &) override
    {
        const double step = 2.0 * juce::MathConstants<double>::pi * m_frequency / getSampleRate();
        for (int i = 0; i < buffer.getNumSamples(); ++i) {
            const auto value = static_cast<float>(m_amplitude * std::sin(m_phase));
            m_phase = std::fmod(m_phase + step, 2.0 * juce::MathConstants<double>::pi);
            for (int c = 0; c < buffer.getNumChannels(); ++c)
                buffer.setSample(c, i, value);
        }
    }

private:
    double m_frequency;
    float m_amplitude;
    double m_phase = 0.0;
};

// Writes its own sample position into both channels (the right one negated), so a test sees
// exactly which stretch of the stream a block carries. The context double's seek moves it.
class RampSource : public qov::BaseAudioProcessor
{
public:
    void processBlock(juce::AudioBuffer<float> &buffer, juce::MidiBuffer &) override
    {
        std::int64_t position = m_position.load();
        for (int i = 0; i < buffer.getNumSamples(); ++i, ++position) {
            buffer.setSample(0, i, static_cast<float>(position));
            buffer.setSample(1, i, -static_cast<float>(position));
        }
        m_position.store(position);
    }

    void setPosition(std::int64_t position) { m_position.store(position); }

private:
    std::atomic<std::int64_t> m_position {0};
};

// Writes a constant; while armed, the next block stops inside the graph (the render lock
// held) until release(), so a test can act while a render runs.
class GateSource : public qov::BaseAudioProcessor
{
public:
    explicit GateSource(float value)
        : m_value(value)
    { }

    void processBlock(juce::AudioBuffer<float> &buffer, juce::MidiBuffer &) override
    {
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            if (m_armed) {
                m_armed = false;
                m_entered = true;
                m_changed.notify_all();
                // Generous: a failing test ends with a wrong result, never a hang.
                m_changed.wait_for(lock, std::chrono::seconds(20), [this] { return m_released; });
                if (m_onLeave)
                    m_onLeave();
            }
        }
        for (int c = 0; c < buffer.getNumChannels(); ++c)
            juce::FloatVectorOperations::fill(
                buffer.getWritePointer(c), m_value, buffer.getNumSamples());
    }

    // Runs, inside the gated block, just before it leaves.
    void arm(std::function<void()> onLeave = {})
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_armed = true;
        m_entered = false;
        m_released = false;
        m_onLeave = std::move(onLeave);
    }

    bool waitUntilEntered()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(20), [this] { return m_entered; });
    }

    void release()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }

private:
    float m_value;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_armed = false;
    bool m_entered = false;
    bool m_released = false;
    std::function<void()> m_onLeave;
};

// The audio context as the render paths see it, recording what they ask.
class FakeRenderContext : public qov::RenderContext
{
public:
    bool getIsExporting() const override { return exporting.load(); }
    double getProjectSampleRate() const override { return projectRate.load(); }
    bool getIsBeatStarted() const override { return beatStarted.load(); }
    std::int64_t getDelaySampleCount() const override { return delaySamples.load(); }

    bool startBeat() override
    {
        ++startBeatCalls;
        beatStarted.store(true);
        return true;
    }

    void bringGraphUpToDate() override
    {
        ++bringUpToDateCalls;
        if (onBringUpToDate)
            onBringUpToDate();
    }

    bool seek(double seconds) override
    {
        std::function<void(double)> moved;
        {
            std::lock_guard<std::mutex> lock(mutex);
            seeks.push_back(seconds);
            moved = onSeek;
        }
        if (moved)
            moved(seconds);
        return true;
    }

    void updateSampleRate(double graphRate, double deviceRate) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        rateUpdates.emplace_back(graphRate, deviceRate);
    }

    // Room for count seeks, so that recording them does not allocate on a render thread.
    void reserveSeeks(std::size_t count)
    {
        std::lock_guard<std::mutex> lock(mutex);
        seeks.reserve(count);
    }

    std::vector<double> takeSeeks()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return std::exchange(seeks, {});
    }

    std::vector<std::pair<double, double>> getRateUpdates()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return rateUpdates;
    }

    std::atomic<bool> exporting {false};
    std::atomic<double> projectRate {48000.0};
    std::atomic<bool> beatStarted {false};
    std::atomic<std::int64_t> delaySamples {0};
    std::atomic<int> startBeatCalls {0};
    std::atomic<int> bringUpToDateCalls {0};
    std::function<void(double)> onSeek; // set before rendering starts
    std::function<void()>
        onBringUpToDate; // the graph change pending until then; set between blocks

private:
    std::mutex mutex;
    std::vector<double> seeks;
    std::vector<std::pair<double, double>> rateUpdates;
};

// Installs a context double for the render paths for the object's lifetime.
class ScopedRenderContext
{
public:
    explicit ScopedRenderContext(qov::RenderContext *context)
    {
        qov::OutputAudioCallback::setRenderContextForTests(context);
    }
    ~ScopedRenderContext() { qov::OutputAudioCallback::setRenderContextForTests(nullptr); }
    ScopedRenderContext(const ScopedRenderContext &) = delete;
    ScopedRenderContext &operator=(const ScopedRenderContext &) = delete;
};

// Manual stepping for the object's lifetime; the previous setting comes back after.
class ScopedManualStepping
{
public:
    ScopedManualStepping()
        : m_previous(qov::VirtualDevices::isManualStepping())
    {
        qov::VirtualDevices::setManualStepping(true);
    }
    ~ScopedManualStepping() { qov::VirtualDevices::setManualStepping(m_previous); }
    ScopedManualStepping(const ScopedManualStepping &) = delete;
    ScopedManualStepping &operator=(const ScopedManualStepping &) = delete;

private:
    bool m_previous;
};

// A virtual device of its own (no device manager), opened with every channel and started,
// stepped by hand, with one callback. Stopped and closed with the object.
class SteppedDevice
{
public:
    SteppedDevice(juce::AudioIODeviceCallback *callback, int outputChannels, int inputChannels,
        double sampleRate, int blockSize)
    {
        qov::VirtualDeviceDescription output;
        output.name = "Stepped Output";
        qov::VirtualDeviceDescription input;
        input.name = "Stepped Input";
        for (int c = 0; c < outputChannels; ++c)
            output.outputChannelNames.push_back("Out " + std::to_string(c + 1));
        for (int c = 0; c < inputChannels; ++c)
            input.inputChannelNames.push_back("In " + std::to_string(c + 1));
        for (auto *description : {&output, &input}) {
            description->sampleRates = {44100.0, 48000.0, 96000.0};
            description->bufferSizes = {128, 256, 480, 512, 1024};
            description->defaultSampleRate = sampleRate;
            description->defaultBufferSize = blockSize;
        }
        device = std::make_unique<qov::VirtualAudioIODevice>("Virtual", output, input);
        juce::BigInteger inputs;
        juce::BigInteger outputs;
        inputs.setRange(0, inputChannels, true);
        outputs.setRange(0, outputChannels, true);
        openError = device->open(inputs, outputs, sampleRate, blockSize).toStdString();
        if (openError.empty())
            device->start(callback);
    }

    ~SteppedDevice()
    {
        device->stop();
        device->close();
    }

    SteppedDevice(const SteppedDevice &) = delete;
    SteppedDevice &operator=(const SteppedDevice &) = delete;

    // Runs blocks while capturing and returns each output channel's samples.
    std::vector<std::vector<float>> run(int blocks, int channels)
    {
        device->setCapturing(true, blocks * device->getCurrentBufferSizeSamples());
        device->step(blocks);
        device->setCapturing(false);
        std::vector<std::vector<float>> captured;
        for (int c = 0; c < channels; ++c)
            captured.push_back(device->takeCapturedOutput(c));
        return captured;
    }

    ScopedManualStepping stepping; // before the device: it starts stepped
    std::unique_ptr<qov::VirtualAudioIODevice> device;
    std::string openError;
};

// The device path adds the piano preview on top of the graph: notes another test left
// ringing are moved to their end, so the output is the graph's alone.
inline void silencePianoPreview()
{
    qov::PianoPlayerManager *piano = qov::PianoPlayerManager::shared();
    for (auto *players : {&piano->getNotePlayerManager(), &piano->getChordPlayerManager()})
        for (const auto &entry : players->getPlayerMap())
            if (entry.second && entry.second->isPlaying())
                entry.second->setPosition(entry.second->getLengthInSeconds());
}

inline bool isSilent(const std::vector<float> &samples)
{
    for (float value : samples)
        if (value != 0.0f)
            return false;
    return true;
}

// Sign changes from negative to non-negative and back, over the whole signal.
inline int countZeroCrossings(const std::vector<float> &samples)
{
    int crossings = 0;
    for (std::size_t i = 1; i < samples.size(); ++i)
        if ((samples[i - 1] < 0.0f) != (samples[i] < 0.0f))
            ++crossings;
    return crossings;
}

} // namespace qovtest
