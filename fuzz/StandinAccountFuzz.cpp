// A request to the stand-in's sign-in routes (/api/vx/auth/code/v2, /api/vx/auth/phone,
// /api/vx/auth/email/login, the /login/... pages, /api/vx/auth/web/token,
// /api/vx/user/web/page, /web/account_home and /__standin/account/...): their queries and
// bodies. Each input first gets a code sent to kPhone, a grant from the Google page and a
// ticket of the account page, so that mutations reach past the one-time values. In the input
// (head and body): "{token}" a signed-in account's token, "{code}" the code, "{grant}" the
// grant and "{verifier}" its verifier, "{ticket}" the ticket, "{ts}" and "{nonce}" a fresh
// time and nonce; "{sign}" in the query becomes the query's true signature.
#include <QCryptographicHash>
#include <QJsonArray>
#include <QRandomGenerator>
#include <QUrl>
#include <QUrlQuery>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include "Base/Core/Network/ServerEndpoints.h"
#include "Feature/Login/Fetchers/LoginCapchaCodeCrypto.h"
#include "support/FuzzSupport.h"
#include "support/StandinApiChecks.h"
#include "support/StandinRoutes.h"

namespace {

const QString kPhone = QStringLiteral("86-13800138000");
const QByteArray kVerifier = "fuzz-verifier-0123456789-abcdefghijklmnopqrstuvwxyz";
const QString kRedirect = QStringLiteral("http://127.0.0.1:5000/callback");

// The module writes every code it sends to stdout, where the replay driver's summary goes.
class QuietStdout
{
public:
    QuietStdout()
    {
        std::fflush(stdout);
        m_saved = dup(STDOUT_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        close(null);
    }
    ~QuietStdout()
    {
        std::fflush(stdout);
        dup2(m_saved, STDOUT_FILENO);
        close(m_saved);
    }
    QuietStdout(const QuietStdout &) = delete;
    QuietStdout &operator=(const QuietStdout &) = delete;

private:
    int m_saved = -1;
};

QByteArray freshNonce()
{
    quint32 words[4];
    QRandomGenerator::global()->fillRange(words);
    return QByteArray(reinterpret_cast<const char *>(words), sizeof words).toHex();
}

QByteArray headerValue(const standin::HttpReply &reply, const QByteArray &name)
{
    for (const standin::HttpHeader &header : reply.headers) {
        if (header.first == name)
            return header.second;
    }
    return {};
}

// The signature the module expects of the query's items but "sign", as it reads them.
QByteArray signatureOf(const QString &query)
{
    QList<QPair<QString, QString>> items = QUrlQuery(query).queryItems(QUrl::FullyDecoded);
    items.removeIf([](const auto &item) { return item.first == QLatin1String("sign"); });
    std::sort(items.begin(), items.end());
    QStringList pairs;
    for (const auto &item : items)
        pairs.append(item.first + QLatin1Char('=') + item.second);
    return LoginCapchaCodeCrypto::sign(
        ServerEndpoints::smsSignKey(), pairs.join(QLatin1Char('&')).toUtf8());
}

standin::HttpRequest request(const QByteArray &method, const QString &path, const QString &query,
    const QByteArray &token = {})
{
    standin::HttpRequest made;
    made.method = method;
    made.path = path;
    made.query = query;
    made.target = (query.isEmpty() ? path : path + QLatin1Char('?') + query).toLatin1();
    made.version = "HTTP/1.1";
    made.headers = {{"Host", "127.0.0.1:8080"}};
    if (!token.isEmpty())
        made.headers.append({"token", token});
    made.peer = QHostAddress::LocalHost;
    made.localPort = 8080;
    return made;
}

// The one-time values of this input's modules.
qovfuzz::Placeholders prepare(qovfuzz::StandinRoutes &routes, const QByteArray &token)
{
    qovfuzz::Placeholders values = qovfuzz::signedInPlaceholders();
    const QByteArray ts = QByteArray::number(QDateTime::currentSecsSinceEpoch());
    values.append({"{ts}", ts});
    values.append({"{nonce}", freshNonce()});
    values.append({"{verifier}", kVerifier});

    QString query = QStringLiteral("phone=%1&ts=%2&nonce=%3")
                        .arg(kPhone, QString::fromLatin1(ts), QString::fromLatin1(freshNonce()));
    query += QStringLiteral("&sign=") + QString::fromLatin1(signatureOf(query));
    routes.answer(request("GET", QStringLiteral("/api/vx/auth/code/v2"), query));
    const standin::HttpReply sent
        = *routes.answer(request("GET", QStringLiteral("/__standin/account/mailbox"), {}));
    const QJsonArray mailbox
        = qovfuzz::replyObject(sent).value(QStringLiteral("mailbox")).toArray();
    QOV_FUZZ_CHECK(mailbox.size() == 1);
    values.append({"{code}", mailbox.at(0)[QStringLiteral("code")].toString().toLatin1()});

    const QByteArray challenge
        = QCryptographicHash::hash(kVerifier, QCryptographicHash::Sha256)
              .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    QUrlQuery page;
    page.addQueryItem(QStringLiteral("state"), QStringLiteral("fuzz"));
    page.addQueryItem(QStringLiteral("code_challenge"), QString::fromLatin1(challenge));
    page.addQueryItem(QStringLiteral("code_challenge_method"), QStringLiteral("S256"));
    page.addQueryItem(QStringLiteral("redirect_uri"), kRedirect);
    const standin::HttpReply granted
        = *routes.answer(request("GET", QStringLiteral("/login/google"), page.query()));
    QOV_FUZZ_CHECK(granted.status == 302);
    const QUrl location(QString::fromUtf8(headerValue(granted, "Location")));
    values.append(
        {"{grant}", QUrlQuery(location).queryItemValue(QStringLiteral("code")).toLatin1()});

    const QJsonObject ticket
        = qovfuzz::envelopeData(qovfuzz::checkEnvelope(*routes.answer(request("GET",
            QStringLiteral("/api/vx/user/web/page"), QStringLiteral("mode=account_home"), token))));
    values.append({"{ticket}", ticket.value(QStringLiteral("ticket")).toString().toLatin1()});
    return values;
}

bool isRedirectLocation(const QByteArray &location)
{
    return location.startsWith("http://127.0.0.1:") || location.startsWith("qovstudio://");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QuietStdout quiet;
    const QByteArray token = qovfuzz::signedInPlaceholders().first().second;
    qovfuzz::StandinRoutes routes;
    const qovfuzz::Placeholders values = prepare(routes, token);

    auto [head, body] = qovfuzz::splitRequest(qovfuzz::bytes(data, size));
    for (const auto &[placeholder, value] : values)
        body.replace(placeholder, value);
    std::optional<standin::HttpRequest> request
        = qovfuzz::standinRequest(head + "\n\n" + body, values);
    if (!request)
        return 0;
    if (request->query.contains(QLatin1String("{sign}")))
        request->query.replace(
            QLatin1String("{sign}"), QString::fromLatin1(signatureOf(request->query)));

    const std::optional<standin::HttpReply> reply = routes.answer(*request);
    if (!reply)
        return 0;
    if (request->path.startsWith(QLatin1String("/__standin/"))) {
        qovfuzz::checkControlReply(*reply);
    } else if (request->path.startsWith(QLatin1String("/login/"))) {
        QOV_FUZZ_CHECK(reply->status == 302 || reply->status == 400);
        const QByteArray location = headerValue(*reply, "Location");
        if (reply->status == 302)
            QOV_FUZZ_CHECK(isRedirectLocation(location) && location.contains("?code="));
    } else if (request->path == QLatin1String("/web/account_home")) {
        QOV_FUZZ_CHECK(reply->status == 200 || reply->status == 403);
    } else {
        const QJsonObject data = qovfuzz::envelopeData(qovfuzz::checkEnvelope(*reply));
        // A sign-in answers with a token that the other routes know.
        const QJsonObject auth = data.value(QStringLiteral("auth")).toObject();
        if (!auth.isEmpty()) {
            QOV_FUZZ_CHECK(data.value(QStringLiteral("is_newbie")).isBool());
            QOV_FUZZ_CHECK(qovfuzz::isServerTime(auth.value(QStringLiteral("expiration"))));
            QOV_FUZZ_CHECK(standin::ApiAccounts::shared().findSignedIn(
                auth.value(QStringLiteral("token")).toString().toLatin1(),
                QDateTime::currentDateTimeUtc()));
        }
    }
    return 0;
}
