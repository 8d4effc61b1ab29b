// The IM push channel: WebSocket text frames of JSON on /im/ws (ws or wss, as the connection
// came in).
//   server -> client  {"type": "hello"} on connect
//                     {"type": "login", "code": 0 | n, "message": "..."} the login's outcome
//                     {"type": "msg", "id": "...", "from": "...", "elements": [{"type": n,
//                      "data": "<base64>"}]}
//                     {"type": "kicked"}       the uid logged in on another connection
//                     {"type": "sig_expired"}  the login's sign was expired by control
//   client -> server  {"type": "login", "app_id": n, "uid": "...", "sign": "..."}
//                     {"type": "logout"}
// A login needs a sign issued by GET /api/vx/im/sign (ImSignModule) for that uid. One
// connection per uid: a second login kicks the first (which stays connected, logged out).
// Messages for a uid without a login wait, the newest 100, until it logs in (ImMailbox, shared
// with the modules that push).
// Control routes (the run's token in X-Standin-Token), uid always a string:
//   POST /__standin/im/push    {"uid", "elements": [{"type", "data"}]} 200 {"delivered": bool,
//                              "queued": n}
//   POST /__standin/im/kick    {"uid"}  sends "kicked" and ends the login; 200 {"kicked": bool}
//   POST /__standin/im/expire  {"uid"}  expires the uid's signs, sends "sig_expired" to its
//                              login and ends it; 200 {"expired": bool}
//   POST /__standin/im/drop    {} every connection, or {"uid"} that uid's, cut off (no close
//                              handshake); 200 {"dropped": n}
//   GET  /__standin/im/events  {"events": [{"event": "connect"|"login"|"logout"|"close"|
//                              "kicked"|"sig_expired", "uid", "code"}]} in order
//   DELETE /__standin/im/events  forgets them, the queues and every sign
#include "core/ModuleRegistry.h"
#include "modules/ImClientFrame.h"
#include "modules/ImMailbox.h"
#include "modules/ImSigns.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QWebSocket>
#include <QWebSocketServer>

#include <memory>

namespace {

constexpr qint64 kMaxFrameBytes = 64 * 1024;
constexpr int kMaxEvents = 10000;
constexpr int kCodeSignInvalid = 70001;
constexpr int kCodeSignExpired = 70003;
constexpr int kCodeBadFrame = 70400;

standin::HttpReply controlReply(int status, const QJsonObject &object)
{
    return standin::HttpReply::json(status, QJsonDocument(object));
}

standin::HttpReply controlError(const QString &message)
{
    return controlReply(400, QJsonObject {{QStringLiteral("error"), message}});
}

// The body's object when it has only the allowed keys and a string "uid" (when required).
bool readControlBody(const standin::HttpRequest &request, const QStringList &allowed,
    bool uidRequired, QJsonObject *object, QString *error)
{
    const QJsonDocument document = QJsonDocument::fromJson(request.body);
    if (!document.isObject()) {
        *error = QStringLiteral("the body must be a JSON object");
        return false;
    }
    *object = document.object();
    for (const QString &key : object->keys()) {
        if (!allowed.contains(key)) {
            *error = QStringLiteral("unknown key \"%1\"").arg(key);
            return false;
        }
    }
    const QJsonValue uid = object->value(QStringLiteral("uid"));
    if ((uidRequired || !uid.isUndefined()) && (!uid.isString() || uid.toString().isEmpty())) {
        *error = QStringLiteral("\"uid\" must be a non-empty string");
        return false;
    }
    return true;
}

class ImModule : public standin::RouteModule
{
public:
    ~ImModule() override
    {
        standin::ImMailbox::shared().setDeliverer({});
        // The server deletes the sockets still open, and each says it disconnected: its
        // handler needs the client tables, which go after this body.
        m_server.reset();
    }

