#pragma once

#include <QObject>
#include <QString>

// The distribution channel: the installer's "user_source.json" in the resource folder (the
// build writes it there, naming the channel of the CMake option QOV_CHANNEL) is copied once
// into the user folder, and the copy sets AppInfo's channel at every start, so the first
// installation's channel stays in force. Every failure keeps AppInfo's channel.
// GUI thread only.
class ChannelPlugin : public QObject
{
    Q_OBJECT

public:
    static ChannelPlugin *instance();

    explicit ChannelPlugin(QObject *parent = nullptr);

    // Once at start-up: copy when needed, then read the local copy.
    void setupChannel();
    // Never overwrites an existing local file; the copy is readable by the user only.
    void copyUserSourceFileIfNeeded(const QString &resourcePath, const QString &localPath);
    // Reads "user_source" from the file and hands it to AppInfo::setChannel.
    void setAppChannel(const QString &localPath);
};
