#pragma once

#include <QSignalSpy>

#include <functional>

// Event-loop waits for tests; they process events while waiting and never sleep blindly.
namespace qovtest {

// Spins the event loop until condition() holds or timeoutMs pass; returns condition().
bool waitUntil(const std::function<bool()> &condition, int timeoutMs = 5000);

// Waits until spy has recorded at least count signals.
bool waitForSignals(QSignalSpy &spy, int count = 1, int timeoutMs = 5000);

} // namespace qovtest
