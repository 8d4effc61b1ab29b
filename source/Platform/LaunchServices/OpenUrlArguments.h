#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

class QObject;

// Links of the program's own scheme ("qovstudio:") reach the program on this platform as
// command-line arguments (the desktop entry's handler for the scheme passes the link),
// not as open-URL events. This turns them back into the open events the program handles.
// GUI thread only for postOpenEvents; the rest any thread.
class OpenUrlArguments
{
public:
    static inline const QString kScheme = QStringLiteral("qovstudio");

    // Whether the argument is a link of the program's scheme.
    static bool isOpenUrl(const QString &argument);
    // The links among the arguments, in order; the program's own path (the first entry)
    // is never one.
    static QList<QUrl> openUrls(const QStringList &arguments);
    // Posts one file-open event carrying the link for each link among the arguments to the
    // receiver; returns how many.
    static int postOpenEvents(QObject *receiver, const QStringList &arguments);
};
