// The product API's singer routes, from the made-up lists in data/singer/singers.json. Every
// API route needs the "token" header of a signed-in account (else code 430).
//   GET  /api/vx/singer/list/v2     {"labels", "official": {"singers": [...]}}: three official
//                                   singers (101 new, 103 without routers)
//   GET  /api/vx/train/singer/list  {"own_singer_list": 5001, 5002 (no thumbnail),
//                                   "team_singer_list": 6001}
//   GET  /api/vx/voice/seed/v3      {"router_list": routers 7 and 3, "seed_list": six seeds
//                                   (1003 not mixable, 1002 forbids English, 1001 listed twice)}
//   GET  /api/vx/singer/file        {"file_url": the caller's last POSTed text, "" at first}
//   POST /api/vx/singer/file        body {"file_url": text}: kept for the caller's uid, data {};
//                                   any other body: code 400, nothing kept
//   GET  /api/vx/train/web/page     ?mode=train_manage&singer_id=<n> or ?mode=train_home:
//                                   {"link": "<this server>/web/<mode>?<the query as sent>",
//                                   "ticket": 32 hex digits}; another mode, or train_manage
//                                   without a whole singer_id: code 400
//   GET  /web/train_home, /web/train_manage  the pages: ?pc_token=<ticket> of that page opens
//                                   it once within 5 minutes (200), anything else is 403
//   GET  /singer/thumbnail/<name>   the pictures the lists name (no login, like a CDN); 404
//                                   for any other name
// Labels and styles come in the request's "lan" language (modules/ServerTexts.h).
// Thumbnails, routes ("router") and links name the Host header's host on the port and scheme
// the request came in on, so they load wherever the client reached us.
// Tickets are never logged.
// Control routes (the run's token in X-Standin-Token), for the test cases the lists lack:
//   POST /__standin/singer/file       {"uid": n, "file_url": text} sets uid's library address:
//                                     200 {"file_url": text}
//   POST /__standin/singer/labels     {"labels": [text, ...]} (at most 1000 texts of at most 64
//                                     characters; repeats kept): the official list's "labels"
//                                     from then on: 200 {"labels": [...]}
//   POST /__standin/singer/thumbnail  {"name": "official_102.png", "delayMs": 0 to 60000}: that
//                                     picture answers after the delay (0: at once again); the
//                                     name must be one of the pictures: 200 {"name", "delayMs"}
//   POST /__standin/singer/page       {"code": n}: train/web/page answers the envelope's code n
//                                     (no link) for every valid query; 200 serves links again:
//                                     200 {"code": n}
#include "core/ModuleRegistry.h"
#include "modules/ApiAccounts.h"
#include "modules/ApiEnvelope.h"
#include "modules/ServerTexts.h"
#include "modules/SingerLists.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QUrl>
#include <QUrlQuery>

#include <optional>

namespace {

const QString kDataPath = QStringLiteral(":/standin/singer/singers.json");
const QString kThumbnailRoute = QStringLiteral("/singer/thumbnail/");
const QString kThumbnailResources = QStringLiteral(":/standin/singer/thumbnail/");
// Addresses past this are refused rather than stored.
constexpr int kMaxUrlLength = 4096;
constexpr int kMaxLabelCount = 1000;
constexpr int kMaxLabelLength = 64;
constexpr int kMaxThumbnailDelayMs = 60000;
constexpr qint64 kTicketLifeSecs = 5 * 60;
// Bounds the tickets a client can make the stand-in keep.
constexpr int kMaxTickets = 10000;

// Where the client reached us. The Host header is the client's text: only a plain
// host[:port] is taken, anything else falls back to the loopback address.
QString baseUrl(const standin::HttpRequest &request)
{
    const QString scheme = request.tls ? QStringLiteral("https") : QStringLiteral("http");
    const QByteArray hostHeader = request.header("Host");
    QString host = QStringLiteral("127.0.0.1");
    bool plain = !hostHeader.isEmpty() && hostHeader.size() <= 255;
    for (const char c : hostHeader) {
        plain = plain
            && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                || c == '.' || c == '-' || c == ':' || c == '[' || c == ']');
    }
    if (plain) {
        QUrl url;
        url.setScheme(scheme);
        url.setAuthority(QString::fromLatin1(hostHeader), QUrl::StrictMode);
        if (url.isValid() && !url.host().isEmpty() && url.userInfo().isEmpty())
            host = url.host(QUrl::FullyEncoded);
    }
    if (host.contains(QLatin1Char(':')) && !host.startsWith(QLatin1Char('[')))
        host = QLatin1Char('[') + host + QLatin1Char(']');
    return QStringLiteral("%1://%2:%3").arg(scheme, host).arg(request.localPort);
}

