#pragma once

#include <QMetaType>
#include <QNetworkReply>
#include <QString>

// The verdict of one AI-server request. code: 200 success, 0 no reply body or no usable
// code, -1 not yet known, else the server's "code". message is empty on success; costTime
// (milliseconds) is set on success only. Any thread.
struct SynthesisNetworkReply
{
    int code = -1;
    QString message;
    qint64 costTime = 0;
    // How the transfer failed, also when a JSON body came with the failure; NoError when
    // the transfer itself succeeded.
    QNetworkReply::NetworkError networkError = QNetworkReply::NoError;

    // The server answered with an HTTP 5xx status.
    bool isServerError() const;
    // The transfer made no progress within its time-out.
    bool isTimedOut() const;
    // The connection closed before a whole answer came.
    bool isConnectionReset() const;
    // Worth another try: a 5xx answer (by HTTP status or by the body's "code"), a time-out
    // or a reset. Refusals (4xx, 402 included) and unusable answers are final.
    bool isTransient() const;

    // Registers the type once; returns its meta-type id.
    static int registerMetaType();
};

Q_DECLARE_METATYPE(SynthesisNetworkReply)
