#pragma once

#include <QMetaType>
#include <QString>

// The verdict of one AI-server request. code: 200 success, 0 no reply body or no usable
// code, -1 not yet known, else the server's "code". message is empty on success; costTime
// (milliseconds) is set on success only. Any thread.
struct SynthesisNetworkReply
{
    int code = -1;
    QString message;
    qint64 costTime = 0;

    // Registers the type once; returns its meta-type id.
    static int registerMetaType();
};

Q_DECLARE_METATYPE(SynthesisNetworkReply)
