#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

// The real program's windows on the test's own X server, found and driven with xdotool as a
// user's pointer and keys would.
namespace studiotest {

struct ToolRun
{
    int exitCode = -1;
    QString output;
};

// Runs a command line tool to its end; a run past the timeout is killed and says so.
ToolRun runTool(const QString &program, const QStringList &arguments, int timeoutMs = 20000);
ToolRun xdotool(const QStringList &arguments);

// The visible windows of the process, by X window id.
QStringList windowsOf(qint64 pid);
QRect geometryOf(const QString &window);
// The process's largest visible window: the studio's.
QString mainWindowOf(qint64 pid);

} // namespace studiotest
