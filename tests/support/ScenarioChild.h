#pragma once

#include <QByteArray>
#include <QString>

// Some behaviour needs a process of its own: fresh singletons (nothing launched, no studio
// built yet) or an exit that shuts the log service down. Such a scenario is a DISABLED_
// test that this executable runs again, alone, in a child with its own temporary home;
// the parent test passes when the child's test passed.
namespace scenariochild {

struct Result
{
    bool finished = false;
    int exitCode = -1;
    QByteArray output;

    bool passed() const;
    QString describe() const;
};

// Runs "<suite>.<test>" (a DISABLED_ test of this executable) in a child.
Result run(const QString &testName, int timeoutMs = 60000);

// True in the child that runs a scenario.
bool inScenarioChild();

} // namespace scenariochild

#define EXPECT_SCENARIO_PASSES(testName)                                                           \
    do {                                                                                           \
        const scenariochild::Result scenarioResult = scenariochild::run(testName);                 \
        EXPECT_TRUE(scenarioResult.passed()) << qPrintable(scenarioResult.describe());             \
    } while (false)
