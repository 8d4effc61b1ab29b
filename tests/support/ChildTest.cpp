/*
 * Starts this same executable with a filter for one test and collects its outcome, blocking the
 * caller until the child ends or is killed.
 */
#include "support/ChildTest.h"

#include <QCoreApplication>

qovtest::ChildRun qovtest::runTestInChild(const QString &testName,
    const QProcessEnvironment &environment, int timeoutMs, bool mergeChannels)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    if (mergeChannels)
        process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QCoreApplication::applicationFilePath(),
        {QStringLiteral("--gtest_filter=") + testName,
            QStringLiteral("--gtest_also_run_disabled_tests")});
    ChildRun run;
    // The defaults tell the caller: started is false and exitCode -1.
    if (!process.waitForStarted())
        return run;
    run.started = true;
    run.pid = process.processId();
    run.finished = process.waitForFinished(timeoutMs);
    if (!run.finished) {
        process.kill();
        // Waits for the killed child to be gone, so its exit status and remaining output can be
        // read; finished stays false.
        process.waitForFinished();
    }
    run.exitStatus = process.exitStatus();
    run.exitCode = process.exitCode();
    run.standardOutput = process.readAllStandardOutput();
    run.standardError = process.readAllStandardError();
    return run;
}
