#pragma once

#include <QString>

// Ends a process this program started earlier, named by its record (ProcessRecord.h) and
// nothing else: it is signalled only while /proc/<pid>/exe is the recorded executable, so
// a reused PID or a namesake of another user or program is never touched. Blocking; any
// thread.
class ProcessControl
{
public:
    enum class EndResult {
        NoRecord = 0,
        // The record was unsafe or unreadable; nothing was signalled.
        Refused,
        // No process with that PID runs the recorded executable.
        NotRunning,
        Ended,
        // Still running after the wait; the record stays for the next try.
        StillRunning,
    };

    static constexpr int kDefaultWaitMs = 2000;

    // True while the process runs the executable at that path (not a deleted or replaced
    // file of the same name, not a zombie).
    static bool runsExecutable(qint64 pid, const QString &executable);

    // Asks the recorded process to terminate, kills it when it outlives most of the wait,
    // and waits at most waitMs in all. The record file is removed unless the process still
    // runs.
    static EndResult endRecordedProcess(const QString &recordPath, int waitMs = kDefaultWaitMs);

    static const char *describe(EndResult result);
};
