#pragma once

#include <QByteArray>

// Sets an environment variable for its lifetime, or clears it when the value is null, and
// puts back what was there before, so one test's setting never leaks into the next.
class ScopedEnv
{
public:
    ScopedEnv(const char *name, const QByteArray &value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv &) = delete;
    ScopedEnv &operator=(const ScopedEnv &) = delete;

private:
    const char *m_name;
    bool m_wasSet;
    QByteArray m_old;
};
