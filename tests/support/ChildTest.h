#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

// Runs one test of this test executable again, alone, in a child process: for behaviour
// that needs a process of its own (process-wide handlers, fresh singletons, a crash).
// The child is usually a DISABLED_ test that reads what to do from its environment.
namespace qovtest {

struct ChildRun
{
    bool started = false;
    bool finished = false; // false: killed after the time-out
    QProcess::ExitStatus exitStatus = QProcess::NormalExit;
    int exitCode = -1; // the signal number after a crash
    qint64 pid = 0;
    QByteArray standardOutput; // everything, when the channels were merged
    QByteArray standardError;
};

ChildRun runTestInChild(const QString &testName, const QProcessEnvironment &environment,
    int timeoutMs, bool mergeChannels = false);

} // namespace qovtest
