#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTimer>

#include <functional>
#include <vector>

#include "Base/Core/Animation/AbstractAnimation.h"
#include "Base/Core/Animation/Animation.h"
#include "Base/Core/Animation/AnimationManager.h"
#include "Base/Core/Animation/FakeAnimationClock.h"
#include "support/QtWaiters.h"

namespace {

// Runs until the clock reaches its end time; records every tick in a shared log.
class ProbeAnimation : public AbstractAnimation
{
public:
    ProbeAnimation(char name, std::vector<char> *log)
        : m_name(name)
        , m_log(log)
    { }
    ~ProbeAnimation() override { stop(); }

    bool isRunning() const override { return AnimationManager::Time() < m_endTime; }
    void tick() override
    {
        m_log->push_back(m_name);
        if (m_onTick)
            m_onTick();
    }

    double m_endTime = 0;
    std::function<void()> m_onTick;

private:
    char m_name;
    std::vector<char> *m_log;
};

using AnimationManagerTest = FakeAnimationClockTest;

TEST_F(AnimationManagerTest, TicksInTheOrderOfStartingAndRestartGoesLast)
{
    std::vector<char> log;
    ProbeAnimation a('A', &log), b('B', &log), c('C', &log);
    for (ProbeAnimation *p : {&a, &b, &c}) {
        p->m_endTime = m_now + 1;
        p->start();
    }
    tickAt(m_now + 0.1);
    EXPECT_EQ(log, (std::vector<char> {'A', 'B', 'C'}));

    // A ends at the next tick, then is started again: it now comes after C.
    QSignalSpy aEnded(&a, &AbstractAnimation::onEnd);
    a.m_endTime = m_now;
    log.clear();
    tickAt(m_now + 0.1);
    EXPECT_EQ(log, (std::vector<char> {'A', 'B', 'C'}));
    EXPECT_EQ(aEnded.count(), 1);

    a.m_endTime = m_now + 1;
    a.start();
    log.clear();
    tickAt(m_now + 0.1);
    EXPECT_EQ(log, (std::vector<char> {'B', 'C', 'A'}));
}

TEST_F(AnimationManagerTest, StartingTwiceRegistersOnce)
{
    std::vector<char> log;
    ProbeAnimation a('A', &log);
    a.m_endTime = m_now + 1;
    a.start();
    a.start();
    tickAt(m_now + 0.1);
    EXPECT_EQ(log, std::vector<char> {'A'});
}

TEST_F(AnimationManagerTest, StopEmitsOnEndOnlyWhenRegistered)
{
    std::vector<char> log;
    ProbeAnimation a('A', &log);
    QSignalSpy ended(&a, &AbstractAnimation::onEnd);
    a.stop();
    EXPECT_EQ(ended.count(), 0);
    a.m_endTime = m_now + 1;
    a.start();
    a.stop();
    EXPECT_EQ(ended.count(), 1);
    a.stop();
    EXPECT_EQ(ended.count(), 1);
    tickAt(m_now + 0.1);
    EXPECT_TRUE(log.empty());
}

TEST_F(AnimationManagerTest, DestroyingARegisteredAnimationUnregistersIt)
{
    std::vector<char> log;
    auto *a = new ProbeAnimation('A', &log);
    ProbeAnimation b('B', &log);
    a->m_endTime = b.m_endTime = m_now + 1;
    a->start();
    b.start();
    QSignalSpy ended(a, &AbstractAnimation::onEnd);
    delete a;
    EXPECT_EQ(ended.count(), 1);
    tickAt(m_now + 0.1);
    EXPECT_EQ(log, std::vector<char> {'B'});
}

TEST_F(AnimationManagerTest, HandlersMayStopDeleteAndRestartDuringATick)
{
    std::vector<char> log;
    ProbeAnimation a('A', &log), c('C', &log), d('D', &log);
    auto *b = new ProbeAnimation('B', &log);
    for (ProbeAnimation *p : {&a, b, &c})
        p->m_endTime = m_now + 1;
    a.start();
    b->start();
    c.start();
    // A deletes B and stops C and starts D while the table is walked.
    a.m_onTick = [&] {
        delete b;
        b = nullptr;
        c.stop();
        d.m_endTime = m_now + 1;
        d.start();
    };
    tickAt(m_now + 0.1);
    EXPECT_EQ(log, std::vector<char> {'A'}); // D waits for the next tick
    a.m_onTick = nullptr;
    log.clear();
    tickAt(m_now + 0.1);
    EXPECT_EQ(log, (std::vector<char> {'A', 'D'}));
}

TEST_F(AnimationManagerTest, AnAnimationRestartedFromItsOwnOnEndKeepsRunning)
{
    std::vector<char> log;
    ProbeAnimation a('A', &log);
    a.m_endTime = m_now + 0.05;
    a.start();
    int ends = 0;
    QObject::connect(&a, &AbstractAnimation::onEnd, [&] {
        if (++ends == 1) {
            a.m_endTime = m_now + 1;
            a.start();
        }
    });
    tickAt(m_now + 0.1);
    EXPECT_EQ(ends, 1);
    log.clear();
    tickAt(m_now + 0.1);
    EXPECT_EQ(log, std::vector<char> {'A'});
    EXPECT_EQ(ends, 1);
}

TEST_F(AnimationManagerTest, TickCountsFramesMeasuresRateAndSignals)
{
    QSignalSpy updates(AnimationManager::instance(), &AnimationManager::update);
    const qint64 frames = AnimationManager::FrameIndex();
    tickAt(m_now);
    tickAt(m_now + 0.008);
    EXPECT_NEAR(AnimationManager::FPS(), 125.0, 1e-6);
    EXPECT_EQ(AnimationManager::FrameIndex(), frames + 2);
    EXPECT_EQ(updates.count(), 2);

    // No time passed: the rate stays as it was instead of dividing by zero.
    tickAt(m_now);
    EXPECT_NEAR(AnimationManager::FPS(), 125.0, 1e-6);
    EXPECT_EQ(AnimationManager::FrameIndex(), frames + 3);
}

TEST_F(AnimationManagerTest, IdsIncreaseWithEveryRegistration)
{
    const int first = AnimationManager::_generateId();
    const int second = AnimationManager::_generateId();
    EXPECT_GT(first, 0);
    EXPECT_GT(second, first);
}

// The real clock: started once, monotonic, ticking on the GUI thread while an animation is
// registered and asleep otherwise.
TEST(AnimationManagerClockTest, StartsOnceAndTicksEvery8MsWhileAnAnimationRuns)
{
    AnimationManager::Start();
    AnimationManager::Start();
    const auto timers = QCoreApplication::instance()->findChildren<QTimer *>();
    int clockTimers = 0;
    for (QTimer *timer : timers)
        clockTimers += timer->interval() == 8 ? 1 : 0;
    EXPECT_EQ(clockTimers, 1);
    EXPECT_FALSE(AnimationManager::IsTicking()) << "ticks with nothing to animate";

    std::vector<char> log;
    ProbeAnimation probe('P', &log);
    probe.m_endTime = AnimationManager::Time() + 3600.0;
    probe.start();
    EXPECT_TRUE(AnimationManager::IsTicking());
    const double before = AnimationManager::Time();
    EXPECT_GE(before, 0.0);
    const qint64 frames = AnimationManager::FrameIndex();
    QSignalSpy updates(AnimationManager::instance(), &AnimationManager::update);
    ASSERT_TRUE(qovtest::waitForSignals(updates, 3));
    EXPECT_GE(AnimationManager::FrameIndex(), frames + 3);
    EXPECT_GT(AnimationManager::Time(), before);
    EXPECT_GE(log.size(), 3u);

    // The last animation ends at a tick: the clock goes to sleep after it.
    QSignalSpy ended(&probe, &AbstractAnimation::onEnd);
    probe.m_endTime = AnimationManager::Time();
    ASSERT_TRUE(qovtest::waitForSignals(ended, 1));
    EXPECT_FALSE(AnimationManager::IsTicking());
    const qint64 asleepAt = AnimationManager::FrameIndex();
    QCoreApplication::processEvents();
    EXPECT_EQ(AnimationManager::FrameIndex(), asleepAt);

    // A new registration wakes it; stopping the animation by hand puts it back to sleep.
    probe.m_endTime = AnimationManager::Time() + 3600.0;
    probe.start();
    EXPECT_TRUE(AnimationManager::IsTicking());
    ASSERT_TRUE(qovtest::waitForSignals(updates, updates.count() + 1));
    probe.stop();
    EXPECT_FALSE(AnimationManager::IsTicking());
}

} // namespace

// The clock moves on between an animation's tick and the check whether it is still running
// (a busy GUI thread): the animation runs one more tick, which writes its end value, before
// onEnd.
TEST_F(AnimationManagerTest, AnAnimationThatEndsBetweenTickAndCheckWritesItsEndValue)
{
    double written = -1.0;
    Animation<double> animation([&written] { return written; },
        [&](double value) {
            written = value;
            // The step's own work takes the clock past the end.
            setTime(2000.0);
        });
    setTime(1000.0);
    animation.animateTo(0.0, 416.0, 0.14);
    double atEnd = -1.0;
    QObject::connect(&animation, &AbstractAnimation::onEnd, [&] { atEnd = written; });
    tickAt(1000.07);
    EXPECT_DOUBLE_EQ(atEnd, -1.0) << "ended short of its end value";
    AnimationManager::Tick();
    EXPECT_DOUBLE_EQ(atEnd, 416.0);
}
