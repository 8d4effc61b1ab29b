#pragma once

#include <QEventLoop>

// Waits for an asynchronous result in a nested event loop. Create it on the stack, connect
// the awaited signal to wakeUp(), start the work, then call wait(); a wake-up that comes
// before the wait makes the wait return at once. One waiter serves one wait.
// GUI thread only; wakeUp() must run on the waiter's thread.
class LoopWaiter : public QEventLoop
{
    Q_OBJECT

public:
    LoopWaiter();

    // Returns once woken; every application event is processed meanwhile.
    void wait();
    // Releases one wait.
    void wakeUp();

private:
    // Waits minus wake-ups; -1 means the wake-up came first.
    int m_count = 0;
};
