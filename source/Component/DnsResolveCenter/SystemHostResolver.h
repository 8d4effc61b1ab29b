#pragma once

#include <QHostInfo>
#include <QString>

#include <functional>

class QObject;

// The operating system's resolver behind a seam, so tests can script its answers and their
// timing (test machines have no DNS). Any thread.
class SystemHostResolver
{
public:
    using Completion = std::function<void(const QHostInfo &)>;
    // Starts one lookup and returns its id; done must later run on context's thread, and not
    // at all once context is gone.
    using Backend = std::function<int(const QString &name, QObject *context, Completion done)>;

    // Looks name up; done runs on context's thread, never inside this call. That thread needs
    // an event loop.
    static int lookupHost(const QString &name, QObject *context, Completion done);

    // Tests: every later lookup goes to backend; an empty one restores the system resolver.
    static void setBackend(Backend backend);
};
