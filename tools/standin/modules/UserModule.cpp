// The product API's user routes: one profile per uid, made on first use.
//   GET  /api/vx/user/info      "token" header of a signed-in account: {"user": profile};
//                               otherwise code 430
//   POST /api/vx/user/info      the same, after laying the body's "nickname", "avatar",
//                               "region" and "email" (texts; no other key) over the profile;
//                               a body that is no such object: code 400, nothing changed
//   (GET /api/vx/user/web/page is the account module's: its link carries a one-time ticket)
//   POST /api/vx/user/feedback  a signed-in account's report {"kind": 0 (crash) or 1 (user),
//                               "desc": text of at most 200 UTF-16 units, "resource": [the URL
//                               of one object the storage holds for the account]}, recorded
//                               with its uid: data {}; any other body (or one over 64 KiB):
//                               code 400, nothing recorded; while a failure is set: its code and
//                               message, nothing recorded
// A profile: {"uid", "nickname" ("user<uid>" at first), "avatar", "region", "email"}.
// Control routes (the run's token in X-Standin-Token):
//   POST /__standin/user/profile  {"uid": n, and any of the four texts} lays them over uid's
//                                 profile: 200 {"user": profile}
//   POST /__standin/user/feedback/fail  {"code": n (not 200), "message": text, "times": n
//                                 (0 or missing: until reset)}: the next feedback requests
//                                 answer that envelope code; {"code": 200} ends it: 200
//                                 with the failure now set ({"code", "message", "times"})
//   GET /__standin/user/feedback  {"feedback": [{"uid": n, "body": {...}}, ...]}, oldest
//                                 first (the newest kMaxFeedback)
//   DELETE /__standin/user/feedback  forgets the recorded bodies and the failure:
//                                 200 {"cleared": true}
#include "core/ModuleRegistry.h"
#include "modules/ApiAccounts.h"
#include "modules/ApiEnvelope.h"
#include "modules/StorageObjects.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace {

const QStringList kProfileKeys = {QStringLiteral("nickname"), QStringLiteral("avatar"),
    QStringLiteral("region"), QStringLiteral("email")};
// Texts past this are refused rather than stored.
constexpr int kMaxTextLength = 4096;
// Recorded feedback bodies kept, the oldest going first, and the largest body taken.
constexpr int kMaxFeedback = 1000;
constexpr qsizetype kMaxFeedbackBytes = 64 * 1024;
// The description box's limit, in UTF-16 units.
constexpr qsizetype kMaxFeedbackDesc = 200;

