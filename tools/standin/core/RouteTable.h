#pragma once

#include "core/HttpReply.h"
#include "core/HttpRequest.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <initializer_list>

class QTcpSocket;

namespace standin {

using RouteHandler = std::function<HttpReply(const HttpRequest &request)>;
// Takes a connection whose first request asks for a WebSocket upgrade, unread (for
// QWebSocketServer::handleConnection), and owns it from then on.
using UpgradeHandler = std::function<void(QTcpSocket *socket)>;

// Method + path to handler. A pattern is an exact path, or a prefix ending in "*" ("*"
// alone matches every path); the method "*" matches every method and HEAD falls back to GET.
// Test routes (added at run time) win over built-in ones; among test routes the newest
// wins, among built-in ones an exact path beats a prefix and a longer prefix a shorter one.
// Main thread only.
class RouteTable
{
public:
    // Control: a module's control routes under "/__standin/<module>/", answered only by the
    // control API (token checked, never recorded, never hidden by a test route).
    enum class Layer { BuiltIn, Test, Control };

    struct Lookup
    {
        RouteHandler handler; // empty when nothing answers
        QList<QByteArray> allowedMethods; // when only the method did not match
    };

    // uses < 1: unlimited; otherwise the route answers that many times and is then dropped.
    // Returns an id unique over the run.
    quint64 add(Layer layer, const QByteArray &method, const QString &pattern, RouteHandler handler,
        int uses = 0);
    // For modules: a built-in route.
    quint64 addBuiltIn(const QByteArray &method, const QString &pattern, RouteHandler handler);
    // For modules: a control route; pattern starts with "/__standin/<module>/".
    quint64 addControl(const QByteArray &method, const QString &pattern, RouteHandler handler);
    // For modules: WebSocket upgrades on the exact path.
    void addUpgrade(const QString &path, UpgradeHandler handler);
    // Empty when no module takes upgrades on path.
    UpgradeHandler upgradeHandler(const QString &path) const { return m_upgrades.value(path); }
    void clear(Layer layer);
    int count(Layer layer) const;

    // Finds the route for the request and counts one use of it.
    Lookup take(const QByteArray &method, const QString &path);
    // The same among control routes only.
    Lookup takeControl(const QByteArray &method, const QString &path);
    bool hasControlRoute(const QString &path) const;

    static bool isValidPattern(const QString &pattern);

private:
    struct Route
    {
        quint64 id = 0;
        Layer layer = Layer::BuiltIn;
        QByteArray method;
        QString pattern;
        RouteHandler handler;
        int remainingUses = 0; // 0: unlimited
    };

    static bool pathMatches(const QString &pattern, const QString &path);
    static bool methodMatches(const QByteArray &routeMethod, const QByteArray &method);
    // Index of the best route of the layer for method and path, or -1.
    int find(Layer layer, const QByteArray &method, const QString &path) const;
    Lookup takeFrom(
        std::initializer_list<Layer> layers, const QByteArray &method, const QString &path);

    QList<Route> m_routes;
    QHash<QString, UpgradeHandler> m_upgrades;
    quint64 m_nextId = 1;
};

} // namespace standin
