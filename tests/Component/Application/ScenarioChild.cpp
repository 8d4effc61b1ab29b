#include "Component/Application/ScenarioChild.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

namespace {

const char kChildVar[] = "QOV_SCENARIO_CHILD";

} // namespace

namespace scenariochild {

bool Result::passed() const
{
    return finished && exitCode == 0 && output.contains("[  PASSED  ] 1 test");
}

QString Result::describe() const
{
    return QStringLiteral("finished=%1 exitCode=%2\n%3")
        .arg(finished)
        .arg(exitCode)
        .arg(QString::fromLocal8Bit(output));
}

Result run(const QString &testName, int timeoutMs)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(kChildVar), QStringLiteral("1"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QCoreApplication::applicationFilePath(),
        {QStringLiteral("--gtest_filter=") + testName,
            QStringLiteral("--gtest_also_run_disabled_tests")});
    Result result;
    if (!process.waitForStarted())
        return result;
    result.finished = process.waitForFinished(timeoutMs);
    if (!result.finished) {
        process.kill();
        process.waitForFinished();
    }
    result.exitCode = process.exitCode();
    result.output = process.readAll();
    return result;
}

bool inScenarioChild()
{
    return qEnvironmentVariableIsSet(kChildVar);
}

} // namespace scenariochild