class UserModule : public standin::RouteModule
{
public:
    void registerRoutes(standin::RouteTable &routes) override
    {
        routes.addBuiltIn("GET", QStringLiteral("/api/vx/user/info"),
            [this](const standin::HttpRequest &request) {
                const auto account = signedIn(request);
                if (!account)
                    return standin::ApiEnvelope::loginExpired(request);
                return standin::ApiEnvelope::ok(userData(account->uid));
            });
        routes.addBuiltIn("POST", QStringLiteral("/api/vx/user/info"),
            [this](const standin::HttpRequest &request) {
                const auto account = signedIn(request);
                if (!account)
                    return standin::ApiEnvelope::loginExpired(request);
                standin::HttpReply error;
                const std::optional<QJsonObject> body = standin::ApiEnvelope::body(request, &error);
                if (!body)
                    return error;
                QString problem;
                if (!update(account->uid, *body, {}, &problem))
                    return standin::ApiEnvelope::error(400, problem);
                return standin::ApiEnvelope::ok(userData(account->uid));
            });
        routes.addBuiltIn("POST", QStringLiteral("/api/vx/user/feedback"),
            [this](const standin::HttpRequest &request) { return feedback(request); });
        routes.addControl("POST", QStringLiteral("/__standin/user/feedback/fail"),
            [this](const standin::HttpRequest &request) { return setFeedbackFailure(request); });
        routes.addControl("GET", QStringLiteral("/__standin/user/feedback"),
            [this](const standin::HttpRequest &) {
                QJsonArray list;
                for (const auto &entry : m_feedback) {
                    list.append(QJsonObject {{QStringLiteral("uid"), entry.first},
                        {QStringLiteral("body"), entry.second}});
                }
                return standin::HttpReply::json(
                    200, QJsonDocument(QJsonObject {{QStringLiteral("feedback"), list}}));
            });
        routes.addControl("DELETE", QStringLiteral("/__standin/user/feedback"),
            [this](const standin::HttpRequest &) {
                m_feedback.clear();
                m_feedbackFailure = {};
                return standin::HttpReply::json(
                    200, QJsonDocument(QJsonObject {{QStringLiteral("cleared"), true}}));
            });
        routes.addControl("POST", QStringLiteral("/__standin/user/profile"),
            [this](const standin::HttpRequest &request) {
                standin::HttpReply error;
                QStringList allowed = kProfileKeys;
                allowed.append(QStringLiteral("uid"));
                const std::optional<QJsonObject> body
                    = standin::ApiEnvelope::controlBody(request, allowed, &error);
                if (!body)
                    return error;
                const QJsonValue uid = body->value(QStringLiteral("uid"));
                if (!uid.isDouble() || uid.toDouble() < 1 || uid.toDouble() > 2147483647.0
                    || uid.toDouble() != static_cast<double>(uid.toInteger()))
                    return standin::ApiEnvelope::controlError(
                        400, QStringLiteral("\"uid\" must be a whole number from 1"));
                QString problem;
                if (!update(uid.toInteger(), *body, {QStringLiteral("uid")}, &problem))
                    return standin::ApiEnvelope::controlError(400, problem);
                return standin::HttpReply::json(200, QJsonDocument(userData(uid.toInteger())));
            });
    }

private:
    struct FeedbackFailure
    {
        int code = 200; // 200: no failure set
        QString message;
        int timesLeft = 0; // 0: until reset
    };

    standin::HttpReply feedback(const standin::HttpRequest &request)
    {
        const auto account = signedIn(request);
        if (!account)
            return standin::ApiEnvelope::loginExpired(request);
        if (m_feedbackFailure.code != 200) {
            const FeedbackFailure failure = m_feedbackFailure;
            if (failure.timesLeft > 0 && --m_feedbackFailure.timesLeft == 0)
                m_feedbackFailure = {};
            return standin::ApiEnvelope::error(failure.code, failure.message);
        }
        standin::HttpReply error;
        const std::optional<QJsonObject> body = standin::ApiEnvelope::body(request, &error);
        if (!body)
            return error;
        if (request.body.size() > kMaxFeedbackBytes)
            return standin::ApiEnvelope::error(400, QStringLiteral("feedback body too large"));
        QString problem;
        if (!isValidFeedback(*body, account->uid, &problem))
            return standin::ApiEnvelope::error(400, problem);
        m_feedback.append({account->uid, *body});
        while (m_feedback.size() > kMaxFeedback)
            m_feedback.removeFirst();
        return standin::ApiEnvelope::ok(QJsonObject {});
    }

    standin::HttpReply setFeedbackFailure(const standin::HttpRequest &request)
    {
        standin::HttpReply error;
        const std::optional<QJsonObject> body = standin::ApiEnvelope::controlBody(request,
            {QStringLiteral("code"), QStringLiteral("message"), QStringLiteral("times")}, &error);
        if (!body)
            return error;
        const QJsonValue code = body->value(QStringLiteral("code"));
        const QJsonValue message = body->value(QStringLiteral("message"));
        const QJsonValue times = body->value(QStringLiteral("times"));
        if (!isWholeNumber(code, -2147483647.0, 2147483647.0))
            return standin::ApiEnvelope::controlError(
                400, QStringLiteral("\"code\" must be a whole number"));
        if (!message.isUndefined()
            && (!message.isString() || message.toString().size() > kMaxTextLength))
            return standin::ApiEnvelope::controlError(
                400, QStringLiteral("\"message\" must be a text"));
        if (!times.isUndefined() && !isWholeNumber(times, 0, 2147483647.0))
            return standin::ApiEnvelope::controlError(
                400, QStringLiteral("\"times\" must be a whole number from 0"));
        m_feedbackFailure.code = code.toInt();
        m_feedbackFailure.message = message.toString();
        m_feedbackFailure.timesLeft = times.toInt();
        if (m_feedbackFailure.code == 200)
            m_feedbackFailure = {};
        return standin::HttpReply::json(200,
            QJsonDocument(QJsonObject {{QStringLiteral("code"), m_feedbackFailure.code},
                {QStringLiteral("message"), m_feedbackFailure.message},
                {QStringLiteral("times"), m_feedbackFailure.timesLeft}}));
    }

