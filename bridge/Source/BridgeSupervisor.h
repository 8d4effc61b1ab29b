#pragma once

#include "BridgeLock.h"
#include "StudioLauncher.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

class QOVvstSever;

// When the studio is launched again while no connection is made: a while after a loss, longer
// after a launch (a studio start takes seconds), doubling for every launch that did not lead
// to a connection, up to a cap. Plain data on the caller's clock; not thread-safe.
class RelaunchPlan
{
public:
    using Clock = std::chrono::steady_clock;

    RelaunchPlan(std::chrono::milliseconds afterLoss, std::chrono::milliseconds afterLaunch,
        std::chrono::milliseconds cap);

    // A launch was tried (started or refused); a launch by the user starts the back-off anew.
    // Returns the wait before the next one.
    std::chrono::milliseconds launched(Clock::time_point now, bool byUser);
    // A connection was made: no relaunch, and the back-off starts anew.
    void connected();
    // The connection was lost.
    std::chrono::milliseconds lost(Clock::time_point now);
    bool isDue(Clock::time_point now) const { return m_next && now >= *m_next; }
    std::optional<Clock::time_point> next() const { return m_next; }

private:
    std::chrono::milliseconds m_afterLoss;
    std::chrono::milliseconds m_afterLaunch;
    std::chrono::milliseconds m_cap;
    int m_unanswered = 0; // launches since the last connection
    std::optional<Clock::time_point> m_next;
};

// Keeps one plug-in instance's bridge working while the host runs it, from a thread of its
// own (never the audio thread): an instance that could not claim the bridge asks again and
// takes it over when its owner goes; the owner listens (again after a failure), relaunches
// the studio while no connection is made, reaps ended studios, and keeps the reason the
// bridge does not work for the editor.
class BridgeSupervisor
{
public:
    using Clock = std::chrono::steady_clock;

    struct Settings
    {
        std::chrono::milliseconds tick {250}; // the longest sleep between two looks
        std::chrono::milliseconds claimRetry {1000}; // an instance without the bridge asks again
        std::chrono::milliseconds afterLoss {2000};
        std::chrono::milliseconds afterLaunch {20000};
        std::chrono::milliseconds backoffCap {60000};
        // The host counts as running the plug-in while its last block is at most this old.
        std::chrono::milliseconds hostIdle {2000};
        int listenPort = 0; // 0: the system's choice
    };

    enum class Problem {
        None,
        NotOwner, // another instance owns the bridge (or its lock file is unusable)
        NoServer, // the local port or the token file could not be made
        LaunchFailed, // the launcher refused, or the program did not start
    };

    struct Status
    {
        Problem problem = Problem::None;
        std::string reason; // for the user, in this system's words; empty for Problem::None
        bool operator==(const Status &other) const
        {
            return problem == other.problem && reason == other.reason;
        }
    };

    struct Hooks
    {
        std::function<bool()> isConnected; // any thread
        std::function<std::int64_t()> blockCount; // moves while the host runs the plug-in
        std::function<void()> changed; // ownership, port or status moved; runs on any thread
        std::function<void(const std::string &line)> log; // diagnostics
    };

    // What a new supervisor uses; tests shorten the times. Set before the processor is made.
    static void setSettings(const Settings &settings);
    static Settings settings();

    // The processor's parts the supervisor steers: it claims `lock` (with the process-wide
    // flag), starts `server`, and writes `port` and `owner` for their readers.
    BridgeSupervisor(
        QOVvstSever &server, BridgeLock &lock, std::atomic<int> &port, std::atomic<bool> &owner);
    ~BridgeSupervisor(); // stop()
    BridgeSupervisor(const BridgeSupervisor &) = delete;
    BridgeSupervisor &operator=(const BridgeSupervisor &) = delete;

    // The first claim, listen and launch on the calling thread, then the supervising thread.
    // Once, from the processor's constructor.
    void begin(Hooks hooks);
    // Ends the thread; waits for at most the step in progress (bounded). Idempotent.
    void stop();
    // Gives the bridge back, the process-wide flag first; after stop() and the server's stop.
    // True when this instance held it.
    bool releaseProcessClaim();
    void releaseLock();

    // Starts the studio with the current port and writes the launcher's line to standard
    // output; a launch by the user starts the back-off anew. Any thread but the audio thread.
    StudioLauncher::Result launchNow(bool byUser);
    // A connection was made or lost: look at once. Any thread; takes one short lock.
    void connectionChanged();

    // Any thread.
    Status status() const;

private:
    struct Claim
    {
        bool ok = false;
        bool held = false; // by another instance, not refused for an unusable lock file
        std::string reason;
    };

    void run();
    void step(Clock::time_point now);
    // Claim, listen, publish and launch, as the constructor does and a takeover does later.
    void takeOver(Clock::time_point now);
    Claim claim();
    bool listen(Clock::time_point now);
    void setStatus(const Status &status);
    void announce() const;
    void log(const std::string &line) const;
    bool hostRuns(Clock::time_point now) const;

    QOVvstSever &m_server;
    BridgeLock &m_lock;
    std::atomic<int> &m_port;
    std::atomic<bool> &m_owner;
    Settings m_settings;
    Hooks m_hooks;

    // Supervising thread only (and begin() before it starts).
    bool m_claimed = false; // both the process flag and the lock
    bool m_holdsProcessFlag = false;
    bool m_listening = false;
    bool m_wasConnected = false;
    std::atomic<std::uint64_t> m_connectionsMade {0}; // any thread
    std::uint64_t m_seenConnections = 0;
    Clock::time_point m_nextClaim;
    Clock::time_point m_nextListen;
    std::chrono::milliseconds m_listenDelay {0};
    std::int64_t m_lastBlockCount = 0;
    std::optional<Clock::time_point> m_lastBlockSeen;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false; // under m_mutex
    bool m_poked = false; // under m_mutex
    RelaunchPlan m_plan; // under m_mutex
    Status m_status; // under m_mutex
    std::atomic<bool> m_serving {false}; // claimed and listening: launches count for the plan
    std::thread m_thread;
};
