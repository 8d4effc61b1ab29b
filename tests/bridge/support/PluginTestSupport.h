#pragma once

#include "proto/QOVvstFrame.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace PluginTestSupport {

using namespace std::chrono_literals;

// HOME on a fresh temporary folder for its lifetime; restored and removed afterwards.
class ScopedHome
{
public:
    ScopedHome();
    ~ScopedHome();
    ScopedHome(const ScopedHome &) = delete;
    ScopedHome &operator=(const ScopedHome &) = delete;
    const std::string &path() const { return m_path; }

private:
    std::string m_path;
    std::string m_previous;
    bool m_hadPrevious = false;
};

// The host's transport as the test scripts it; no position unless set.
class ScriptedPlayHead : public juce::AudioPlayHead
{
public:
    void set(bool playing, std::int64_t timeInSamples);
    // A position without a frame: only whether the transport rolls.
    void setWithoutFrame(bool playing);
    void clear(); // this block brings no position
    juce::Optional<PositionInfo> getPosition() const override { return m_info; }

private:
    juce::Optional<PositionInfo> m_info;
};

// Collects the processor's diagnostic lines while it lives.
class DiagnosticRecorder
{
public:
    DiagnosticRecorder();
    ~DiagnosticRecorder();
    bool contains(const std::string &text) const;
    std::size_t count(const std::string &text) const;

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

// The studio's end of the link for these tests: a loopback client with the frame codec and a
// reader thread that records every message. Optional behaviours answer on that thread.
class StudioPeer
{
public:
    StudioPeer() = default;
    ~StudioPeer();
    StudioPeer(const StudioPeer &) = delete;
    StudioPeer &operator=(const StudioPeer &) = delete;

    bool connect(int port);
    // Connects and proves the port's token file: the plug-in's challenge answered, its
    // accept checked.
    bool connectAndGreet(int port);
    bool send(const qovvst::QOVvstMsg &msg);
    bool sendTopic(const std::string &topic);
    bool sendRaw(const std::string &bytes);
    void close();

    // Answers every process_block of a running stream with a chunk covering its range:
    // pair 0 carries rampValue(position) on the left, its negation on the right.
    void setAutoStream(bool enabled) { m_autoStream = enabled; }
    // Instead, as the studio does, keeps each stream `samples` ahead of the end of its latest
    // process_block, in chunks of 1024; 0 turns it off.
    void setStreamAhead(std::int64_t samples) { m_streamAhead = samples; }
    // Answers ask_project_data with this text.
    void setProjectAnswer(const std::string &text);
    // Runs on the reader thread for every message, after it was recorded.
    void setOnMessage(std::function<void(StudioPeer &peer, const qovvst::QOVvstMsg &msg)> handler);

    bool waitForCount(const std::string &topic, std::size_t count,
        std::chrono::milliseconds limit = 20s) const;
    // The plug-in closed the link.
    bool waitForClosed(std::chrono::milliseconds limit = 20s) const;
    bool isClosed() const;
    std::vector<qovvst::QOVvstMsg> messages(const std::string &topic) const;
    // Every message's topic so far, in the order they came.
    std::vector<std::string> topics() const;

    static float rampValue(std::int64_t position) { return float(position % 1000) / 1000.0f; }
    // A chunk for pair `pair`; `offset` is added to the ramp to tell chunks apart.
    static qovvst::QOVvstMsg chunk(std::int64_t id, std::int64_t position, std::int64_t count,
        std::uint64_t pair = 0, std::size_t arrayLength = SIZE_MAX, float offset = 0.0f);

private:
    void readLoop();
    void onReceived(const qovvst::QOVvstMsg &msg);

    int m_fd = -1;
    std::thread m_reader;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::vector<qovvst::QOVvstMsg> m_messages;
    bool m_closed = false;
    std::atomic<bool> m_autoStream {false};
    std::atomic<std::int64_t> m_streamAhead {0};
    std::int64_t m_aheadId = -1; // reader thread
    std::int64_t m_aheadEnd = 0; // reader thread
    bool m_answerProject = false;
    std::string m_projectAnswer;
    std::function<void(StudioPeer &, const qovvst::QOVvstMsg &)> m_onMessage;
    std::mutex m_writeLock;
};

// A child process (this test binary) holding the bridge lock of the current HOME.
class LockHolder
{
public:
    ~LockHolder();
    // True once the child reports that it holds the lock.
    bool start();
    void release();

private:
    int m_pid = -1;
    int m_toChild = -1;
};

// Child modes of the test binary.
int holdBridgeLockMain();
// Started as the studio: records argv, session, standard streams and open descriptors in
// the file named by QOV_TEST_LAUNCH_RECORD.
int recordLaunchMain(int argc, char **argv);

// Waits on a condition, polling; for states that have no signal of their own.
bool waitUntil(const std::function<bool()> &condition, std::chrono::milliseconds limit = 20s);

} // namespace PluginTestSupport