    static bool isValidFeedback(const QJsonObject &body, qint64 uid, QString *problem)
    {
        const QJsonValue kind = body.value(QStringLiteral("kind"));
        const QJsonValue desc = body.value(QStringLiteral("desc"));
        const QJsonValue resource = body.value(QStringLiteral("resource"));
        if (!isWholeNumber(kind, 0, 1))
            *problem = QStringLiteral("\"kind\" must be 0 or 1");
        else if (!desc.isString() || desc.toString().size() > kMaxFeedbackDesc)
            *problem = QStringLiteral("\"desc\" must be a text of at most %1 characters")
                           .arg(kMaxFeedbackDesc);
        else if (!resource.isArray() || resource.toArray().size() != 1
            || !isHeldObject(resource.toArray().first(), uid))
            *problem = QStringLiteral("\"resource\" must name one stored object of the account");
        else
            return true;
        return false;
    }

    // Another account's upload is not this account's to report.
    static bool isHeldObject(const QJsonValue &url, qint64 uid)
    {
        if (!url.isString())
            return false;
        const std::optional<QString> key = standin::StorageObjects::keyOfUrl(url.toString());
        const standin::StorageObjects::Object *object
            = key ? standin::StorageObjects::shared().find(*key) : nullptr;
        return object && object->heldBy(uid);
    }

    static bool isWholeNumber(const QJsonValue &value, double least, double most)
    {
        return value.isDouble() && value.toDouble() >= least && value.toDouble() <= most
            && value.toDouble() == static_cast<double>(value.toInteger());
    }

    static std::optional<standin::ApiAccounts::Account> signedIn(
        const standin::HttpRequest &request)
    {
        return standin::ApiAccounts::shared().findSignedIn(
            request.header("token"), QDateTime::currentDateTimeUtc());
    }

    QJsonObject &profile(qint64 uid)
    {
        auto found = m_profiles.find(uid);
        if (found == m_profiles.end()) {
            found = m_profiles.insert(uid,
                QJsonObject {{QStringLiteral("uid"), uid},
                    {QStringLiteral("nickname"), QStringLiteral("user%1").arg(uid)},
                    {QStringLiteral("avatar"), QString()}, {QStringLiteral("region"), QString()},
                    {QStringLiteral("email"), QString()}});
        }
        return *found;
    }

    QJsonObject userData(qint64 uid)
    {
        return QJsonObject {{QStringLiteral("user"), profile(uid)}};
    }

    // Checks every key first, so a refused body changes nothing.
    bool update(qint64 uid, const QJsonObject &changes, const QStringList &skip, QString *problem)
    {
        for (auto it = changes.begin(); it != changes.end(); ++it) {
            if (skip.contains(it.key()))
                continue;
            if (!kProfileKeys.contains(it.key())) {
                *problem = QStringLiteral("unknown key \"%1\"").arg(it.key());
                return false;
            }
            if (!it.value().isString() || it.value().toString().size() > kMaxTextLength) {
                *problem = QStringLiteral("\"%1\" must be a text of at most %2 characters")
                               .arg(it.key())
                               .arg(kMaxTextLength);
                return false;
            }
        }
        QJsonObject &user = profile(uid);
        for (auto it = changes.begin(); it != changes.end(); ++it) {
            if (!skip.contains(it.key()))
                user.insert(it.key(), it.value());
        }
        return true;
    }

    QHash<qint64, QJsonObject> m_profiles;
    QList<QPair<qint64, QJsonObject>> m_feedback; // uid, body; oldest first
    FeedbackFailure m_feedbackFailure;
};

} // namespace

STANDIN_REGISTER_MODULE(UserModule)
