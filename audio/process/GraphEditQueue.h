#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace qov {

// Runs graph edits on the engine's message thread. Edits made with UpdateKind::async leave
// the graph's rebuild to one message that JUCE queues behind the current one; were every
// edit a message of its own, a caller making many in a row (a project's tracks) would wait
// for a full rebuild before each. So edits that arrive while one is being made join the
// same message, which waits a few milliseconds for the next before it lets the thread go:
// a burst of edits costs one rebuild, which no caller waits for.
class GraphEditQueue
{
public:
    // How long a batch waits for another edit, and how long it holds the message thread
    // when edits keep coming.
    static constexpr int kIdleMilliseconds = 5;
    static constexpr int kLongestMilliseconds = 50;

    GraphEditQueue();
    ~GraphEditQueue();
    GraphEditQueue(const GraphEditQueue &) = delete;
    GraphEditQueue &operator=(const GraphEditQueue &) = delete;

    // Any thread but an audio thread. Runs edit on the message thread and waits for it; at
    // once on the message thread itself, and on the calling thread when the engine has no
    // message thread of its own or its loop stopped at exit. An exception edit throws
    // reaches the caller.
    void run(const std::function<void()> &edit);

    // Tests: messages that ran edits so far, and edits waiting for one.
    std::uint64_t getBatchCount() const;
    std::size_t getQueuedCount() const;

private:
    struct State;
    class Batch;
    std::shared_ptr<State> m_state; // shared with a queued batch, which may outlive us
};

} // namespace qov
