#include "Component/DnsResolveCenter/NetworkDnsResolveCenter.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QThread>

#include "Base/Core/Network/ServerEndpoints.h"
#include "Base/Core/Path/PathHelper.h"
#include "Base/Core/UserDefaults/UserDefaults.h"
#include "Base/SingletonDefine/SingletonHelper.h"
#include "Component/DataManagement/FileManager.h"
#include "Component/DnsResolveCenter/NetworkDoHLookup.h"

namespace {

const QString kGroup = QStringLiteral("dns_resolve");
const QString kBypassKey = QStringLiteral("bypass");
const QString kForbidBypassKey = QStringLiteral("forbid_failed_polished_request_bypass");
const QString kMatchUntrustedKey
    = QStringLiteral("allow_resolve_match_untrusted_before_trusted_arrive");
const QString kFallbackUntrustedKey
    = QStringLiteral("allow_resolve_fallback_untrusted_if_trusted_failed");
const QString kTestOnlyDoHKey = QStringLiteral("test_only_trigger_callback_on_doh_request");

QString configPath()
{
    return PathHelper::appendComponent(
        FileManager::getUserDefaultsFolderPath(), QStringLiteral("network_ini"));
}

QList<QHostAddress> configuredPlainServers()
{
    QList<QHostAddress> servers;
    for (const QString &text : ServerEndpoints::plainDnsServers()) {
        const QHostAddress address(text);
        if (!address.isNull())
            servers.append(address);
    }
    return servers;
}

} // namespace

namespace NetworkDnsResolveCenterImpl {

bool shouldEmitHostNotFoundErrorOnClient(bool ok, const NetworkDnsResolveCenter *center)
{
    return !ok && center && center->forbidFailedPolishedRequstBypass();
}

void emitHostNotFoundErrorOnClient(NetworkClient *client, qint64 costTime)
{
    Q_EMIT client->requestDidFinish(QByteArray(),
        QOVNetworkResult {QNetworkReply::HostNotFoundError, QStringLiteral("Host not found")},
        costTime);
}

} // namespace NetworkDnsResolveCenterImpl

NetworkDnsResolveCenter *NetworkDnsResolveCenter::instance()
{
    return singletonInstance<NetworkDnsResolveCenter>();
}

NetworkDnsResolveCenter::NetworkDnsResolveCenter(QObject *parent)
    : NetworkDnsResolveCenter(ServerEndpoints::dohEndpoints(), configuredPlainServers(), parent)
{ }

NetworkDnsResolveCenter::NetworkDnsResolveCenter(
    const QStringList &dohEndpoints, const QList<QHostAddress> &plainServers, QObject *parent)
    : QObject(parent)
{
    // Lookups finish on the center's thread; a first use from a pool thread must not leave
    // the center on a thread that ends or has no event loop.
    if (!parent && QCoreApplication::instance()
        && thread() != QCoreApplication::instance()->thread())
        moveToThread(QCoreApplication::instance()->thread());
    setSources(dohEndpoints, plainServers);
    loadConfigsFromUserDefaults();
}

NetworkDnsResolveCenter::~NetworkDnsResolveCenter() = default;

void NetworkDnsResolveCenter::setSources(
    const QStringList &dohEndpoints, const QList<QHostAddress> &plainServers)
{
    m_doHServerEndpoints = QSet<QString>(dohEndpoints.cbegin(), dohEndpoints.cend());
    m_doHServerEndpoints.remove(QString());
    m_plainDNSServerAddresses = QSet<QHostAddress>(plainServers.cbegin(), plainServers.cend());
}

void NetworkDnsResolveCenter::resetForTesting(
    const QStringList &dohEndpoints, const QList<QHostAddress> &plainServers)
{
    setSources(dohEndpoints, plainServers);
    {
        QMutexLocker locker(&m_cacheLock);
        m_cache.clear();
    }
    m_forbidFailedPolishedRequstBypass = false;
    m_allowResolveMatchUntrustedBeforeTrustedArrive = false;
    m_allowResolveFallbackToUntrustedIfTrustedFailed = true;
    m_testOnlyTriggerCallbackOnDoHRequest = true;
    loadConfigsFromUserDefaults();
}

void NetworkDnsResolveCenter::setForbidFailedPolishedRequstBypass(bool value)
{
    m_forbidFailedPolishedRequstBypass = value;
}

void NetworkDnsResolveCenter::setAllowResolveMatchUntrustedBeforeTrustedArrive(bool value)
{
    m_allowResolveMatchUntrustedBeforeTrustedArrive = value;
}

void NetworkDnsResolveCenter::setAllowResolveFallbackToUntrustedIfTrustedFailed(bool value)
{
    m_allowResolveFallbackToUntrustedIfTrustedFailed = value;
}

