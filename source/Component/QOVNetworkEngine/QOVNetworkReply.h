#pragma once

#include <QObject>
#include <QString>

// The outcome of one server call. A QObject so that it cannot be copied: whoever emits one
// builds it locally and passes it by const reference; receivers copy the fields they need
// during the call and never send it through a queued connection. GUI thread only.
class QOVNetworkReply : public QObject
{
public:
    // Any code the server sends is stored unchanged; these have a meaning of their own.
    enum ErrorCode : int {
        Unknown = -1, // nothing known yet
        NoVerdict = 0, // network failure, time-out, no reply envelope, failed download
        Success = 200,
        BadRequest = 400,
        LoggedInElsewhere = 429,
        TokenExpired = 430,
        AccountBanned = 431,
        AccountDeleted = 432,
        TokenInvalid = 434,
        SilentFailure = 435,
        RequestRejected = 436,
        ResourceMissing = 450,
        ResourceUnavailable = 451,
        ServerError = 520,
    };

    explicit QOVNetworkReply(QObject *parent = nullptr);

    ErrorCode code = Unknown;
    // The server's "error" text, or a failure text made by the client.
    QString message;
    qint64 costTime = 0; // milliseconds
    // The request's URL text; may carry the query, so never log it whole.
    QString url;
    qint64 timestamp = 0; // the envelope's "timestamp", unconverted
    // A failed download: the answer's HTTP status (0 without an answer) and the
    // QNetworkReply::NetworkError (0 when none, e.g. a file error).
    int httpStatus = 0;
    int networkError = 0;
};
