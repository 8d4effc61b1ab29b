#include "Component/Application/XdoTool.h"

#include <QProcess>

namespace studiotest {

ToolRun runTool(const QString &program, const QStringList &arguments, int timeoutMs)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    ToolRun result;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(1000);
        result.output = QStringLiteral("timed out: ") + program + QLatin1Char(' ')
            + arguments.join(QLatin1Char(' '));
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.output = QString::fromLocal8Bit(process.readAll());
    return result;
}

ToolRun xdotool(const QStringList &arguments)
{
    return runTool(QStringLiteral("xdotool"), arguments);
}

QStringList windowsOf(qint64 pid)
{
    const ToolRun found = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
        QStringLiteral("--pid"), QString::number(pid)});
    return found.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QRect geometryOf(const QString &window)
{
    const ToolRun shell
        = xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window});
    QRect rect;
    for (const QString &line : shell.output.split(QLatin1Char('\n'))) {
        const QStringList pair = line.split(QLatin1Char('='));
        if (pair.size() != 2)
            continue;
        const int value = pair.at(1).toInt();
        if (pair.at(0) == QLatin1String("X"))
            rect.moveLeft(value);
        else if (pair.at(0) == QLatin1String("Y"))
            rect.moveTop(value);
        else if (pair.at(0) == QLatin1String("WIDTH"))
            rect.setWidth(value);
        else if (pair.at(0) == QLatin1String("HEIGHT"))
            rect.setHeight(value);
    }
    return rect;
}

QString mainWindowOf(qint64 pid)
{
    QString best;
    int bestArea = 0;
    for (const QString &window : windowsOf(pid)) {
        const QRect rect = geometryOf(window);
        if (rect.width() * rect.height() > bestArea) {
            best = window;
            bestArea = rect.width() * rect.height();
        }
    }
    return best;
}

} // namespace studiotest
