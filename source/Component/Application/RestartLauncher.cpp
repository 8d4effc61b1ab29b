#include "Component/Application/RestartLauncher.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/Path/PathHelper.h"

RestartLauncher::RestartLauncher()
    : RestartLauncher(PathHelper::appendComponent(
        QCoreApplication::applicationDirPath(), QStringLiteral("restarter")))
{ }

RestartLauncher::RestartLauncher(const QString &restarterPath)
    : m_restarterPath(restarterPath)
{ }

QStringList RestartLauncher::restarterArguments()
{
    return {QString::number(QCoreApplication::applicationPid()), bundlePath()};
}

QString RestartLauncher::bundlePath()
{
    // The program lies in "<root>/bin" with "<root>/Resources" beside it; the root is what
    // the restarter starts again.
    return QDir::cleanPath(
        QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("..")));
}

int RestartLauncher::launchRestarter(int exitCode) const
{
    const QStringList arguments = restarterArguments();
    // The log service is down by now: this goes to standard error only.
    QOV_LOG_INFO << "starting restarter:" << m_restarterPath << arguments.join(QLatin1Char(' '));
    QProcess::startDetached(m_restarterPath, arguments, QString(), nullptr);
    return exitCode;
}
