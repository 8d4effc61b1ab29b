#pragma once

#include <QObject>

#include <functional>

// The retry schedule of AI-service requests and result downloads: a request failing with a
// server error (5xx), a time-out or a reset is tried twice more, after 0.5 s and 1 s.
// GUI thread only.
class SVSRetry
{
public:
    static constexpr int MaxRetries = 2;

    // The wait before retry number retry (1-based), milliseconds.
    static int delayMs(int retry);
    // Runs again after the wait of retry number retry, unless context is gone by then.
    static void schedule(QObject *context, int retry, std::function<void()> again);
    // Tests shorten the waits (1.0 = as above).
    static void setDelayScaleForTests(double scale);
};
