#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

namespace standin {

using HttpHeader = QPair<QByteArray, QByteArray>;
using HttpHeaderList = QList<HttpHeader>;

// One complete request as it came off the wire. Header names keep their spelling and
// order; lookups ignore case. GUI (main) thread only, like the whole server.
struct HttpRequest
{
    QByteArray method;
    QByteArray target; // the request-target exactly as sent
    QString path; // percent-decoded, without the query
    QString query; // raw text after "?", without it
    QByteArray version; // "HTTP/1.0" or "HTTP/1.1"
    HttpHeaderList headers;
    QByteArray body; // de-chunked
    bool tls = false;
    QHostAddress peer;
    quint16 localPort = 0; // where it came in: a Host header need not name the port
    quint64 connectionId = 0;
    quint64 sequence = 0; // arrival order over the whole run, from 1

    // The first value of the header, or an empty array.
    QByteArray header(const QByteArray &name) const;
    bool hasHeader(const QByteArray &name) const;
    QList<QByteArray> headerValues(const QByteArray &name) const;

    // The request as JSON; the body is base64 so any bytes survive.
    QJsonObject toJson() const;
};

} // namespace standin
