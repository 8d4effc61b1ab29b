#pragma once

// The engine's device set-up through the public facade, awaited: the tests of the shared
// library share one device singleton, so a test that needs an open device sets it up itself
// instead of relying on a test that ran before.
#include "QOVAudioSDK/AudioDevice.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace sdktest {

// The set-up result handed over from the engine's notifier thread; nothing when none arrives.
inline std::optional<std::string> setUpDevices()
{
    struct Result
    {
        std::mutex mutex;
        std::condition_variable arrived;
        std::optional<std::string> error;
    };
    auto result = std::make_shared<Result>();
    qov::AudioDevice::registerDeviceSetupResultHandler([result](std::string error) {
        std::lock_guard<std::mutex> lock(result->mutex);
        result->error = std::move(error);
        result->arrived.notify_all();
    });
    const std::string immediate = qov::AudioDevice::setupAudioDevice();
    std::optional<std::string> error;
    {
        std::unique_lock<std::mutex> lock(result->mutex);
        result->arrived.wait_for(
            lock, std::chrono::seconds(20), [&result] { return result->error.has_value(); });
        error = result->error;
    }
    qov::AudioDevice::registerDeviceSetupResultHandler(nullptr);
    if (!immediate.empty())
        return "immediate: " + immediate;
    return error;
}

} // namespace sdktest
