#pragma once

// The export benchmarks' project: 4 minutes of 16 tracks, each a 48 kHz stereo tone of its
// own, exported by the engine straight from its own audio context and mixed by `sox -m` as a
// yardstick. Needs the engine (libQOVAudioSDK or its core) and tests/audio on the include path.

#include "QOVAudioSDK/ContextBridge.h"
#include "support/AudioCliTools.h"

#include <sys/resource.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace BenchToneExport {

constexpr double kRate = 48000.0;
constexpr double kSeconds = 240.0;
constexpr int kTracks = 16;

using Clock = std::chrono::steady_clock;

inline double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Before a timed write: pages of earlier exports still on their way to the disk would
// throttle this one's writes.
inline void settleDisk()
{
    ::sync();
}

// Track t's tone; every track differs, so that nothing can be shared between them.
inline double toneFrequency(int track)
{
    return 110.0 * (track + 1) + 7.0 * track;
}

// Sine left, cosine right, quiet enough that 16 of them do not clip.
inline float toneSample(double frequency, std::int64_t frame, int channel)
{
    const double phase = 2.0 * M_PI * frequency * static_cast<double>(frame) / kRate;
    return static_cast<float>(0.05 * (channel == 0 ? std::sin(phase) : std::cos(phase)));
}

// What a stretch of work cost: wall seconds, and CPU seconds of every thread of the process
// (user and system) plus the children it waited for in the meantime. Pinned to one core, the
// CPU figure is the work's own time on that core: another load sharing the core stretches
// the wall clock, not it.
struct Cost
{
    double wall = 0.0;
    double cpu = 0.0;

    bool valid() const { return wall >= 0.0 && cpu >= 0.0; }
    Cost &operator+=(const Cost &other)
    {
        wall += other.wall;
        cpu += other.cpu;
        return *this;
    }
    static Cost failed() { return {-1.0, -1.0}; }
};

inline Cost operator+(Cost a, const Cost &b)
{
    return a += b;
}

class CostClock
{
public:
    CostClock()
        : m_wall(Clock::now())
        , m_cpu(cpuSeconds())
    { }

    Cost elapsed() const { return {secondsSince(m_wall), cpuSeconds() - m_cpu}; }

private:
    static double seconds(const timeval &time)
    {
        return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) * 1e-6;
    }
    static double cpuSeconds()
    {
        timespec own {};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &own);
        rusage children {};
        getrusage(RUSAGE_CHILDREN, &children);
        return static_cast<double>(own.tv_sec) + static_cast<double>(own.tv_nsec) * 1e-9
            + seconds(children.ru_utime) + seconds(children.ru_stime);
    }

    Clock::time_point m_wall;
    double m_cpu;
};

// What `sox -m` of the files into a 16-bit WAV at out cost; failed when sox failed.
inline Cost soxMixCost(const std::vector<std::string> &files, const std::string &out)
{
    std::vector<std::string> arguments = {"sox", "-m"};
    arguments.insert(arguments.end(), files.begin(), files.end());
    arguments.insert(arguments.end(), {"-b", "16", out});
    settleDisk();
    const CostClock clock;
    const qovtest::CommandResult run = qovtest::runCommand(arguments);
    const Cost cost = clock.elapsed();
    return run.exitCode == 0 ? cost : Cost::failed();
}

// The engine's own export, as a program on the engine makes it from the files: an audio
// context of its own with one track per file, each file decoded into it (load), then an
// export as a 16-bit stereo WAV from exportAudio until the finished handler. Holds the
// engine's export handlers and its only context while it lives; the engine's message thread
// must already run.
class DirectExport
{
public:
    DirectExport()
    {
        qov::ContextBridge::registerExportFinishedHandler([this] {
            std::lock_guard<std::mutex> guard(m_mutex);
            endLocked(true);
        });
        qov::ContextBridge::registerExportFailedHandler([this](std::string) {
            std::lock_guard<std::mutex> guard(m_mutex);
            endLocked(false);
        });
    }

    ~DirectExport()
    {
        qov::ContextBridge::releaseAudioContext();
        qov::ContextBridge::registerExportFinishedHandler(nullptr);
        qov::ContextBridge::registerExportFailedHandler(nullptr);
    }

    DirectExport(const DirectExport &) = delete;
    DirectExport &operator=(const DirectExport &) = delete;

    // The context and its tracks, every file decoded: what that cost; failed when the engine
    // refused a file. Once per object.
    Cost load(const std::vector<std::string> &files)
    {
        if (files.empty())
            return Cost::failed();
        const CostClock clock;
        qov::ContextBridge::createAudioContext();
        // The tracks first, as the studio mirrors a project: a burst of adds rebuilds the
        // graph once, adds between decodes once each.
        std::vector<std::int64_t> tracks;
        for (std::size_t i = 0; i < files.size(); ++i)
            tracks.push_back(qov::ContextBridge::addTrack());
        for (std::size_t i = 0; i < files.size(); ++i) {
            const std::int64_t track = tracks[i];
            const std::int64_t pattern = qov::ContextBridge::addPattern(track);
            qov::ContextBridge::setPatternRange(track, pattern, 0.0, kSeconds, 0.0, kSeconds);
            const std::int64_t segment = qov::ContextBridge::addSegment(track, pattern);
            if (!qov::ContextBridge::setSegment(track, pattern, segment, files[i]))
                return Cost::failed();
            qov::ContextBridge::setSegmentRange(track, pattern, segment, 0.0, kSeconds);
        }
        return clock.elapsed();
    }

    // What one whole export of kSeconds to out cost; failed when it failed.
    Cost exportOnce(const std::string &out)
    {
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            m_ended = false;
        }
        settleDisk();
        const CostClock clock;
        if (!qov::ContextBridge::exportAudio(out, 2, kRate, 16, 0.0, kSeconds))
            return Cost::failed();
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_ended; });
        const Cost cost = clock.elapsed();
        return m_succeeded ? cost : Cost::failed();
    }

private:
    void endLocked(bool succeeded)
    {
        m_ended = true;
        m_succeeded = succeeded;
        m_changed.notify_all();
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_ended = false;
    bool m_succeeded = false;
};

} // namespace BenchToneExport
