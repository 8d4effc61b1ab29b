#pragma once

#include <QString>
#include <QStringList>

// Starts the restarter program after the event loop has ended, when a restart was asked
// for: the restarter waits for this process to end and starts the program again.
// GUI thread only, after the application object exists.
class RestartLauncher
{
public:
    // The restarter beside the executable.
    RestartLauncher();
    explicit RestartLauncher(const QString &restarterPath);

    QString restarterPath() const { return m_restarterPath; }

    // The decimal process id, then the application's root folder.
    static QStringList restarterArguments();
    // The folder that holds the executable's folder "bin" and the "Resources" beside it.
    static QString bundlePath();

    // Starts the restarter detached (a failure is not reported) and returns exitCode.
    int launchRestarter(int exitCode) const;

private:
    QString m_restarterPath;
};
