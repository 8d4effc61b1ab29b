#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace qovtest {

// Runs call on the calling thread (the GUI thread too) and tells whether it kept off the FIFO
// at fifoPath. A call that blocks on it anyway, in an open waiting for a writer or a read
// waiting for bytes, is freed once the patience has run out: the FIFO's writing end is opened
// and closed until the call returns, so that its reader meets an empty pipe. A regression then
// fails the test with false instead of hanging it. The patience only bounds a failure; a call
// that keeps off the FIFO never waits for it.
template <typename Call>
bool keepsOffFifo(const std::string &fifoPath, Call &&call,
    std::chrono::seconds patience = std::chrono::seconds(20))
{
    std::mutex mutex;
    std::condition_variable changed;
    bool done = false;
    bool freed = false;
    std::thread watchdog([&] {
        std::unique_lock<std::mutex> lock(mutex);
        if (changed.wait_for(lock, patience, [&] { return done; }))
            return;
        freed = true;
        while (!done) {
            lock.unlock();
            // Fails while no reader has it open; a reader waiting in its open counts.
            const int writer = ::open(fifoPath.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writer >= 0)
                ::close(writer);
            lock.lock();
            changed.wait_for(lock, std::chrono::milliseconds(50), [&] { return done; });
        }
    });
    std::forward<Call>(call)();
    {
        std::lock_guard<std::mutex> lock(mutex);
        done = true;
    }
    changed.notify_all();
    watchdog.join();
    return !freed;
}

} // namespace qovtest
