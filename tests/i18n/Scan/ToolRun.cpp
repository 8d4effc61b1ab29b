/*
 * Runs a tool synchronously and hands back its exit code and output, and reads from the
 * environment which folders the tests work on.
 */
#include "i18n/Scan/ToolRun.h"

#include <QProcess>

namespace i18ntest {

ToolRun runTool(const QString &program, const QStringList &arguments, const QString &workingDir)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (!workingDir.isEmpty())
        process.setWorkingDirectory(workingDir);
    process.start();
    ToolRun run;
    // Ten minutes: a stuck tool, not a slow machine.
    run.finished = process.waitForStarted(60000) && process.waitForFinished(600000);
    if (!run.finished) {
        // Read before the kill, which would replace this error with one of its own; exitCode stays
        // -1 and output empty.
        run.errors = process.errorString();
        process.kill();
        process.waitForFinished();
        return run;
    }
    // After a crash the process's exit code means nothing, so -1 stands in.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.output = QString::fromUtf8(process.readAllStandardOutput());
    run.errors = QString::fromUtf8(process.readAllStandardError());
    return run;
}

QString sourceDir()
{
    return qEnvironmentVariable("QOV_SOURCE_DIR");
}

QString buildDir()
{
    return qEnvironmentVariable("QOV_TEST_BUILD_DIR");
}

} // namespace i18ntest
