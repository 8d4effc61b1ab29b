#pragma once

#include <QDeadlineTimer>
#include <QTimer>

#include "Base/Core/Task/Task.h"

// Finishes with true once the delay has run out, with false when cancelled. It can run
// again after it finished. GUI thread.
class DelayTask : public Task<bool>
{
    Q_OBJECT

public:
    explicit DelayTask(long long delayMs, QObject *parent = nullptr);

    // Starts the delay; a second call while it runs only logs.
    void handle() override;
    // Ends a running delay at once with false; otherwise only logs.
    void cancel();
    bool running() const;

private Q_SLOTS:
    void finishPrivate();

private:
    void armTimer();

    long long m_delayMs;
    bool m_running = false;
    QTimer m_timer;
    QDeadlineTimer m_deadline;
};
