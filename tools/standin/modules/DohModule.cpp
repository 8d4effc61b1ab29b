// DNS-over-HTTPS in the JSON form on "/resolve" and "/dns-query":
// GET ?name=<host>&type=1 answers the certificate's --tls-name host names, and names added
// through the control route, with one A record 127.0.0.1, TTL 300; any other name gets
// Status 3 (no such name) without "Answer". Odd answers are test routes' business.
// Control (the run's token): POST /__standin/doh/names {"names": [...]} adds names,
// DELETE forgets the added ones, GET lists every answered name.
#include "core/ModuleRegistry.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <optional>

namespace {

constexpr int kTtlSecs = 300;
constexpr int kMaxNameBytes = 253;
constexpr int kMaxAddedNames = 1000;
const char *const kAddress = "127.0.0.1";

// Lower case, one trailing dot dropped: DNS names compare without either.
QString canonicalName(const QString &name)
{
    QString canonical = name.toLower();
    if (canonical.endsWith(QLatin1Char('.')))
        canonical.chop(1);
    return canonical;
}

bool isPlausibleName(const QString &name)
{
    if (name.isEmpty() || name.toUtf8().size() > kMaxNameBytes)
        return false;
    for (const QChar c : name) {
        if (!(c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('.')
                || c == QLatin1Char('_')))
            return false;
    }
    return true;
}

// The first value of key in a raw query, percent-decoded.
std::optional<QString> queryValue(const QString &query, const QString &key)
{
    const QStringList items = query.split(QLatin1Char('&'));
    for (const QString &item : items) {
        const qsizetype equals = item.indexOf(QLatin1Char('='));
        const QString itemKey = equals < 0 ? item : item.left(equals);
        if (itemKey != key)
            continue;
        const QString raw = equals < 0 ? QString() : item.mid(equals + 1);
        return QString::fromUtf8(QByteArray::fromPercentEncoding(raw.toUtf8()));
    }
    return std::nullopt;
}

standin::HttpReply errorReply(int status, const QString &message)
{
    return standin::HttpReply::json(
        status, QJsonDocument(QJsonObject {{QStringLiteral("error"), message}}));
}

class DohModule : public standin::RouteModule
{
public:
    void configure(const standin::StandinOptions &options) override
    {
        for (const QString &name : options.tlsNames) {
            // Addresses on the certificate are no names to resolve.
            if (QHostAddress(name).isNull())
                m_certificateNames.insert(canonicalName(name));
        }
    }

    void registerRoutes(standin::RouteTable &routes) override
    {
        const auto answer
            = [this](const standin::HttpRequest &request) { return resolve(request); };
        routes.addBuiltIn("GET", QStringLiteral("/resolve"), answer);
        routes.addBuiltIn("GET", QStringLiteral("/dns-query"), answer);
        const auto control = [this](const standin::HttpRequest &request) { return names(request); };
        for (const QByteArray method : {"GET", "POST", "DELETE"})
            routes.addControl(method, QStringLiteral("/__standin/doh/names"), control);
    }

private:
    standin::HttpReply resolve(const standin::HttpRequest &request) const
    {
        const QString name = queryValue(request.query, QStringLiteral("name")).value_or(QString());
        if (!isPlausibleName(name))
            return errorReply(400, QStringLiteral("\"name\" must be a host name"));
        const std::optional<QString> type = queryValue(request.query, QStringLiteral("type"));
        const bool askingA = !type || *type == QLatin1String("1")
            || type->compare(QLatin1String("A"), Qt::CaseInsensitive) == 0;

        const QString canonical = canonicalName(name);
        const QString owner = canonical + QLatin1Char('.');
        const bool known
            = m_certificateNames.contains(canonical) || m_addedNames.contains(canonical);
        QJsonObject reply {
            {QStringLiteral("Status"), known ? 0 : 3},
            {QStringLiteral("TC"), false},
            {QStringLiteral("RD"), true},
            {QStringLiteral("RA"), true},
            {QStringLiteral("AD"), false},
            {QStringLiteral("CD"), false},
            {QStringLiteral("Question"),
                QJsonArray {
                    QJsonObject {{QStringLiteral("name"), owner}, {QStringLiteral("type"), 1}}}},
        };
        if (known && askingA) {
            reply.insert(QStringLiteral("Answer"),
                QJsonArray {QJsonObject {
                    {QStringLiteral("name"), owner},
                    {QStringLiteral("type"), 1},
                    {QStringLiteral("TTL"), kTtlSecs},
                    {QStringLiteral("data"), QLatin1String(kAddress)},
                }});
        }
        standin::HttpReply httpReply = standin::HttpReply::json(200, QJsonDocument(reply));
        httpReply.headers = {standin::HttpHeader("Content-Type", "application/dns-json")};
        return httpReply;
    }

    // The control API has checked the token and the method.
    standin::HttpReply names(const standin::HttpRequest &request)
    {
        if (request.method == "POST") {
            QJsonParseError parseError;
            const QJsonDocument document = QJsonDocument::fromJson(request.body, &parseError);
            const QJsonValue given = document.object().value(QStringLiteral("names"));
            if (parseError.error != QJsonParseError::NoError || !given.isArray())
                return errorReply(400, QStringLiteral("expected {\"names\": [\"host\", ...]}"));
            QSet<QString> added;
            for (const QJsonValue &value : given.toArray()) {
                if (!value.isString() || !isPlausibleName(value.toString()))
                    return errorReply(400, QStringLiteral("every name must be a host name"));
                added.insert(canonicalName(value.toString()));
            }
            if (m_addedNames.size() + added.size() > kMaxAddedNames)
                return errorReply(400, QStringLiteral("too many names"));
            m_addedNames.unite(added);
        } else if (request.method == "DELETE") {
            m_addedNames.clear();
        }
        QStringList all = QStringList(m_certificateNames.cbegin(), m_certificateNames.cend())
            + QStringList(m_addedNames.cbegin(), m_addedNames.cend());
        all.removeDuplicates();
        all.sort();
        return standin::HttpReply::json(200,
            QJsonDocument(
                QJsonObject {{QStringLiteral("names"), QJsonArray::fromStringList(all)}}));
    }

    QSet<QString> m_certificateNames;
    QSet<QString> m_addedNames;
};

} // namespace

STANDIN_REGISTER_MODULE(DohModule)
