#pragma once

#include <cerrno>
#include <chrono>
#include <ctime>
#include <semaphore.h>

// A counting semaphore on the steady clock. post() never blocks and takes no lock, so the
// audio thread may wake a waiting thread with it.
class WakeSignal
{
public:
    WakeSignal() { ::sem_init(&m_semaphore, 0, 0); }
    ~WakeSignal() { ::sem_destroy(&m_semaphore); }
    WakeSignal(const WakeSignal &) = delete;
    WakeSignal &operator=(const WakeSignal &) = delete;

    // Any thread, the audio thread included.
    void post() { ::sem_post(&m_semaphore); }

    // Takes one post, waiting until `deadline` at most; false when none came in time.
    bool waitUntil(std::chrono::steady_clock::time_point deadline)
    {
        // The steady clock is CLOCK_MONOTONIC on Linux.
        const auto since = deadline.time_since_epoch();
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since);
        timespec until {};
        until.tv_sec = std::time_t(seconds.count());
        until.tv_nsec
            = long(std::chrono::duration_cast<std::chrono::nanoseconds>(since - seconds).count());
        for (;;) {
            if (::sem_clockwait(&m_semaphore, CLOCK_MONOTONIC, &until) == 0)
                return true;
            if (errno != EINTR)
                return false;
        }
    }

    // Takes every post there is without waiting.
    void drain()
    {
        while (::sem_trywait(&m_semaphore) == 0) { }
    }

private:
    sem_t m_semaphore;
};
