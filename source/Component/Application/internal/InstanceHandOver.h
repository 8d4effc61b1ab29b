#pragma once

#include <QString>
#include <QUrl>

class QFileOpenEvent;
class QObject;

// The requests that reach a running instance: handed over by a later instance through
// user defaults (bridge port, sign-in links, file to open), and file-open and open-URL
// events. GUI thread only.
class InstanceHandOver
{
public:
    enum class OpenUrlKind { None, GoogleLogin, EmailLogin };

    // A later instance: leaves its request for the running one. With a plug-in port that
    // port; otherwise a sign-in link (the program's own scheme) as that link, any other
    // first argument that names an existing file to open (see
    // LaunchArguments::isQuickOpenCandidate) as that file; anything else leaves nothing.
    static void handOver(bool pluginConnect, int pluginPort, const QString &firstArgument);

    // One look at the handed-over requests; the work is tied to context. The file to open is
    // taken off at once, and opened once the studio exists if it is a file.
    static void checkHandOvers(QObject *context);

    // A file-open event: the file (if any) becomes the file to open, a sign-in link goes
    // to its sign-in flow.
    static void handleFileOpenEvent(const QFileOpenEvent &event);

    // The link as the sign-in flows take it: each query key and value decoded on its own,
    // with an encoded "&", "=" or "#" kept encoded so it never splits a parameter.
    static QString openUrlText(const QUrl &url);
    static OpenUrlKind classifyOpenUrl(const QString &text);
};