    void registerRoutes(standin::RouteTable &routes) override
    {
        standin::ImMailbox::shared().setDeliverer(
            [this](const QString &uid, const QJsonObject &message) {
                QWebSocket *socket = m_online.value(uid);
                if (socket)
                    send(socket, message);
                return socket != nullptr;
            });
        m_server = std::make_unique<QWebSocketServer>(
            QStringLiteral("standin-im"), QWebSocketServer::NonSecureMode);
        QObject::connect(m_server.get(), &QWebSocketServer::newConnection, m_server.get(),
            [this]() { adoptPending(); });
        routes.addUpgrade(QStringLiteral("/im/ws"),
            [this](QTcpSocket *socket) { m_server->handleConnection(socket); });

        routes.addControl("POST", QStringLiteral("/__standin/im/push"),
            [this](const standin::HttpRequest &request) { return push(request); });
        routes.addControl("POST", QStringLiteral("/__standin/im/kick"),
            [this](const standin::HttpRequest &request) {
                return endLogin(request, "kicked", QStringLiteral("kicked"));
            });
        routes.addControl("POST", QStringLiteral("/__standin/im/expire"),
            [this](const standin::HttpRequest &request) {
                return endLogin(request, "sig_expired", QStringLiteral("expired"));
            });
        routes.addControl("POST", QStringLiteral("/__standin/im/drop"),
            [this](const standin::HttpRequest &request) { return drop(request); });
        routes.addControl(
            "GET", QStringLiteral("/__standin/im/events"), [this](const standin::HttpRequest &) {
                return controlReply(200, QJsonObject {{QStringLiteral("events"), m_events}});
            });
        routes.addControl(
            "DELETE", QStringLiteral("/__standin/im/events"), [this](const standin::HttpRequest &) {
                m_events = {};
                standin::ImMailbox::shared().clearQueues();
                standin::ImSigns::shared().clear();
                return controlReply(200, QJsonObject {});
            });
    }

private:
    struct Client
    {
        QString uid; // empty while logged out
    };

    void record(const QString &event, const QString &uid, int code = 0)
    {
        if (m_events.size() >= kMaxEvents)
            m_events.removeFirst();
        m_events.append(QJsonObject {{QStringLiteral("event"), event}, {QStringLiteral("uid"), uid},
            {QStringLiteral("code"), code}});
    }

