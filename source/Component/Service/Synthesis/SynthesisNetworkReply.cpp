/*
 * Sorts a request's outcome by two sources, the transport error and the server's code;
 * isTransient() lets a decisive code win and falls back on the other checks.
 */
#include "Component/Service/Synthesis/SynthesisNetworkReply.h"

int SynthesisNetworkReply::registerMetaType()
{
    // The static local makes the registration run once, on the first call, also when several
    // threads ask.
    static const int id = qRegisterMetaType<SynthesisNetworkReply>("SynthesisNetworkReply");
    return id;
}

bool SynthesisNetworkReply::isServerError() const
{
    switch (networkError) {
    case QNetworkReply::InternalServerError: // 500
    case QNetworkReply::OperationNotImplementedError: // 501
    case QNetworkReply::ServiceUnavailableError: // 503
    case QNetworkReply::UnknownServerError: // any other 5xx
        return true;
    default:
        return false;
    }
}

bool SynthesisNetworkReply::isTimedOut() const
{
    // Qt reports an expired transfer time-out as a cancelled operation.
    return networkError == QNetworkReply::TimeoutError
        || networkError == QNetworkReply::OperationCanceledError;
}

bool SynthesisNetworkReply::isConnectionReset() const
{
    return networkError == QNetworkReply::RemoteHostClosedError;
}

bool SynthesisNetworkReply::isTransient() const
{
    // Code 402 with a TimeoutError is final, while code 0 with a RemoteHostClosedError goes on to
    // the checks below and is worth a retry.
    if (code == 200 || (code >= 400 && code <= 499))
        return false; // the server's verdict stands, whatever the transport said
    return (code >= 500 && code <= 599) || isServerError() || isTimedOut() || isConnectionReset();
}
