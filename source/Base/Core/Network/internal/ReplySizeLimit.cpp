/*
 * Judges a reply by its Content-Length header alone: a missing header, or a length of exactly
 * maxBytes, gives false.
 */
#include "Base/Core/Network/internal/ReplySizeLimit.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QVariant>

bool ReplySizeLimit::announcesMoreThan(const QNetworkReply &reply, qint64 maxBytes)
{
    const QVariant announced = reply.header(QNetworkRequest::ContentLengthHeader);
    return announced.isValid() && announced.toLongLong() > maxBytes;
}