void NetworkDnsResolveCenter::setTestOnlyTriggerCallbackOnDoHRequest(bool value)
{
    m_testOnlyTriggerCallbackOnDoHRequest = value;
}

void NetworkDnsResolveCenter::loadConfigsFromUserDefaults()
{
    customResolveEnabled();
    const QString path = configPath();
    const auto load = [&path](const QString &key, std::atomic<bool> &member) {
        if (UserDefaults::exist(path, kGroup, key))
            member = UserDefaults::getBool(path, kGroup, key);
    };
    load(kForbidBypassKey, m_forbidFailedPolishedRequstBypass);
    load(kMatchUntrustedKey, m_allowResolveMatchUntrustedBeforeTrustedArrive);
    load(kFallbackUntrustedKey, m_allowResolveFallbackToUntrustedIfTrustedFailed);
    load(kTestOnlyDoHKey, m_testOnlyTriggerCallbackOnDoHRequest);
}

void NetworkDnsResolveCenter::saveConfigsToUserDefaults()
{
    const QString path = configPath();
    UserDefaults::setBool(path, kGroup, kForbidBypassKey, m_forbidFailedPolishedRequstBypass);
    UserDefaults::setBool(
        path, kGroup, kMatchUntrustedKey, m_allowResolveMatchUntrustedBeforeTrustedArrive);
    UserDefaults::setBool(
        path, kGroup, kFallbackUntrustedKey, m_allowResolveFallbackToUntrustedIfTrustedFailed);
    UserDefaults::setBool(path, kGroup, kTestOnlyDoHKey, m_testOnlyTriggerCallbackOnDoHRequest);
}

bool NetworkDnsResolveCenter::customResolveEnabled()
{
    const bool enabled = !UserDefaults::getBool(configPath(), kGroup, kBypassKey);
    m_customResolveEnabled = enabled;
    return enabled;
}

void NetworkDnsResolveCenter::setCustomResolveEnabled(bool enabled)
{
    if (enabled == m_customResolveEnabled)
        return;
    m_customResolveEnabled = enabled;
    UserDefaults::setBool(configPath(), kGroup, kBypassKey, !enabled);
    Q_EMIT customResolveEnabledChanged();
}

void NetworkDnsResolveCenter::updateCache(const DnsCacheEntity &entity)
{
    QMutexLocker locker(&m_cacheLock);
    QList<DnsCacheEntity> &list = m_cache[entity.name];
    list.removeIf([&entity](const DnsCacheEntity &cached) {
        return !cached.isValid() || cached.isExpired() || cached.isSameSourceAs(entity);
    });
    // A failed lookup is recorded too: never chosen, dropped by the host's next update.
    list.append(entity);
}

std::optional<DnsCacheEntity> NetworkDnsResolveCenter::queryCache(const QString &name)
{
    QMutexLocker locker(&m_cacheLock);
    const QList<DnsCacheEntity> &list = m_cache[name];
    const DnsCacheEntity *bestTrusted = nullptr;
    const DnsCacheEntity *bestUntrusted = nullptr;
    for (const DnsCacheEntity &entity : list) {
        if (!entity.isValid() || entity.isExpired())
            continue;
        const DnsCacheEntity *&best
            = entity.trust == DnsCacheEntity::Trusted ? bestTrusted : bestUntrusted;
        // Strictly smaller: on equal times the earlier answer stays.
        if (!best || entity.costTime < best->costTime)
            best = &entity;
    }
    const bool trustedRequesting = isTrustedSourceRequesting(name);
    if (bestTrusted)
        return *bestTrusted;
    if (!bestUntrusted)
        return std::nullopt;
    const bool allowed = trustedRequesting
        ? m_allowResolveMatchUntrustedBeforeTrustedArrive.load()
        : m_allowResolveFallbackToUntrustedIfTrustedFailed.load();
    if (allowed)
        return *bestUntrusted;
    return std::nullopt;
}

bool NetworkDnsResolveCenter::isCacheHit(const QString &name)
{
    return queryCache(name).has_value();
}

bool NetworkDnsResolveCenter::isTrustedSourceRequesting(const QString &name)
{
    QMutexLocker locker(&m_doHTableLock);
    for (const QString &endpoint : std::as_const(m_doHServerEndpoints)) {
        if (m_doHTable.contains(DoHRequestSource {name, endpoint}))
            return true;
    }
    return false;
}

bool NetworkDnsResolveCenter::isUntrustedSourceRequesting(const QString &name)
{
    QMutexLocker locker(&m_plainTableLock);
    for (const QHostAddress &server : std::as_const(m_plainDNSServerAddresses)) {
        if (m_plainTable.contains(PlainRequestSource {name, server}))
            return true;
    }
    return false;
}

bool NetworkDnsResolveCenter::isRequesting(const QString &name)
{
    return isTrustedSourceRequesting(name) || isUntrustedSourceRequesting(name);
}
