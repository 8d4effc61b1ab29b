#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

// Carries the answer to one project request from the reader thread to the caller that
// waits for it. The caller arms it, asks, waits, and disarms; an answer while nothing is
// armed is no answer.
class ProjectRequest
{
public:
    void arm()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_armed = true;
        m_answered = false;
    }

    // Ends a pending wait. Any thread.
    void answer()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_armed)
            return;
        m_answered = true;
        m_changed.notify_all();
    }

    // True when answered before `limit` passed on the steady clock.
    bool waitFor(std::chrono::milliseconds limit)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, limit, [this] { return m_answered; });
    }

    void disarm()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_armed = false;
        m_answered = false;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_armed = false;
    bool m_answered = false;
};
