#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <utility>

namespace qov {

template <typename Signature>
class HandlerSlot;

// Any thread; never the audio thread (calling takes a short lock). Holds one application
// handler for the whole process. Setting replaces the handler, an empty function clears the
// slot, and an empty slot is never called. A call runs outside the lock on a shared copy, so
// a handler may replace itself and a replacement never waits for a running call.
// Constant-initialised: usable from any static initialiser or destructor.
template <typename... Args>
class HandlerSlot<void(Args...)>
{
public:
    using Function = std::function<void(Args...)>;

    constexpr HandlerSlot() noexcept = default;
    HandlerSlot(const HandlerSlot &) = delete;
    HandlerSlot &operator=(const HandlerSlot &) = delete;

    void set(Function handler)
    {
        std::shared_ptr<const Function> next;
        if (handler)
            next = std::make_shared<const Function>(std::move(handler));
        std::shared_ptr<const Function> previous;
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            previous = std::exchange(m_handler, std::move(next));
        }
        // previous dies here, outside the lock
    }

    bool isSet() const
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return static_cast<bool>(m_handler);
    }

    // Calls the handler when one is set; returns whether it did.
    template <typename... CallArgs>
    bool call(CallArgs &&...args) const
    {
        std::shared_ptr<const Function> handler;
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            handler = m_handler;
        }
        if (!handler)
            return false;
        (*handler)(std::forward<CallArgs>(args)...);
        return true;
    }

private:
    mutable std::mutex m_mutex;
    std::shared_ptr<const Function> m_handler;
};

} // namespace qov
