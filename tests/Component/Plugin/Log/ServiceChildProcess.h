#pragma once

#include <QByteArray>
#include <QMap>
#include <QProcess>
#include <QString>

// Services that install process-wide handlers (message handler, stream capture, signal
// handlers) are tested in a child: this test executable run again for one disabled test,
// which reads its scenario from the environment and works in the home folder the parent
// gave it.
namespace servicechild {

// In the child: the scenario the parent asked for; empty in an ordinary run.
QString scenario();
// In the child: points HOME at the parent's folder (the test main gave the child its own).
void adoptParentHome();
// In the child: the value the parent passed under name.
QString argument(const char *name);

struct Result
{
    bool finished = false;
    QProcess::ExitStatus exitStatus = QProcess::NormalExit;
    int exitCode = -1; // the signal number after a crash
    qint64 pid = 0;
    QByteArray standardOutput;
    QByteArray standardError;

    bool crashedWith(int signal) const;
    bool exitedCleanly() const;
    // For failure messages.
    QString describe() const;
};

// Runs "<suite>.<test>" of this executable (a DISABLED_ test) with the scenario, the home
// folder and the named arguments.
Result run(const QString &testName, const QString &scenario, const QString &home,
    const QMap<QString, QString> &arguments = {}, int timeoutMs = 60000);

} // namespace servicechild
