#pragma once

#include <functional>
#include <type_traits>
#include <utility>

namespace qov {

// JUCE's message thread of the engine: one thread of the engine's own that becomes JUCE's
// message thread and runs JUCE's dispatch loop. Device set-up, device change messages and
// graph changes run there; application threads hand their calls into the JUCE device
// managers (which are not thread-safe) over to it and wait for them.
//
// It must start before anything else asks for juce::MessageManager::getInstance(): that
// first caller becomes JUCE's message thread for the whole process. The thread stops, and
// the message manager is deleted, at process exit.
class EngineMessageThread
{
public:
    // Any thread but an audio thread. Starts the thread once; later calls do nothing. False
    // when another thread already is JUCE's message thread (the engine then cannot marshal
    // and callSync runs the function on the calling thread).
    static bool start();

    // Any thread. Whether the calling thread is the engine's message thread.
    static bool isThisTheMessageThread();

    // Any thread but an audio thread. Starts the thread if needed, runs fn on it and waits
    // for it; runs fn at once when called on the message thread. Never call it from a task
    // the message thread waits for. An exception fn throws reaches the caller. Without a
    // thread of its own (see start) or once the loop stopped at exit, fn runs on the caller.
    static void callSync(const std::function<void()> &fn);

    // callSync for a function with a result.
    template <typename Function>
    static auto call(Function &&fn) -> std::invoke_result_t<Function &>
    {
        using Result = std::invoke_result_t<Function &>;
        if constexpr (std::is_void_v<Result>) {
            callSync([&fn] { fn(); });
        } else {
            Result result {};
            callSync([&fn, &result] { result = fn(); });
            return result;
        }
    }

    // Any thread but an audio thread. Starts the thread if needed and queues fn on it
    // without waiting.
    static void post(std::function<void()> fn);

    // Any thread but the message thread. Waits until everything posted before this call has
    // run (change messages included). False when the thread is not running.
    static bool flush();

    // Any thread. Makes sure the thread's owner outlives a static object whose constructor
    // calls this (function-local statics are destroyed in reverse order of construction),
    // without starting the thread.
    static void keepAliveUntilExit();
};

} // namespace qov
