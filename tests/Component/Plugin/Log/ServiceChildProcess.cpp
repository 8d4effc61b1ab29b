#include "Component/Plugin/Log/ServiceChildProcess.h"

#include <QCoreApplication>
#include <QProcessEnvironment>

namespace {

const char kScenarioVar[] = "QOV_SERVICE_CHILD_SCENARIO";
const char kHomeVar[] = "QOV_SERVICE_CHILD_HOME";
const QString kArgumentPrefix = QStringLiteral("QOV_SERVICE_CHILD_ARG_");

} // namespace

namespace servicechild {

QString scenario()
{
    return qEnvironmentVariable(kScenarioVar);
}

void adoptParentHome()
{
    const QByteArray home = qgetenv(kHomeVar);
    if (!home.isEmpty())
        qputenv("HOME", home);
}

QString argument(const char *name)
{
    return qEnvironmentVariable((kArgumentPrefix + QLatin1String(name)).toLatin1().constData());
}

bool Result::crashedWith(int signal) const
{
    return finished && exitStatus == QProcess::CrashExit && exitCode == signal;
}

bool Result::exitedCleanly() const
{
    return finished && exitStatus == QProcess::NormalExit && exitCode == 0;
}

QString Result::describe() const
{
    return QStringLiteral("finished=%1 crashed=%2 code=%3\n--- stdout\n%4\n--- stderr\n%5")
        .arg(finished)
        .arg(exitStatus == QProcess::CrashExit)
        .arg(exitCode)
        .arg(QString::fromUtf8(standardOutput), QString::fromUtf8(standardError));
}

Result run(const QString &testName, const QString &scenario, const QString &home,
    const QMap<QString, QString> &arguments, int timeoutMs)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(kScenarioVar), scenario);
    environment.insert(QLatin1String(kHomeVar), home);
    for (auto it = arguments.cbegin(); it != arguments.cend(); ++it)
        environment.insert(kArgumentPrefix + it.key(), it.value());

    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QCoreApplication::applicationFilePath(),
        {QStringLiteral("--gtest_filter=") + testName,
            QStringLiteral("--gtest_also_run_disabled_tests")});
    Result result;
    if (!process.waitForStarted())
        return result;
    result.pid = process.processId();
    result.finished = process.waitForFinished(timeoutMs);
    if (!result.finished) {
        process.kill();
        process.waitForFinished();
    }
    result.exitStatus = process.exitStatus();
    result.exitCode = process.exitCode();
    result.standardOutput = process.readAllStandardOutput();
    result.standardError = process.readAllStandardError();
    return result;
}

} // namespace servicechild
