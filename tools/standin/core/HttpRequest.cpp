#include "core/HttpRequest.h"

#include <QJsonArray>

namespace standin {

QByteArray HttpRequest::header(const QByteArray &name) const
{
    for (const HttpHeader &h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    }
    return {};
}

bool HttpRequest::hasHeader(const QByteArray &name) const
{
    for (const HttpHeader &h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QList<QByteArray> HttpRequest::headerValues(const QByteArray &name) const
{
    QList<QByteArray> values;
    for (const HttpHeader &h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            values.append(h.second);
    }
    return values;
}

QJsonObject HttpRequest::toJson() const
{
    QJsonArray headerArray;
    for (const HttpHeader &h : headers)
        headerArray.append(
            QJsonArray {QString::fromLatin1(h.first), QString::fromLatin1(h.second)});
    return QJsonObject {
        {QStringLiteral("sequence"), static_cast<qint64>(sequence)},
        {QStringLiteral("connection"), static_cast<qint64>(connectionId)},
        {QStringLiteral("method"), QString::fromLatin1(method)},
        {QStringLiteral("target"), QString::fromLatin1(target)},
        {QStringLiteral("path"), path},
        {QStringLiteral("query"), query},
        {QStringLiteral("version"), QString::fromLatin1(version)},
        {QStringLiteral("headers"), headerArray},
        {QStringLiteral("bodyBase64"), QString::fromLatin1(body.toBase64())},
        {QStringLiteral("tls"), tls},
        {QStringLiteral("peer"), peer.toString()},
    };
}

} // namespace standin
