#include "device/InputAudioCallback.h"

#include "DebugLog.h"
#include "EngineNotifier.h"
#include "RealtimeSnapshot.h"
#include "StreamingResampler.h"
#include "device/AudioDeviceManager.h"
#include "process/BaseAudioProcessor.h"
#include "process/RepeatedReportGate.h"
#include "record/AudioRecorder.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace qov {

HandlerSlot<void(float, float)> InputAudioCallback::g_RMSHandler;

namespace {

// Input device starts so far: the stop a device error posts is stale once another device has
// started, and must not end a take recorded on that one.
std::atomic<std::int64_t> g_inputDeviceStarts {0};

} // namespace

struct InputAudioCallback::Impl
{
    using MonitorList = std::vector<StreamingResampler *>;

    std::atomic<juce::AudioIODevice *> device {nullptr};
    std::atomic<double> sampleRate {0.0}; // the device's, read at about-to-start
    // Held for the whole input block (only tried there) and while the device changes.
    juce::CriticalSection lock;
    // Read by the device thread without waiting; replaced by addMonitor/removeMonitor.
    RealtimeSnapshot<MonitorList> monitors;
    // Device thread: a silent input stops posting its level.
    RepeatedReportGate levelGate;

    // Any thread but the device thread: the device is gone, and the recording with it.
    void forgetDevice()
    {
        {
            const juce::ScopedLock guard(lock);
            device.store(nullptr);
            sampleRate.store(0.0);
        }
        AudioRecorder::shared()->setSampleRate(0.0);
    }
};

InputAudioCallback::InputAudioCallback()
    : m(std::make_unique<Impl>())
{ }

InputAudioCallback::~InputAudioCallback() = default;

void InputAudioCallback::audioDeviceIOCallbackWithContext(const float *const *inputChannelData,
    int numInputChannels, float *const *, int, int numSamples,
    const juce::AudioIODeviceCallbackContext &)
{
    const juce::ScopedTryLock guard(m->lock);
    if (!guard.isLocked() || m->device.load() == nullptr)
        return; // the device is changing: this block is skipped

    AudioRecorder *recorder = AudioRecorder::shared();
    recorder->setSampleRate(m->sampleRate.load(std::memory_order_relaxed));
    recorder->audioDeviceIOCallback(inputChannelData, numInputChannels, numSamples);

    if (numInputChannels <= 0 || inputChannelData == nullptr || inputChannelData[0] == nullptr)
        return;

    const float *first = inputChannelData[0];
    if (numSamples > 0) {
        // Input listening hears the first input channel on both sides.
        const float *const stereo[2] = {first, first};
        const RealtimeSnapshot<Impl::MonitorList>::Reader monitors(m->monitors);
        if (monitors) {
            for (StreamingResampler *monitor : *monitors)
                monitor->push(stereo, 2, numSamples);
        }
    }

    const float level = BaseAudioProcessor::calculateRMS(first, numSamples);
    if (m->levelGate.pass(level, level))
        RMSCallback(level, level);
}

void InputAudioCallback::audioDeviceAboutToStart(juce::AudioIODevice *device)
{
    if (device == nullptr)
        return;
    const double rate = device->getCurrentSampleRate();
    g_inputDeviceStarts.fetch_add(1);
    {
        const juce::ScopedLock guard(m->lock);
        m->sampleRate.store(rate);
        m->device.store(device);
    }
    AudioRecorder::shared()->setSampleRate(rate);
    AudioDeviceManager::sharedManager()->onDeviceStarted();
}

void InputAudioCallback::audioDeviceStopped()
{
    m->forgetDevice();
    AudioRecorder::shared()->stopRecording();
}

void InputAudioCallback::audioDeviceError(const juce::String &errorMessage)
{
    QOV_SDK_LOG << "errorMessage: " << errorMessage;
    // Errors may come from the device thread, which must not wait for the take to close:
    // the notifier thread closes it.
    m->device.store(nullptr);
    m->sampleRate.store(0.0);
    AudioRecorder::shared()->setSampleRate(0.0);
    EngineEvent event;
    event.id = g_inputDeviceStarts.load();
    event.deliver = [](const EngineEvent &e) {
        if (g_inputDeviceStarts.load() == e.id)
            AudioRecorder::shared()->stopRecording();
    };
    if (!EngineNotifier::post(event))
        QOV_SDK_LOG << "the recording stops with the next stopRecording";
}

double InputAudioCallback::getInputSampleRate() const
{
    return m->sampleRate.load();
}

void InputAudioCallback::addMonitor(StreamingResampler *monitor)
{
    if (monitor == nullptr)
        return;
    m->monitors.update([monitor](const Impl::MonitorList *current) {
        auto next = std::make_unique<Impl::MonitorList>();
        if (current != nullptr)
            *next = *current;
        if (std::find(next->begin(), next->end(), monitor) == next->end())
            next->push_back(monitor);
        return next;
    });
}

void InputAudioCallback::removeMonitor(StreamingResampler *monitor)
{
    m->monitors.update([monitor](const Impl::MonitorList *current) {
        auto next = std::make_unique<Impl::MonitorList>();
        if (current != nullptr)
            *next = *current;
        next->erase(std::remove(next->begin(), next->end(), monitor), next->end());
        return next;
    });
}

bool InputAudioCallback::hasMonitors() const
{
    const RealtimeSnapshot<Impl::MonitorList>::Reader monitors(m->monitors);
    return monitors && !monitors->empty();
}

void InputAudioCallback::RMSCallback(float left, float right)
{
    EngineEvent event;
    event.deliver = [](const EngineEvent &e) { g_RMSHandler.call(e.left, e.right); };
    event.left = left;
    event.right = right;
    EngineNotifier::post(event);
}

void InputAudioCallback::registerRMSHandler(std::function<void(float, float)> handler)
{
    if (handler)
        EngineNotifier::start();
    g_RMSHandler.set(std::move(handler));
}

} // namespace qov
