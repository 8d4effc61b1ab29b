#include "device/InputAudioCallback.h"

#include "EngineNotifier.h"

#include <utility>

namespace qov {

HandlerSlot<void(float, float)> InputAudioCallback::g_RMSHandler;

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
