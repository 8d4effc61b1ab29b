/*
 * Reruns one test of this executable in a child process and judges it by how the child ended and
 * what it printed. run marks the child through an environment variable, which inScenarioChild
 * looks for on the other side.
 */
#include "support/ScenarioChild.h"

#include <QProcessEnvironment>

#include "support/ChildTest.h"

namespace {

const char kChildVar[] = "QOV_SCENARIO_CHILD";

} // namespace

namespace scenariochild {

bool Result::passed() const
{
    // The exit code alone is not enough: a test filter that matches nothing also exits with 0, but
    // then no line reports 1 passed test.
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
    // Lets the child create widgets without a display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    const qovtest::ChildRun child = qovtest::runTestInChild(testName, environment, timeoutMs,
        /*mergeChannels=*/true);
    Result result;
    result.finished = child.finished;
    result.exitCode = child.exitCode;
    result.output = child.standardOutput;
    return result;
}

bool inScenarioChild()
{
    return qEnvironmentVariableIsSet(kChildVar);
}

} // namespace scenariochild
