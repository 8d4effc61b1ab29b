#pragma once

// The export benchmarks' project: 4 minutes of 16 tracks, each a 48 kHz stereo tone of its
// own, exported by the engine straight from its own audio context and mixed by `sox -m` as a
// yardstick. Needs the engine (libQOVAudioSDK or its core) and tests/audio on the include path.

#include "QOVAudioSDK/ContextBridge.h"
#include "support/AudioCliTools.h"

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

// Wall seconds of `sox -m` of the files into a 16-bit WAV at out; negative when sox failed.
inline double soxMixSeconds(const std::vector<std::string> &files, const std::string &out)
{
    std::vector<std::string> arguments = {"sox", "-m"};
    arguments.insert(arguments.end(), files.begin(), files.end());
    arguments.insert(arguments.end(), {"-b", "16", out});
    settleDisk();
    const Clock::time_point start = Clock::now();
    const qovtest::CommandResult run = qovtest::runCommand(arguments);
    const double seconds = secondsSince(start);
    return run.exitCode == 0 ? seconds : -1.0;
}

// The engine's own export: an audio context of its own with one track per file, exported
// as a 16-bit stereo WAV from exportAudio until the finished handler. Holds the engine's
// export handlers and its only context while it lives; the engine's message thread must
// already run.
class DirectExport
{
public:
    explicit DirectExport(const std::vector<std::string> &files)
    {
        // The export thread is new for every export: its clock is that export's CPU time.
        qov::ContextBridge::registerExportFinishedHandler([this] {
            timespec used {};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
            std::lock_guard<std::mutex> guard(m_mutex);
            m_cpuSeconds = static_cast<double>(used.tv_sec) + used.tv_nsec * 1e-9;
            endLocked(true);
        });
        qov::ContextBridge::registerExportFailedHandler([this](std::string) {
            std::lock_guard<std::mutex> guard(m_mutex);
            endLocked(false);
        });
        qov::ContextBridge::createAudioContext();
        for (const std::string &path : files) {
            const std::int64_t track = qov::ContextBridge::addTrack();
            const std::int64_t pattern = qov::ContextBridge::addPattern(track);
            qov::ContextBridge::setPatternRange(track, pattern, 0.0, kSeconds, 0.0, kSeconds);
            const std::int64_t segment = qov::ContextBridge::addSegment(track, pattern);
            if (!qov::ContextBridge::setSegment(track, pattern, segment, path))
                return;
            qov::ContextBridge::setSegmentRange(track, pattern, segment, 0.0, kSeconds);
        }
        m_ready = !files.empty();
    }

    ~DirectExport()
    {
        qov::ContextBridge::releaseAudioContext();
        qov::ContextBridge::registerExportFinishedHandler(nullptr);
        qov::ContextBridge::registerExportFailedHandler(nullptr);
    }

    DirectExport(const DirectExport &) = delete;
    DirectExport &operator=(const DirectExport &) = delete;

    bool ready() const { return m_ready; }

    // CPU seconds of the last export's thread.
    double cpuSeconds()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_cpuSeconds;
    }

    // Wall seconds of one whole export of kSeconds to out; negative when it failed.
    double exportOnce(const std::string &out)
    {
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            m_ended = false;
        }
        settleDisk();
        const Clock::time_point start = Clock::now();
        if (!qov::ContextBridge::exportAudio(out, 2, kRate, 16, 0.0, kSeconds))
            return -1.0;
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_ended; });
        const double seconds = secondsSince(start);
        return m_succeeded ? seconds : -1.0;
    }

private:
    void endLocked(bool succeeded)
    {
        m_ended = true;
        m_succeeded = succeeded;
        m_changed.notify_all();
    }

    bool m_ready = false;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_ended = false;
    bool m_succeeded = false;
    double m_cpuSeconds = 0.0;
};

} // namespace BenchToneExport