// 128 random bits as hex.
QByteArray newTicket()
{
    QByteArray bytes(16, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(bytes.data()), 4);
    return bytes.toHex();
}

bool isWholeNumber(const QString &text)
{
    bool ok = false;
    text.toLongLong(&ok);
    return ok;
}

// A JSON number that is a whole number from low to high.
bool isWholeIn(const QJsonValue &value, double low, double high)
{
    return value.isDouble() && value.toDouble() >= low && value.toDouble() <= high
        && value.toDouble() == static_cast<double>(value.toInteger());
}

// Our own pictures only, never a path into the resources.
bool isThumbnailName(const QString &name)
{
    return !name.contains(QLatin1Char('/')) && name.endsWith(QStringLiteral(".png"))
        && QFile::exists(kThumbnailResources + name);
}

class SingerModule : public standin::RouteModule
{
public:
    SingerModule()
    {
        QFile file(kDataPath);
        if (file.open(QIODevice::ReadOnly))
            m_lists = standin::SingerLists::read(file.readAll());
    }

    void registerRoutes(standin::RouteTable &routes) override
    {
        for (const QString &name : {QStringLiteral("singer/list/v2"),
                 QStringLiteral("train/singer/list"), QStringLiteral("voice/seed/v3")}) {
            routes.addBuiltIn("GET", QStringLiteral("/api/vx/") + name,
                [this, name](const standin::HttpRequest &request) {
                    if (!signedIn(request))
                        return standin::ApiEnvelope::loginExpired(request);
                    QJsonObject data = m_lists.value(name).toObject();
                    if (name == QStringLiteral("singer/list/v2") && m_labels)
                        data.insert(QStringLiteral("labels"), *m_labels);
                    const QJsonObject inLanguage
                        = standin::ServerTexts::translated(data, request).toObject();
                    return standin::ApiEnvelope::ok(
                        standin::SingerLists::withBase(inLanguage, baseUrl(request)));
                });
        }
        routes.addBuiltIn("GET", QStringLiteral("/api/vx/singer/file"),
            [this](const standin::HttpRequest &request) {
                const auto account = signedIn(request);
                if (!account)
                    return standin::ApiEnvelope::loginExpired(request);
                return standin::ApiEnvelope::ok(
                    QJsonObject {{QStringLiteral("file_url"), m_fileUrls.value(account->uid)}});
            });
        routes.addBuiltIn("POST", QStringLiteral("/api/vx/singer/file"),
            [this](const standin::HttpRequest &request) {
                const auto account = signedIn(request);
                if (!account)
                    return standin::ApiEnvelope::loginExpired(request);
                standin::HttpReply error;
                const std::optional<QJsonObject> body = standin::ApiEnvelope::body(request, &error);
                if (!body)
                    return error;
                const QJsonValue url = body->value(QStringLiteral("file_url"));
                if (!url.isString() || url.toString().size() > kMaxUrlLength)
                    return standin::ApiEnvelope::error(400,
                        QStringLiteral("the body must be {\"file_url\": text of at most %1}")
                            .arg(kMaxUrlLength));
                m_fileUrls.insert(account->uid, url.toString());
                return standin::ApiEnvelope::ok({});
            });
        routes.addBuiltIn("GET", QStringLiteral("/api/vx/train/web/page"),
            [this](const standin::HttpRequest &request) {
                const auto account = signedIn(request);
                if (!account)
                    return standin::ApiEnvelope::loginExpired(request);
                const QUrlQuery query(request.query);
                const QString mode
                    = query.queryItemValue(QStringLiteral("mode"), QUrl::FullyDecoded);
                if (mode != QStringLiteral("train_manage") && mode != QStringLiteral("train_home"))
                    return standin::ApiEnvelope::error(400, QStringLiteral("unknown mode"));
                if (mode == QStringLiteral("train_manage")
                    && !isWholeNumber(query.queryItemValue(QStringLiteral("singer_id"))))
                    return standin::ApiEnvelope::error(
                        400, QStringLiteral("train_manage needs a whole singer_id"));
                if (m_pageCode != 200)
                    return standin::ApiEnvelope::error(
                        m_pageCode, QStringLiteral("the page is not available"));
                // Re-encoded, so the echo cannot break out of the link's query.
                const QString link
                    = QStringLiteral("%1/web/%2?%3")
                          .arg(baseUrl(request), mode, query.toString(QUrl::FullyEncoded));
                if (m_tickets.size() >= kMaxTickets)
                    m_tickets.clear();
                const QByteArray ticket = newTicket();
                m_tickets.insert(ticket,
                    PageTicket {account->uid, mode,
                        QDateTime::currentDateTimeUtc().addSecs(kTicketLifeSecs)});
                return standin::ApiEnvelope::ok(QJsonObject {{QStringLiteral("link"), link},
                    {QStringLiteral("ticket"), QString::fromLatin1(ticket)}});
            });
        for (const QString &mode : {QStringLiteral("train_home"), QStringLiteral("train_manage")}) {
            routes.addBuiltIn("GET", QStringLiteral("/web/") + mode,
                [this, mode](const standin::HttpRequest &request) { return page(request, mode); });
        }
        routes.addBuiltIn(
            "GET", kThumbnailRoute + QLatin1Char('*'), [this](const standin::HttpRequest &request) {
                const QString name = request.path.mid(kThumbnailRoute.size());
                QFile file(kThumbnailResources + name);
                if (!isThumbnailName(name) || !file.open(QIODevice::ReadOnly))
                    return standin::HttpReply::text(404, "no such thumbnail\n");
                standin::HttpReply reply;
                reply.headers = {{"Content-Type", "image/png"}};
                reply.body = file.readAll();
                reply.delayMs = m_thumbnailDelays.value(name);
                return reply;
            });
        routes.addControl("POST", QStringLiteral("/__standin/singer/file"),
            [this](const standin::HttpRequest &request) {
                standin::HttpReply error;
                const std::optional<QJsonObject> body = standin::ApiEnvelope::controlBody(
                    request, {QStringLiteral("uid"), QStringLiteral("file_url")}, &error);
                if (!body)
                    return error;
                const QJsonValue uid = body->value(QStringLiteral("uid"));
                const QJsonValue url = body->value(QStringLiteral("file_url"));
                if (!uid.isDouble() || uid.toDouble() < 1 || uid.toDouble() > 2147483647.0
                    || uid.toDouble() != static_cast<double>(uid.toInteger()))
                    return standin::ApiEnvelope::controlError(
                        400, QStringLiteral("\"uid\" must be a whole number from 1"));
                if (!url.isString() || url.toString().size() > kMaxUrlLength)
                    return standin::ApiEnvelope::controlError(
                        400, QStringLiteral("\"file_url\" must be a text"));
                m_fileUrls.insert(uid.toInteger(), url.toString());
                return standin::HttpReply::json(
                    200, QJsonDocument(QJsonObject {{QStringLiteral("file_url"), url.toString()}}));
            });
        routes.addControl("POST", QStringLiteral("/__standin/singer/labels"),
            [this](const standin::HttpRequest &request) {
                standin::HttpReply error;
                const std::optional<QJsonObject> body = standin::ApiEnvelope::controlBody(
                    request, {QStringLiteral("labels")}, &error);
                if (!body)
                    return error;
                const QJsonValue labels = body->value(QStringLiteral("labels"));
                bool valid = labels.isArray() && labels.toArray().size() <= kMaxLabelCount;
                for (const QJsonValue &label : labels.toArray())
                    valid = valid && label.isString() && !label.toString().isEmpty()
                        && label.toString().size() <= kMaxLabelLength;
                if (!valid)
                    return standin::ApiEnvelope::controlError(400,
                        QStringLiteral("\"labels\" must be at most %1 texts of 1 to %2 "
                                       "characters")
                            .arg(kMaxLabelCount)
                            .arg(kMaxLabelLength));
                m_labels = labels.toArray();
                return standin::HttpReply::json(
                    200, QJsonDocument(QJsonObject {{QStringLiteral("labels"), *m_labels}}));
            });
        routes.addControl("POST", QStringLiteral("/__standin/singer/thumbnail"),
            [this](const standin::HttpRequest &request) {
                standin::HttpReply error;
                const std::optional<QJsonObject> body = standin::ApiEnvelope::controlBody(
                    request, {QStringLiteral("name"), QStringLiteral("delayMs")}, &error);
                if (!body)
                    return error;
                const QString name = body->value(QStringLiteral("name")).toString();
                const QJsonValue delay = body->value(QStringLiteral("delayMs"));
                if (!isThumbnailName(name))
                    return standin::ApiEnvelope::controlError(
                        400, QStringLiteral("\"name\" must name one of the pictures"));
                if (!isWholeIn(delay, 0, kMaxThumbnailDelayMs))
                    return standin::ApiEnvelope::controlError(400,
                        QStringLiteral("\"delayMs\" must be a whole number from 0 to %1")
                            .arg(kMaxThumbnailDelayMs));
                m_thumbnailDelays.insert(name, int(delay.toInteger()));
                return standin::HttpReply::json(200,
                    QJsonDocument(QJsonObject {
                        {QStringLiteral("name"), name}, {QStringLiteral("delayMs"), delay}}));
            });
        routes.addControl("POST", QStringLiteral("/__standin/singer/page"),
            [this](const standin::HttpRequest &request) {
                standin::HttpReply error;
                const std::optional<QJsonObject> body
                    = standin::ApiEnvelope::controlBody(request, {QStringLiteral("code")}, &error);
                if (!body)
                    return error;
                const QJsonValue code = body->value(QStringLiteral("code"));
                if (!isWholeIn(code, 100, 999999))
                    return standin::ApiEnvelope::controlError(
                        400, QStringLiteral("\"code\" must be a whole number from 100"));
                m_pageCode = int(code.toInteger());
                return standin::HttpReply::json(
                    200, QJsonDocument(QJsonObject {{QStringLiteral("code"), m_pageCode}}));
            });
    }

private:
    struct PageTicket
    {
        qint64 uid = 0;
        QString mode;
        QDateTime expires;
    };

