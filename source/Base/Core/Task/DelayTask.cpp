/*
 * A single-shot timer wakes the task, but the deadline decides: each timeout either arms the timer
 * again or finishes with true.
 */
#include "Base/Core/Task/DelayTask.h"

#include <algorithm>
#include <limits>

#include "Base/Core/Log/QOVLog.h"

// A negative delay becomes 0, since QDeadlineTimer would take it as never expiring.
DelayTask::DelayTask(long long delayMs, QObject *parent)
    : Task<bool>(parent)
    , m_delayMs(std::max(0LL, delayMs))
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &DelayTask::finishPrivate);
}

void DelayTask::handle()
{
    if (m_running) {
        QOV_LOG_WARN << "Cannot restart task repeatedly!";
        return;
    }
    m_running = true;
    m_deadline = QDeadlineTimer(m_delayMs, Qt::PreciseTimer);
    armTimer();
}

void DelayTask::cancel()
{
    if (!m_running) {
        QOV_LOG_WARN << "Task not started!";
        return;
    }
    m_timer.stop();
    // Cleared before finish() so that a directly connected handler can call handle() again.
    m_running = false;
    finish(false);
}

bool DelayTask::running() const
{
    return m_running;
}

void DelayTask::finishPrivate()
{
    if (!m_running)
        return;
    // A timer interval is an int: longer delays run in steps until the deadline.
    if (!m_deadline.hasExpired()) {
        armTimer();
        return;
    }
    m_running = false;
    finish(true);
}

void DelayTask::armTimer()
{
    // A delay of 3,000,000,000 ms first runs 2,147,483,647 ms, then about 852,516,353 ms.
    constexpr qint64 kLongestStep = std::numeric_limits<int>::max();
    const qint64 remaining = m_deadline.remainingTime(); // -1: too far away to say
    m_timer.start(
        static_cast<int>(remaining < 0 ? kLongestStep : std::min(remaining, kLongestStep)));
}
