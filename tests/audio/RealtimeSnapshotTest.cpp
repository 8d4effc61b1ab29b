#include "RealtimeSnapshot.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

namespace {

// Records the thread that destroys it.
struct Tracked
{
    explicit Tracked(int v, std::atomic<std::thread::id> *destroyedOn = nullptr)
        : value(v)
        , destroyedOn(destroyedOn)
    { }
    ~Tracked()
    {
        if (destroyedOn)
            destroyedOn->store(std::this_thread::get_id());
    }
    int value;
    std::atomic<std::thread::id> *destroyedOn;
};

TEST(RealtimeSnapshot, ReadersSeeWhatWasPublishedLast)
{
    qov::RealtimeSnapshot<Tracked> snapshot;
    EXPECT_FALSE(qov::RealtimeSnapshot<Tracked>::Reader(snapshot));

    snapshot.publish(std::make_unique<Tracked>(1));
    snapshot.update([](const Tracked *current) {
        return std::make_unique<Tracked>(current ? current->value + 1 : 0);
    });
    const qov::RealtimeSnapshot<Tracked>::Reader reader(snapshot);
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->value, 2);
    EXPECT_EQ(snapshot.current(), reader.get());
}

// The old object outlives every reader that may hold it and dies on the writer's thread,
// never on the reader's (the audio thread must not free).
TEST(RealtimeSnapshot, PublishFreesTheOldObjectOnTheWriterAfterTheLastReader)
{
    std::atomic<std::thread::id> destroyedOn;
    qov::RealtimeSnapshot<Tracked> snapshot;
    snapshot.publish(std::make_unique<Tracked>(1, &destroyedOn));

    std::promise<void> readerHolds;
    std::promise<void> releaseReader;
    std::atomic<int> valueSeenAfterPublish {0};
    std::thread reader([&] {
        const qov::RealtimeSnapshot<Tracked>::Reader held(snapshot);
        readerHolds.set_value();
        releaseReader.get_future().wait();
        valueSeenAfterPublish = held->value; // still the old object, still alive
    });
    readerHolds.get_future().wait();

    std::thread::id writerId;
    std::future<void> published = std::async(std::launch::async, [&] {
        writerId = std::this_thread::get_id();
        snapshot.publish(std::make_unique<Tracked>(2));
    });
    EXPECT_EQ(published.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    EXPECT_EQ(destroyedOn.load(), std::thread::id());

    releaseReader.set_value();
    reader.join();
    published.get();
    EXPECT_EQ(valueSeenAfterPublish.load(), 1);
    EXPECT_EQ(destroyedOn.load(), writerId);
    EXPECT_EQ(qov::RealtimeSnapshot<Tracked>::Reader(snapshot)->value, 2);
}

// Readers that overlap without a gap never keep a writer waiting for ever: a writer only
// waits for the readers that came before it.
TEST(RealtimeSnapshot, OverlappingReadersDoNotStarveTheWriter)
{
    qov::RealtimeSnapshot<Tracked> snapshot;
    snapshot.publish(std::make_unique<Tracked>(0));
    std::atomic<bool> running {true};
    std::atomic<long> seen {0};
    // Two readers, each holding the object for a while and coming straight back: between
    // them the count of readers is almost never zero.
    const auto read = [&] {
        while (running) {
            const qov::RealtimeSnapshot<Tracked>::Reader reader(snapshot);
            seen += reader->value >= 0 ? 1 : 0;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    };
    std::thread first(read);
    std::thread second(read);
    while (seen < 10)
        std::this_thread::yield();
    for (int i = 1; i <= 50; ++i)
        snapshot.publish(std::make_unique<Tracked>(i));
    running = false;
    first.join();
    second.join();
    EXPECT_EQ(snapshot.current()->value, 50);
}

} // namespace