    // A training page, signed in by its ticket once.
    standin::HttpReply page(const standin::HttpRequest &request, const QString &mode)
    {
        const QByteArray ticket
            = QUrlQuery(request.query)
                  .queryItemValue(QStringLiteral("pc_token"), QUrl::FullyDecoded)
                  .toLatin1();
        const std::optional<PageTicket> found = m_tickets.contains(ticket)
            ? std::optional<PageTicket>(m_tickets.take(ticket))
            : std::nullopt;
        if (!found || found->mode != mode || found->expires < QDateTime::currentDateTimeUtc())
            return standin::HttpReply::text(403, "this page needs a fresh ticket\n");
        return standin::HttpReply::text(
            200, mode.toLatin1() + " of user " + QByteArray::number(found->uid) + "\n");
    }

    static std::optional<standin::ApiAccounts::Account> signedIn(
        const standin::HttpRequest &request)
    {
        return standin::ApiAccounts::shared().findSignedIn(
            request.header("token"), QDateTime::currentDateTimeUtc());
    }

    QJsonObject m_lists; // keyed by the path after "api/vx/"
    QHash<qint64, QString> m_fileUrls; // uid -> the library file's address
    std::optional<QJsonArray> m_labels; // replaces the official list's labels when set
    QHash<QString, int> m_thumbnailDelays; // picture name -> ms before it is answered
    int m_pageCode = 200; // the envelope code of the training-page route
    QHash<QByteArray, PageTicket> m_tickets; // one-time, by ticket
};

} // namespace

STANDIN_REGISTER_MODULE(SingerModule)
