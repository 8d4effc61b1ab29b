#pragma once

#include "HandlerSlot.h"

#include <functional>

namespace qov {

// The input device's callback: reports the input level to the application.
class InputAudioCallback
{
public:
    // Any thread, the audio thread included: never blocks. Hands one level report to the
    // notifier, which calls g_RMSHandler.
    static void RMSCallback(float left, float right);

    // Application thread, while no input device reports.
    static void registerRMSHandler(std::function<void(float, float)> handler);

    static HandlerSlot<void(float, float)> g_RMSHandler;
};

} // namespace qov
