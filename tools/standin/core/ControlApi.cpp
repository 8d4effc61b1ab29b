#include "core/ControlApi.h"

#include "core/HttpRequestParser.h"
#include "core/RequestRecorder.h"
#include "core/RouteTable.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSet>

#include <openssl/crypto.h>

#include <array>
#include <limits>

namespace standin {

namespace {

// The closing slash is part of the match: "/__standin" alone is not a control path, and handle()
// returns false for it.
const QString kPrefix = QStringLiteral("/__standin/");
// Ten minutes, 600000 ms. It caps both delayMs and dripIntervalMs, so their casts to int cannot
// overflow.
constexpr int kMaxDelayMs = 10 * 60 * 1000;

HttpReply errorReply(int status, const QString &message)
{
    return HttpReply::json(status, QJsonDocument(QJsonObject {{QStringLiteral("error"), message}}));
}

// A value written into our reply head must not smuggle in line breaks or controls.
bool isSafeHeaderValue(const QString &value)
{
    for (QChar c : value) {
        // Tab is the one character below 0x20 let through. Above 0xff a character has no Latin-1
        // byte, so the toLatin1() in readHeaders() would lose it: "é" (0xe9) passes, "€" (0x20ac)
        // does not.
        if (c.unicode() > 0xff || (c.unicode() < 0x20 && c != QLatin1Char('\t'))
            || c.unicode() == 0x7f)
            return false;
    }
    return true;
}

// Reads a whole non-negative number no larger than max.
bool readCount(
    const QJsonObject &object, const QString &key, qint64 max, qint64 *value, QString *error)
{
    // A missing key is no error and leaves *value alone, so whatever the caller put there
    // beforehand is the default.
    if (!object.contains(key))
        return true;
    const QJsonValue v = object.value(key);
    // A value that is no number becomes -1 and fails. The range tests stand before the cast
    // because casting a double outside qint64's range is undefined. The cast then finds fractions:
    // 2.5 becomes 2, which differs, so it is refused.
    const double d = v.toDouble(-1);
    if (!v.isDouble() || d < 0 || d > static_cast<double>(max)
        || d != static_cast<double>(static_cast<qint64>(d))) {
        *error = QStringLiteral("\"%1\" must be a whole number from 0 to %2").arg(key).arg(max);
        return false;
    }
    *value = static_cast<qint64>(d);
    return true;
}

// Takes {"X-A": "1"} or [["X-A", "1"], ["X-A", "2"]]. The list form keeps the given order and can
// repeat a name, which an object cannot. On failure the headers read before the bad one stay in
// *headers, so the caller has to discard the list.
bool readHeaders(const QJsonValue &value, HttpHeaderList *headers, QString *error)
{
    const auto addHeader = [&](const QString &name, const QJsonValue &v) {
        if (!v.isString()) {
            *error = QStringLiteral("header \"%1\" needs a string value").arg(name);
            return false;
        }
        const QByteArray latinName = name.toLatin1();
        // The Latin-1 and UTF-8 forms agree for ASCII names alone: "é" is one byte in the first
        // and two in the second, so such a name is refused instead of being altered.
        if (!HttpRequestParser::isToken(latinName) || latinName != name.toUtf8()) {
            *error = QStringLiteral("malformed header name \"%1\"").arg(name);
            return false;
        }
        if (!isSafeHeaderValue(v.toString())) {
            *error = QStringLiteral("header \"%1\" has characters a header cannot carry").arg(name);
            return false;
        }
        headers->append(HttpHeader(latinName, v.toString().toLatin1()));
        return true;
    };
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (!addHeader(it.key(), it.value()))
                return false;
        }
        return true;
    }
    if (value.isArray()) {
        for (const QJsonValue &pair : value.toArray()) {
            const QJsonArray items = pair.toArray();
            if (!pair.isArray() || items.size() != 2 || !items.at(0).isString()) {
                *error = QStringLiteral("\"headers\" as a list holds [name, value] pairs");
                return false;
            }
            if (!addHeader(items.at(0).toString(), items.at(1)))
                return false;
        }
        return true;
    }
    *error = QStringLiteral("\"headers\" must be an object or a list of [name, value] pairs");
    return false;
}

} // namespace

ControlApi::ControlApi(RouteTable &routes, RequestRecorder &recorder)
    : m_routes(routes)
    , m_recorder(recorder)
{ }

void ControlApi::generateToken()
{
    // Eight words of four bytes give 32 random bytes, so the token is 64 hex characters. Another
    // call replaces it, and the earlier token stops working.
    std::array<quint32, 8> words {};
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    m_token = QByteArray(reinterpret_cast<const char *>(words.data()),
        static_cast<qsizetype>(words.size() * sizeof(quint32)))
                  .toHex();
}

