/*
 * Thin waits over QTest::qWaitFor; signals the spy recorded before the call count too, so
 * waitForSignals may return at once.
 */
#include "support/QtWaiters.h"

#include <QTest>

bool qovtest::waitUntil(const std::function<bool()> &condition, int timeoutMs)
{
    return QTest::qWaitFor(condition, timeoutMs);
}

bool qovtest::waitForSignals(QSignalSpy &spy, int count, int timeoutMs)
{
    return waitUntil([&] { return spy.count() >= count; }, timeoutMs);
}
