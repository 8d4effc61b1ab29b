#pragma once

// For the entries that drive stand-in route modules in-process: the input is a request as a
// client writes it, "<request line>\n<header lines>\n\n<body>", and the body is sent as it
// stands (its Content-Length is added here, so that mutations of the body still reach the
// route). Each input gets fresh instances of the modules compiled into the entry, so no
// input sees another's state; the stand-in's shared stores (accounts, credentials, signs)
// outlive them and are filled once by the entry.
// Entries compile core/HttpRequestParser, core/RouteTable and core/ModuleRegistry with it.

#include <QByteArray>
#include <QDateTime>
#include <QHostAddress>
#include <QList>
#include <QPair>

#include <memory>
#include <optional>
#include <vector>

#include "core/HttpRequestParser.h"
#include "core/ModuleRegistry.h"
#include "core/RouteTable.h"
#include "core/StandinOptions.h"
#include "modules/ApiAccounts.h"
#include "support/FuzzSupport.h"

namespace qovfuzz {

// A text in the head that the entry replaces by a value the input cannot know (a login
// token, the control token), so that mutations get past the checks to the readers.
using Placeholders = QList<QPair<QByteArray, QByteArray>>;

// The input's head and body: they part at the first empty line (LF or CRLF).
inline QPair<QByteArray, QByteArray> splitRequest(const QByteArray &input)
{
    const qsizetype lfEnd = input.indexOf("\n\n");
    const qsizetype crlfEnd = input.indexOf("\r\n\r\n");
    if (crlfEnd >= 0 && (lfEnd < 0 || crlfEnd < lfEnd))
        return {input.left(crlfEnd), input.mid(crlfEnd + 4)};
    if (lfEnd >= 0)
        return {input.left(lfEnd), input.mid(lfEnd + 2)};
    return {input, {}};
}

// The request the stand-in's parser makes of the input, or nothing when it refuses it.
inline std::optional<standin::HttpRequest> standinRequest(
    const QByteArray &input, const Placeholders &placeholders = {})
{
    auto [head, body] = splitRequest(input);
    for (const auto &placeholder : placeholders)
        head.replace(placeholder.first, placeholder.second);
    QByteArray stream
        = head + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    standin::HttpRequestParser parser;
    if (parser.parse(stream) != standin::HttpRequestParser::Result::Complete)
        return std::nullopt;
    standin::HttpRequest request = parser.takeRequest();
    request.peer = QHostAddress::LocalHost;
    request.localPort = 8080;
    return request;
}

// Fresh modules and their routes.
class StandinRoutes
{
public:
    explicit StandinRoutes(const standin::StandinOptions &options = {})
        : m_modules(standin::ModuleRegistry::createAll())
    {
        for (const auto &module : m_modules) {
            module->configure(options);
            module->registerRoutes(m_routes);
        }
    }

    // What the server answers, control routes included (the control API has checked the
    // token and the method by then); nothing when no route takes the request.
    std::optional<standin::HttpReply> answer(const standin::HttpRequest &request)
    {
        const bool control = request.path.startsWith(QLatin1String("/__standin/"));
        const standin::RouteTable::Lookup lookup = control
            ? m_routes.takeControl(request.method, request.path)
            : m_routes.take(request.method, request.path);
        if (!lookup.handler)
            return std::nullopt;
        standin::HttpReply reply = lookup.handler(request);
        QOV_FUZZ_CHECK(reply.status >= 200 && reply.status < 600);
        return reply;
    }

    standin::RouteTable &routes() { return m_routes; }

    // What the server tells the modules once its listeners are up (httpsPort 0: no TLS).
    void listening(quint16 httpPort, quint16 httpsPort)
    {
        for (const auto &module : m_modules)
            module->listening(httpPort, httpsPort);
    }

private:
    std::vector<std::unique_ptr<standin::RouteModule>> m_modules;
    standin::RouteTable m_routes;
};

// "{token}": the token of an account signed in once for the run. For the entries that
// compile modules/ApiAccounts.
inline const Placeholders &signedInPlaceholders()
{
    static const Placeholders values = {{"{token}",
        standin::ApiAccounts::shared()
            .signIn(7, QDateTime::currentDateTimeUtc().addYears(10))
            .token}};
    return values;
}

struct StandinExchange
{
    standin::HttpRequest request;
    standin::HttpReply reply;
};

// The input as a request, answered by fresh modules; nothing when the parser refuses it or
// no route takes it.
inline std::optional<StandinExchange> standinExchange(const QByteArray &input,
    const Placeholders &placeholders = {}, const standin::StandinOptions &options = {})
{
    std::optional<standin::HttpRequest> request = standinRequest(input, placeholders);
    if (!request)
        return std::nullopt;
    StandinRoutes routes(options);
    std::optional<standin::HttpReply> reply = routes.answer(*request);
    if (!reply)
        return std::nullopt;
    return StandinExchange {std::move(*request), std::move(*reply)};
}

} // namespace qovfuzz
