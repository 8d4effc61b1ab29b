/*
 * Hands a scenario, a home folder and named arguments to a child run of this test executable
 * through environment variables, and brings its outcome back as a Result. run sets the variables
 * in the parent; scenario, adoptParentHome and argument read them in the child, so both sides have
 * to use the names built here.
 */
#include "Component/Plugin/Log/ServiceChildProcess.h"

#include <QProcessEnvironment>

#include "support/ChildTest.h"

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
    // Without the variable, as in an ordinary run, HOME keeps its value.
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
    // NormalExit is also the default of exitStatus, so it proves nothing alone; finished and the
    // code have to agree.
    return finished && exitStatus == QProcess::NormalExit && exitCode == 0;
}

QString Result::describe() const
{
    // The two outputs go in last and through one arg call, so a "%1" printed by the child is not
    // taken for a place marker.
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
    // An argument "pid" travels as QOV_SERVICE_CHILD_ARG_pid, the name that argument("pid") looks
    // up.
    for (auto it = arguments.cbegin(); it != arguments.cend(); ++it)
        environment.insert(kArgumentPrefix + it.key(), it.value());

    const qovtest::ChildRun child = qovtest::runTestInChild(testName, environment, timeoutMs);
    Result result;
    result.finished = child.finished;
    result.exitStatus = child.exitStatus;
    result.exitCode = child.exitCode;
    result.pid = child.pid;
    result.standardOutput = child.standardOutput;
    result.standardError = child.standardError;
    return result;
}

} // namespace servicechild
