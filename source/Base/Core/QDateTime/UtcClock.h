#pragma once

#include <QDateTime>

// The one clock behind every time-to-live and validity check. It reads UTC, so a change of
// time zone or a daylight-saving step never makes a cached answer or a token live longer
// or shorter. Tests pin it to a fixed instant instead of waiting. Any thread.
class UtcClock
{
public:
    // The current instant in UTC, or the pinned one.
    static QDateTime now();
    static qint64 nowMSecsSinceEpoch();

    // Tests: now() answers this instant until unpin(); an invalid instant unpins.
    static void pin(const QDateTime &at);
    // Tests: moves a pinned clock on (a negative step moves it back); does nothing unpinned.
    static void advance(qint64 msecs);
    static void unpin();
    static bool isPinned();
};
