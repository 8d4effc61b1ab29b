#pragma once

#include <QList>
#include <QPointer>
#include <QSignalSpy>

#include <functional>

// Event-loop waits for tests; they process events while waiting and never sleep blindly.
namespace qovtest {

// Spins the event loop until condition() holds or timeoutMs pass; returns condition().
bool waitUntil(const std::function<bool()> &condition, int timeoutMs = 5000);

// Waits until spy has recorded at least count signals.
bool waitForSignals(QSignalSpy &spy, int count = 1, int timeoutMs = 5000);

// Spins the event loop until every object of the list has been destroyed.
template <typename T>
bool waitUntilAllDestroyed(const QList<QPointer<T>> &objects, int timeoutMs = 5000)
{
    return waitUntil(
        [&objects] {
            for (const QPointer<T> &object : objects) {
                if (object)
                    return false;
            }
            return true;
        },
        timeoutMs);
}

} // namespace qovtest