bool ControlApi::isAuthorized(const HttpRequest &request) const
{
    // The header must occur exactly once; a repeated one is refused even if both values are right.
    // The sizes must match before the comparison, which reads m_token.size() bytes from both
    // sides.
    const QList<QByteArray> values = request.headerValues(TokenHeader);
    if (m_token.isEmpty() || values.size() != 1 || values.first().size() != m_token.size())
        return false;
    // Constant time, so the answer's timing does not give the token away byte by byte.
    return CRYPTO_memcmp(
               values.first().constData(), m_token.constData(), static_cast<size_t>(m_token.size()))
        == 0;
}

// False means the path is not a control path: *reply is untouched and the request is still to be
// answered elsewhere. True means *reply is filled, also when it is a refusal.
bool ControlApi::handle(const HttpRequest &request, HttpReply *reply)
{
    if (!request.path.startsWith(kPrefix))
        return false;
    const QString name = request.path.mid(kPrefix.size());
    // The three built-in names are settled before the route table is asked, so a module's control
    // route of the same path would not be reached.
    const bool moduleRoute = name != QLatin1String("routes") && name != QLatin1String("requests")
        && name != QLatin1String("health");
    // Other paths under the prefix without a module control route stay ordinary routes.
    if (moduleRoute && !m_routes.hasControlRoute(request.path))
        return false;

    // The listeners are loopback-only; this guards against ever being exposed by mistake.
    if (!request.peer.isLoopback()) {
        *reply = errorReply(403, QStringLiteral("the control API answers loopback clients only"));
        return true;
    }
    if (!isAuthorized(request)) {
        *reply = errorReply(403,
            QStringLiteral("the control API needs this run's token (see the ready line) in %1")
                .arg(QLatin1String(TokenHeader)));
        return true;
    }

    const QByteArray &method = request.method;
    if (moduleRoute) {
        // The path is known to have a control route by now, so a lookup without a handler is
        // answered as a wrong method, with the methods that would work in Allow.
        const RouteTable::Lookup lookup = m_routes.takeControl(method, request.path);
        if (lookup.handler) {
            *reply = lookup.handler(request);
        } else {
            *reply = errorReply(405, QStringLiteral("method not allowed here"));
            reply->headers.append(HttpHeader("Allow", lookup.allowedMethods.join(", ")));
        }
        return true;
    }
    if (name == QLatin1String("routes") && method == "POST") {
        *reply = addRoute(request);
    } else if (name == QLatin1String("routes") && method == "DELETE") {
        // Clears the Test layer, the one addRoute() fills; other layers are not named here.
        m_routes.clear(RouteTable::Layer::Test);
        *reply
            = HttpReply::json(200, QJsonDocument(QJsonObject {{QStringLiteral("cleared"), true}}));
    } else if (name == QLatin1String("requests") && (method == "GET" || method == "HEAD")) {
        *reply = HttpReply::json(
            200, QJsonDocument(QJsonObject {{QStringLiteral("requests"), m_recorder.toJson()}}));
    } else if (name == QLatin1String("requests") && method == "DELETE") {
        m_recorder.clear();
        *reply
            = HttpReply::json(200, QJsonDocument(QJsonObject {{QStringLiteral("cleared"), true}}));
    } else if (name == QLatin1String("health") && (method == "GET" || method == "HEAD")) {
        *reply
            = HttpReply::json(200, QJsonDocument(QJsonObject {{QStringLiteral("status"), "ok"}}));
    } else {
        *reply = errorReply(405, QStringLiteral("method not allowed here"));
        // Only the three built-in names get this far, so the last choice stands for "health".
        const QByteArray allow = name == QLatin1String("routes") ? "POST, DELETE"
            : name == QLatin1String("requests")                  ? "GET, HEAD, DELETE"
                                                                 : "GET, HEAD";
        reply->headers.append(HttpHeader("Allow", allow));
    }
    return true;
}

HttpReply ControlApi::addRoute(const HttpRequest &request)
{
    QByteArray method;
    QString pattern;
    HttpReply routeReply;
    int uses = 0;
    QString error;
    if (!parseRoute(request.body, &method, &pattern, &routeReply, &uses, &error))
        return errorReply(400, error);
    // The handler holds its own copy of the parsed reply, so it outlives this call and gives the
    // same answer at each use.
    const quint64 id = m_routes.add(
        RouteTable::Layer::Test, method, pattern,
        [routeReply](const HttpRequest &) { return routeReply; }, uses);
    return HttpReply::json(
        201, QJsonDocument(QJsonObject {{QStringLiteral("id"), static_cast<qint64>(id)}}));
}

