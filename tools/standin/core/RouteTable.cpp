#include "core/RouteTable.h"

#include <algorithm>

namespace standin {

quint64 RouteTable::add(
    Layer layer, const QByteArray &method, const QString &pattern, RouteHandler handler, int uses)
{
    Route route;
    route.id = m_nextId++;
    route.layer = layer;
    route.method = method.isEmpty() ? QByteArray("*") : method;
    route.pattern = pattern;
    route.handler = std::move(handler);
    route.remainingUses = uses < 1 ? 0 : uses;
    m_routes.append(route);
    return route.id;
}

quint64 RouteTable::addBuiltIn(
    const QByteArray &method, const QString &pattern, RouteHandler handler)
{
    return add(Layer::BuiltIn, method, pattern, std::move(handler));
}

quint64 RouteTable::addControl(
    const QByteArray &method, const QString &pattern, RouteHandler handler)
{
    return add(Layer::Control, method, pattern, std::move(handler));
}

void RouteTable::clear(Layer layer)
{
    m_routes.removeIf([layer](const Route &route) { return route.layer == layer; });
}

int RouteTable::count(Layer layer) const
{
    return static_cast<int>(std::count_if(m_routes.cbegin(), m_routes.cend(),
        [layer](const Route &route) { return route.layer == layer; }));
}

bool RouteTable::isValidPattern(const QString &pattern)
{
    if (pattern == QLatin1String("*"))
        return true;
    if (!pattern.startsWith(QLatin1Char('/')))
        return false;
    const qsizetype star = pattern.indexOf(QLatin1Char('*'));
    return star < 0 || star == pattern.size() - 1;
}

bool RouteTable::pathMatches(const QString &pattern, const QString &path)
{
    if (pattern.endsWith(QLatin1Char('*')))
        return path.startsWith(QStringView(pattern).chopped(1));
    return pattern == path;
}

bool RouteTable::methodMatches(const QByteArray &routeMethod, const QByteArray &method)
{
    return routeMethod == "*" || routeMethod == method;
}

int RouteTable::find(Layer layer, const QByteArray &method, const QString &path) const
{
    int best = -1;
    for (int i = 0; i < m_routes.size(); ++i) {
        const Route &route = m_routes.at(i);
        if (route.layer != layer || !methodMatches(route.method, method)
            || !pathMatches(route.pattern, path))
            continue;
        if (best < 0 || layer == Layer::Test) {
            best = i; // later test routes win
            continue;
        }
        const Route &current = m_routes.at(best);
        const bool exact = !route.pattern.endsWith(QLatin1Char('*'));
        const bool currentExact = !current.pattern.endsWith(QLatin1Char('*'));
        if ((exact && !currentExact)
            || (exact == currentExact && route.pattern.size() > current.pattern.size()))
            best = i;
    }
    return best;
}

RouteTable::Lookup RouteTable::take(const QByteArray &method, const QString &path)
{
    return takeFrom({Layer::Test, Layer::BuiltIn}, method, path);
}

RouteTable::Lookup RouteTable::takeControl(const QByteArray &method, const QString &path)
{
    return takeFrom({Layer::Control}, method, path);
}

bool RouteTable::hasControlRoute(const QString &path) const
{
    return std::any_of(m_routes.cbegin(), m_routes.cend(), [&path](const Route &route) {
        return route.layer == Layer::Control && pathMatches(route.pattern, path);
    });
}

RouteTable::Lookup RouteTable::takeFrom(
    std::initializer_list<Layer> layers, const QByteArray &method, const QString &path)
{
    Lookup lookup;
    int index = -1;
    for (Layer layer : layers) {
        index = find(layer, method, path);
        if (index < 0 && method == "HEAD")
            index = find(layer, "GET", path);
        if (index >= 0)
            break;
    }
    if (index < 0) {
        for (const Route &route : std::as_const(m_routes)) {
            if (std::find(layers.begin(), layers.end(), route.layer) != layers.end()
                && pathMatches(route.pattern, path)
                && !lookup.allowedMethods.contains(route.method))
                lookup.allowedMethods.append(route.method);
        }
        return lookup;
    }
    lookup.handler = m_routes.at(index).handler;
    Route &route = m_routes[index];
    if (route.remainingUses > 0 && --route.remainingUses == 0)
        m_routes.removeAt(index);
    return lookup;
}

void RouteTable::addUpgrade(const QString &path, UpgradeHandler handler)
{
    m_upgrades.insert(path, std::move(handler));
}

} // namespace standin
