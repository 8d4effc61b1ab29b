#pragma once

// Sound-device state for engine tests. The device manager is a process-wide singleton, so
// every test that changes devices starts from and returns to one known state: the default
// virtual script, separate mode on the "Virtual" type, no device in any JUCE manager, none of
// the engine's callbacks or listeners registered, no device handler.
//
//   class MyTest : public DeviceTest {};                  // reset before and after each test
//   ASSERT_EQ(DeviceTestSupport::setUpDevices(), "");     // the engine's own set-up, awaited
//
// Devices started while manual stepping is on (the default here) run blocks only through
// VirtualAudioIODevice::step (VirtualDevices::findOpenDevice finds them).

#include "EngineMessageThread.h"
#include "EngineNotifier.h"
#include "device/AudioDeviceManager.h"
#include "device/IOAudioCallback.h"
#include "device/InputAudioCallback.h"
#include "device/OutputAudioCallback.h"
#include "device/VirtualAudioIODeviceType.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qov {

// Collects the values a handler receives on the notifier thread.
template <typename T>
class HandlerRecorder
{
public:
    void add(T value)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_values.push_back(std::move(value));
        m_changed.notify_all();
    }

    // The oldest value not taken yet; nothing when none arrives within the timeout.
    std::optional<T> next(std::chrono::milliseconds timeout = std::chrono::seconds(20))
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (!m_changed.wait_for(lock, timeout, [this] { return !m_values.empty(); }))
            return std::nullopt;
        T value = std::move(m_values.front());
        m_values.pop_front();
        return value;
    }

    std::size_t size()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_values.size();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<T> m_values;
};

struct DeviceTestSupport
{
    static AudioDeviceManager *devices() { return AudioDeviceManager::sharedManager(); }

    // One scripted device; a side without channel names is not listed for that direction.
    static VirtualDeviceDescription device(const std::string &name, std::vector<std::string> inputs,
        std::vector<std::string> outputs, std::vector<double> rates = {44100.0, 48000.0, 96000.0},
        double defaultRate = 48000.0)
    {
        VirtualDeviceDescription description;
        description.name = name;
        description.inputChannelNames = std::move(inputs);
        description.outputChannelNames = std::move(outputs);
        description.sampleRates = std::move(rates);
        description.defaultSampleRate = defaultRate;
        return description;
    }

    // Waits until the message thread and the notifier have handled everything queued so far,
    // a few rounds deep: a device start queues the rate check, which may restart the device
    // and queue another.
    static void settle()
    {
        for (int round = 0; round < 4; ++round) {
            EngineMessageThread::flush();
            EngineNotifier::waitUntilDelivered();
        }
    }

    // Back to the known state; `script` replaces the "Virtual" devices when given.
    static void reset(const std::vector<VirtualDeviceDescription> *script = nullptr)
    {
        AudioDeviceManager::registerDeviceSetupResultHandler({});
        AudioDeviceManager::registerDeviceChangedHandler({});
        settle();
        AudioDeviceManager *manager = devices();
        // Devices an idle engine closed are open again before they are put away.
        manager->setIdleSecondsBeforeSleep(AudioDeviceManager::kIdleSecondsBeforeSleep);
        manager->wake();
        closeEverything();
        if (manager->getIsGeneralMode()
            || manager->getCurrentAudioDeviceType() != VirtualAudioIODeviceType::kTypeName) {
            manager->setCurrentAudioDeviceType(VirtualAudioIODeviceType::kTypeName);
            settle();
            closeEverything();
        }
        VirtualDevices::resetScript();
        if (script)
            VirtualDevices::setDevices(VirtualAudioIODeviceType::kTypeName, *script);
        VirtualDevices::setManualStepping(true);
        settle();
    }

    // The engine's set-up with its result handler, awaited; the post-start work is done when
    // it returns. "<no result>" when the handler was not called.
    static std::string setUpDevices()
    {
        auto results = std::make_shared<HandlerRecorder<std::string>>();
        AudioDeviceManager::registerDeviceSetupResultHandler(
            [results](std::string error) { results->add(std::move(error)); });
        const std::string immediate = devices()->setupAudioDevice();
        EXPECT_EQ(immediate, "");
        const std::optional<std::string> result = results->next();
        settle();
        AudioDeviceManager::registerDeviceSetupResultHandler({});
        return result.value_or("<no result>");
    }

    // The current device of a JUCE manager, asked on the message thread.
    static juce::AudioIODevice *currentDevice(juce::AudioDeviceManager &manager)
    {
        return EngineMessageThread::call([&manager] { return manager.getCurrentAudioDevice(); });
    }

private:
    // Every manager without a device, a callback or a listener; change messages still queued
    // then reach nobody.
    static void closeEverything()
    {
        AudioDeviceManager *manager = devices();
        EngineMessageThread::call([manager] {
            juce::AudioDeviceManager *managers[] = {&manager->getOutputDeviceManager(),
                &manager->getInputDeviceManager(), &manager->getGeneralDeviceManager()};
            for (juce::AudioDeviceManager *juceManager : managers) {
                juceManager->removeAllChangeListeners();
                juceManager->removeAudioCallback(manager->getOutputAudioCallback());
                juceManager->removeAudioCallback(manager->getInputAudioCallback());
                juceManager->removeAudioCallback(manager->getGeneralAudioCallback());
                // Empty names delete the device and forget it, so nothing restarts it.
                juceManager->setAudioDeviceSetup(
                    juce::AudioDeviceManager::AudioDeviceSetup(), false);
            }
        });
        settle();
    }
};

// Resets the devices before and after each test.
class DeviceTest : public ::testing::Test
{
protected:
    void SetUp() override { DeviceTestSupport::reset(); }
    void TearDown() override
    {
        DeviceTestSupport::reset();
        VirtualDevices::setManualStepping(false);
    }
};

} // namespace qov
