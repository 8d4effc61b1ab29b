#pragma once

#include "core/HttpRequest.h"

#include <QString>
#include <QUrl>

#include <optional>

namespace standin {

// Addresses that name the stand-in the way the client reached it. Main thread only.
class RequestUrl
{
public:
    // The Host header's host (a client that resolved the name itself sends it without the
    // port), IPv6 in brackets. The header is the client's text: only a plain host[:port]
    // passes, anything else gives nothing.
    static std::optional<QString> host(const HttpRequest &request);
    // scheme://host:port of the Host header's host; nothing when the host is not plain.
    static std::optional<QUrl> base(
        const HttpRequest &request, const QString &scheme, quint16 port);
    // The same on the scheme and port the request came in on.
    static std::optional<QUrl> base(const HttpRequest &request);
};

} // namespace standin
