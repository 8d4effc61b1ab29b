#pragma once

#include <QString>

// While it lives, every log line that holds `secret` goes on with `shown` in its place: for
// calls into libraries that print what they were given (a desktop without a browser prints
// the whole link, sign-in ticket included). Message handlers are process-wide: make one at a
// time, on the GUI thread; lines of other threads meanwhile pass through it as well.
class LogRedaction
{
public:
    LogRedaction(const QString &secret, const QString &shown);
    ~LogRedaction();
    LogRedaction(const LogRedaction &) = delete;
    LogRedaction &operator=(const LogRedaction &) = delete;
};