    static void send(QWebSocket *socket, const QJsonObject &frame)
    {
        socket->sendTextMessage(
            QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact)));
    }

    static QJsonObject typed(const char *type)
    {
        return QJsonObject {{QStringLiteral("type"), QLatin1String(type)}};
    }

    void adoptPending()
    {
        while (QWebSocket *socket = m_server->nextPendingConnection()) {
            socket->setParent(m_server.get());
            socket->setMaxAllowedIncomingMessageSize(kMaxFrameBytes);
            socket->setMaxAllowedIncomingFrameSize(kMaxFrameBytes);
            m_clients.insert(socket, Client {});
            QObject::connect(socket, &QWebSocket::textMessageReceived, socket,
                [this, socket](const QString &text) { onText(socket, text); });
            QObject::connect(socket, &QWebSocket::disconnected, socket, [this, socket]() {
                const QString uid = m_clients.take(socket).uid;
                if (!uid.isEmpty() && m_online.value(uid) == socket)
                    m_online.remove(uid);
                record(QStringLiteral("close"), uid);
                socket->deleteLater();
            });
            record(QStringLiteral("connect"), QString());
            send(socket, typed("hello"));
        }
    }

    void onText(QWebSocket *socket, const QString &text)
    {
        const standin::ImClientFrame frame = standin::ImClientFrame::read(text);
        if (frame.kind == standin::ImClientFrame::Kind::Login)
            login(socket, frame);
        else if (frame.kind == standin::ImClientFrame::Kind::Logout)
            logout(socket);
        else
            qWarning("standin im: dropped a frame that is no login or logout");
    }

    void login(QWebSocket *socket, const standin::ImClientFrame &frame)
    {
        const QString &uid = frame.uid;
        QJsonObject reply = typed("login");
        int code = 0;
        if (!frame.complete) {
            code = kCodeBadFrame;
            reply.insert(
                QStringLiteral("message"), QStringLiteral("login needs app_id, uid, sign"));
        } else {
            switch (standin::ImSigns::shared().check(frame.appId, uid, frame.sign)) {
            case standin::ImSigns::Verdict::Accepted:
                break;
            case standin::ImSigns::Verdict::Unknown:
                code = kCodeSignInvalid;
                reply.insert(QStringLiteral("message"), QStringLiteral("sign invalid"));
                break;
            case standin::ImSigns::Verdict::Expired:
                code = kCodeSignExpired;
                reply.insert(QStringLiteral("message"), QStringLiteral("sign expired"));
                break;
            }
        }
        reply.insert(QStringLiteral("code"), code);
        record(QStringLiteral("login"), uid, code);
        if (code != 0) {
            send(socket, reply);
            return;
        }
        logout(socket, false); // a second login on one connection replaces the first
        if (QWebSocket *earlier = m_online.value(uid); earlier && earlier != socket) {
            m_clients[earlier].uid.clear();
            send(earlier, typed("kicked"));
            record(QStringLiteral("kicked"), uid);
        }
        m_clients[socket].uid = uid;
        m_online.insert(uid, socket);
        send(socket, reply);
        const QList<QJsonObject> waiting = standin::ImMailbox::shared().takeQueued(uid);
        for (const QJsonObject &message : waiting)
            send(socket, message);
    }

    void logout(QWebSocket *socket, bool recordIt = true)
    {
        const QString uid = m_clients.value(socket).uid;
        if (!uid.isEmpty() && m_online.value(uid) == socket)
            m_online.remove(uid);
        m_clients[socket].uid.clear();
        if (recordIt)
            record(QStringLiteral("logout"), uid);
    }

    standin::HttpReply push(const standin::HttpRequest &request)
    {
        QJsonObject body;
        QString error;
        if (!readControlBody(
                request, {QStringLiteral("uid"), QStringLiteral("elements")}, true, &body, &error))
            return controlError(error);
        const QJsonValue elements = body.value(QStringLiteral("elements"));
        if (!elements.isArray())
            return controlError(QStringLiteral("\"elements\" must be an array"));
        for (const QJsonValue &element : elements.toArray()) {
            const QJsonObject object = element.toObject();
            if (!element.isObject() || !object.value(QStringLiteral("type")).isDouble()
                || !object.value(QStringLiteral("data")).isString())
                return controlError(
                    QStringLiteral("each element must be {\"type\": n, \"data\": base64}"));
        }
        const standin::ImMailbox::Outcome outcome = standin::ImMailbox::shared().push(
            body.value(QStringLiteral("uid")).toString(), elements.toArray());
        return controlReply(200,
            QJsonObject {{QStringLiteral("delivered"), outcome.delivered},
                {QStringLiteral("queued"), outcome.queued}});
    }

    standin::HttpReply endLogin(
        const standin::HttpRequest &request, const char *frameType, const QString &answerKey)
    {
        QJsonObject body;
        QString error;
        if (!readControlBody(request, {QStringLiteral("uid")}, true, &body, &error))
            return controlError(error);
        const QString uid = body.value(QStringLiteral("uid")).toString();
        const bool expiring = qstrcmp(frameType, "sig_expired") == 0;
        if (expiring)
            standin::ImSigns::shared().expire(uid);
        QWebSocket *socket = m_online.take(uid);
        if (socket) {
            m_clients[socket].uid.clear();
            send(socket, typed(frameType));
            record(QString::fromLatin1(frameType), uid);
        }
        return controlReply(200, QJsonObject {{answerKey, socket != nullptr}});
    }

    standin::HttpReply drop(const standin::HttpRequest &request)
    {
        QJsonObject body;
        QString error;
        if (!readControlBody(request, {QStringLiteral("uid")}, false, &body, &error))
            return controlError(error);
        const QString uid = body.value(QStringLiteral("uid")).toString();
        QList<QWebSocket *> victims;
        for (auto it = m_clients.cbegin(); it != m_clients.cend(); ++it) {
            if (uid.isEmpty() || it.value().uid == uid)
                victims.append(it.key());
        }
        for (QWebSocket *socket : victims)
            socket->abort();
        return controlReply(200, QJsonObject {{QStringLiteral("dropped"), int(victims.size())}});
    }

    std::unique_ptr<QWebSocketServer> m_server;
    QHash<QWebSocket *, Client> m_clients;
    QHash<QString, QWebSocket *> m_online;
    QJsonArray m_events;
};

} // namespace

STANDIN_REGISTER_MODULE(ImModule)