// *method and *pattern may already be written when a later check fails, while *reply and *uses are
// set at the very end. Use the outputs only after true.
bool ControlApi::parseRoute(const QByteArray &json, QByteArray *method, QString *pattern,
    HttpReply *reply, int *uses, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        *error = QStringLiteral("the route must be a JSON object");
        return false;
    }
    const QJsonObject object = document.object();

    static const QSet<QString> known
        = {QStringLiteral("method"), QStringLiteral("path"), QStringLiteral("status"),
            QStringLiteral("headers"), QStringLiteral("body"), QStringLiteral("bodyBase64"),
            QStringLiteral("delayMs"), QStringLiteral("abort"), QStringLiteral("truncateAt"),
            QStringLiteral("dripBytes"), QStringLiteral("dripIntervalMs"), QStringLiteral("times")};
    // Refusing unknown keys makes a slip such as "delayMS" an error instead of a route that
    // quietly lacks its delay.
    for (const QString &key : object.keys()) {
        if (!known.contains(key)) {
            *error = QStringLiteral("unknown key \"%1\"").arg(key);
            return false;
        }
    }

    // A missing method means "*", but an explicit null is not undefined and fails the string test
    // below.
    const QJsonValue methodValue = object.value(QStringLiteral("method"));
    *method = methodValue.isUndefined() ? QByteArray("*") : methodValue.toString().toLatin1();
    if (!methodValue.isUndefined()
        && (!methodValue.isString() || (*method != "*" && !HttpRequestParser::isToken(*method)))) {
        *error = QStringLiteral("\"method\" must be a method name or \"*\"");
        return false;
    }

    *pattern = object.value(QStringLiteral("path")).toString();
    if (!RouteTable::isValidPattern(*pattern)) {
        *error = QStringLiteral("\"path\" must start with \"/\" and may end in one \"*\"");
        return false;
    }

    HttpReply r;
    // The default status. readCount() checks just the upper bound, so 150 passes it and is caught
    // by the test after it.
    qint64 number = 200;
    if (!readCount(object, QStringLiteral("status"), 599, &number, error))
        return false;
    if (number < 200) {
        *error = QStringLiteral("\"status\" must be from 200 to 599");
        return false;
    }
    r.status = static_cast<int>(number);

    if (object.contains(QStringLiteral("headers"))
        && !readHeaders(object.value(QStringLiteral("headers")), &r.headers, error))
        return false;

    const bool hasText = object.contains(QStringLiteral("body"));
    const bool hasBase64 = object.contains(QStringLiteral("bodyBase64"));
    if (hasText && hasBase64) {
        *error = QStringLiteral("give \"body\" or \"bodyBase64\", not both");
        return false;
    }
    if (hasText) {
        const QJsonValue v = object.value(QStringLiteral("body"));
        if (!v.isString()) {
            *error = QStringLiteral("\"body\" must be a string");
            return false;
        }
        r.body = v.toString().toUtf8();
    } else if (hasBase64) {
        const QJsonValue v = object.value(QStringLiteral("bodyBase64"));
        const auto decoded = QByteArray::fromBase64Encoding(
            v.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        // A value that is no string turns into empty text, which decodes without error, so the
        // type needs its own test.
        if (!v.isString() || !decoded) {
            *error = QStringLiteral("\"bodyBase64\" must be base64 text");
            return false;
        }
        r.body = decoded.decoded;
    }

    // Reset before each optional count, since readCount() keeps the old number for a missing key:
    // without this a plain route with status 200 would get a delay of 200 ms.
    number = 0;
    if (!readCount(object, QStringLiteral("delayMs"), kMaxDelayMs, &number, error))
        return false;
    r.delayMs = static_cast<int>(number);

    const QJsonValue abortValue = object.value(QStringLiteral("abort"));
    if (!abortValue.isUndefined() && !abortValue.isBool()) {
        *error = QStringLiteral("\"abort\" must be true or false");
        return false;
    }
    r.abort = abortValue.toBool(false);

    // Comes after the body is read because the limit is its size in bytes: a body of 10 bytes
    // allows 0 to 9, and an empty body allows no cut at all.
    if (object.contains(QStringLiteral("truncateAt"))) {
        number = 0;
        if (!readCount(object, QStringLiteral("truncateAt"), std::numeric_limits<int>::max(),
                &number, error))
            return false;
        // Cutting at or past the end would send a complete reply that claims to be cut.
        if (number >= r.body.size()) {
            *error = QStringLiteral("\"truncateAt\" must be less than the body size (%1)")
                         .arg(r.body.size());
            return false;
        }
        r.truncateAt = number;
    }

    number = 0;
    if (!readCount(
            object, QStringLiteral("dripBytes"), std::numeric_limits<int>::max(), &number, error))
        return false;
    r.dripBytes = static_cast<int>(number);
    number = 0;
    if (!readCount(object, QStringLiteral("dripIntervalMs"), kMaxDelayMs, &number, error))
        return false;
    r.dripIntervalMs = static_cast<int>(number);
    // An interval of 0 is accepted without dripBytes, and dripBytes is accepted without an
    // interval.
    if (r.dripIntervalMs > 0 && r.dripBytes == 0) {
        *error = QStringLiteral("\"dripIntervalMs\" needs \"dripBytes\"");
        return false;
    }

    number = 0;
    if (!readCount(
            object, QStringLiteral("times"), std::numeric_limits<int>::max(), &number, error))
        return false;
    *uses = static_cast<int>(number);

    *reply = r;
    return true;
}

} // namespace standin
