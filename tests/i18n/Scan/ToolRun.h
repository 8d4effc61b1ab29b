#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace i18ntest {

struct ToolRun
{
    bool finished = false;
    int exitCode = -1;
    QString output;
    QString errors;
};

// Runs a command-line tool to its end (it reads and writes only files, so no time-out of
// ours can be right on a loaded machine beyond a generous one).
ToolRun runTool(const QString &program, const QStringList &arguments, const QString &workingDir = {});

// The checkout and build folders CTest hands the i18n tests.
QString sourceDir();
QString buildDir();

} // namespace i18ntest
