#pragma once

#include "support/TempHome.h"

#include <QByteArray>
#include <QProcess>
#include <QString>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <sys/types.h>
#include <vector>

// The bridge plug-in in a host nobody here wrote: a private JACK server with the dummy backend,
// jalv running the bundle installed in a fresh home whose launcher link starts
// qov_bridge_peer (the real service and engine, rendering the known ramp), and jackcapture
// recording jalv's main output pair with each cycle's transport and moving the transport.
// Test thread only.
class JalvRig
{
public:
    // The ramp the peer renders: timeline sample t sounds as (t - kRampOffset + 1) * kRampStep
    // for kRampFrames samples, silence elsewhere.
    static constexpr std::int64_t kRampOffset = 3000;
    static constexpr std::int64_t kRampFrames = 96000;
    static constexpr double kRampStep = 1.0 / 131072.0;
    static constexpr int kRate = 48000;

    static float rampAt(std::int64_t t);

    // One JACK cycle as jackcapture saw it.
    struct Cycle
    {
        std::uint64_t cycle = 0;
        int frames = 0;
        bool rolling = false; // JackTransportRolling; starting counts as stopped, as in jalv
        std::int64_t transportFrame = 0;
        std::int64_t lateUs = 0; // from the cycle's start until every upstream client was done
        std::int64_t monotonicUs = 0;
        std::uint32_t xruns = 0;
        std::uint32_t dropped = 0;
        std::vector<float> left;
        std::vector<float> right;
    };

    // With `synchronous` the server waits for every client before the next cycle (jackd
    // --sync); otherwise a client that overruns is left behind and the cycle goes on.
    JalvRig(int period, bool synchronous);
    // Ends whatever still runs.
    ~JalvRig();
    JalvRig(const JalvRig &) = delete;
    JalvRig &operator=(const JalvRig &) = delete;

    // Starts the server, the recorder and jalv; returns once the recorder listens to jalv's
    // outputs and the studio has prepared the link.
    ::testing::AssertionResult start();
    // Moves JACK's transport as jack_transport would ("play", "stop", "locate 40000"),
    // through the recorder's client; returns once the server has the request.
    ::testing::AssertionResult transport(const QString &command);
    // Reads the cycles recorded since the last call; all of them stay in cycles().
    const std::vector<Cycle> &poll();
    const std::vector<Cycle> &cycles() const { return m_cycles; }
    // Polls until a cycle from index `from` on satisfies the condition; its index, or -1.
    std::int64_t waitForCycle(
        std::size_t from, const std::function<bool(const Cycle &)> &condition, int timeoutMs);
    // Ends the recorder (which writes out what it holds), jalv, the peer and the server.
    void stop();

    pid_t peerPid() const;
    // CLOCK_MONOTONIC in microseconds: the clock of Cycle::monotonicUs and of xrunTimes().
    static std::int64_t monotonicUs();
    // When JACK reported each xrun to the recorder.
    std::vector<std::int64_t> xrunTimes() const;
    // What the processes said, for failure messages.
    std::string diagnostics();

    // Every recorded cycle against the ramp at its transport frame (jalv reports no latency,
    // the plug-in none either): stopped cycles silent, rolling ones the ramp sample for
    // sample. A rolling cycle may be silent instead only before the first audio of a run
    // (a start, a locate or a skipped cycle begins one) and within graceFrames of its start,
    // or while `mute` says the studio could not answer. With `overrunsUnknown`, cycles next
    // to an xrun are left out: on an asynchronous server a late client's cycle may run
    // after the next one began, where the recorder reads the next cycle's transport.
    struct Verdict
    {
        int rampCycles = 0; // rolling cycles in which the ramp sounds
        int audioCycles = 0; // those that carried it
        int silentCycles = 0; // those that were allowed to stay silent
        int wrongCycles = 0;
        int unknownCycles = 0; // left out next to an xrun
        int runs = 0;
        std::string faults; // the first few
    };
    static Verdict check(const std::vector<Cycle> &cycles, std::int64_t graceFrames,
        const std::function<bool(const Cycle &)> &mute = {}, bool overrunsUnknown = false);

private:
    QString path(const char *name) const;
    QProcessEnvironment environment() const;
    bool installBundle() const;
    bool waitForCaptureLine(const char *line);
    void endChild(QProcess &process, const char *name, int termMs);
    void endPeer();

    int m_period;
    bool m_synchronous;
    QString m_server;
    QString m_jalvClient;
    QString m_captureClient;
    TempHome m_home;
    QString m_work;
    QProcess m_jackd;
    QProcess m_capture;
    QProcess m_jalv;
    QByteArray m_jackdLog;
    QByteArray m_captureLog;
    QByteArray m_jalvLog;
    QByteArray m_endings;
    qint64 m_captureOffset = 0;
    quint64 m_commands = 0;
    std::vector<Cycle> m_cycles;
    bool m_jalvStarted = false;
    bool m_stopped = false;
};
