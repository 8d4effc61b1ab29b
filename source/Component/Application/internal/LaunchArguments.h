#pragma once

#include <QString>
#include <QStringList>

// Reading the command line of the program, and showing it in the log without the secrets
// that sign-in links carry. Any thread.
class LaunchArguments
{
public:
    struct PluginParam
    {
        bool connect = false; // started by the bridge plug-in with a usable port
        int port = 0; // 0 when none
    };

    // The bridge port from the first argument (after the program's path) that is exactly
    // "-plugin" followed by digits ("-plugin52000"); a port that exceeds 65535 means none.
    static PluginParam detectPluginConnectParam(const QStringList &arguments);

    // Whether a first argument names a file to open: not a sign-in link ("token",
    // "expiration", a link of the program's scheme) and not the flag "-more".
    static bool isQuickOpenCandidate(const QString &argument);
    // The file an argument names, made absolute when it names an existing file relative to
    // the working folder (the instance that opens it may run elsewhere); else unchanged.
    static QString quickOpenPath(const QString &argument);

    // The argument as it may appear in the log: sign-in links, anything mentioning a
    // token or an expiry, and the query of any link are hidden.
    static QString forLog(const QString &argument);
    static QString forLog(const QStringList &arguments);
};
