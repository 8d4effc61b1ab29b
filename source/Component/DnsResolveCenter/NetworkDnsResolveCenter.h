#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QHostInfo>
#include <QHttpMultiPart>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>
#include <variant>

#include "Base/Core/Network/NetworkClient.h"
#include "Component/DnsResolveCenter/DnsCacheEntity.h"
#include "Component/DnsResolveCenter/DnsRequestSource.h"

class NetworkDoHLookup;
class NetworkDnsResolveCenter;

namespace NetworkDnsResolveCenterImpl {

// A polished request that failed to resolve is not sent when the center forbids the bypass.
bool shouldEmitHostNotFoundErrorOnClient(bool ok, const NetworkDnsResolveCenter *center);
// Makes client answer requestDidFinish with an empty body and "Host not found".
void emitHostNotFoundErrorOnClient(NetworkClient *client, qint64 costTime);

// Owns a multipart body until the request takes it; one never sent is freed with the last
// copy of the callback that carried it.
class MultiPartHolder
{
public:
    explicit MultiPartHolder(QHttpMultiPart *body)
        : m_body(body)
    { }
    ~MultiPartHolder() { delete m_body; }
    MultiPartHolder(const MultiPartHolder &) = delete;
    MultiPartHolder &operator=(const MultiPartHolder &) = delete;
    QHttpMultiPart *release() { return std::exchange(m_body, nullptr); }

private:
    QHttpMultiPart *m_body;
};

template <typename T>
std::decay_t<T> hold(T &&value)
{
    return std::forward<T>(value);
}
inline std::shared_ptr<MultiPartHolder> hold(QHttpMultiPart *body)
{
    return std::make_shared<MultiPartHolder>(body);
}
template <typename T>
const T &release(const T &value)
{
    return value;
}
inline QHttpMultiPart *release(const std::shared_ptr<MultiPartHolder> &holder)
{
    return holder->release();
}

} // namespace NetworkDnsResolveCenterImpl

// Turns host names into addresses for the program's own HTTP traffic. DNS-over-HTTPS answers
// are trusted, the system resolver's are not; every answer is cached per host with its time
// to live (UtcClock), and the cache query decides which one a caller gets. Resolving, tests
// and polishing (a URL's host replaced by the address, the name moved into a "Host" header)
// answer through callbacks: with a context object they are posted to its thread and dropped
// once it is gone; without one they run on whichever thread answers, outside the center's
// locks. Lookups always start and finish on the center's thread (the GUI thread), which
// needs a running event loop. Tables are guarded by their own locks, taken in one order:
// pending resolves or pending tests, then cache, then lookup tables.
// resolve, test, polish and the cache calls: any thread; the rest: GUI thread.
class NetworkDnsResolveCenter : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool customResolveEnabled READ customResolveEnabled WRITE setCustomResolveEnabled
            NOTIFY customResolveEnabledChanged)

public:
    using Headers = QHash<QByteArray, QByteArray>;
    using AddressCallback = std::function<void(const QString &name, const QHostAddress &address)>;
    using AnswerCallback = std::function<void(const std::optional<DnsCacheEntity> &answer)>;
    using TestCallback
        = std::function<void(const DnsRequestSource &source, const DnsCacheEntity &entity)>;
    using PolishCallback = std::function<void(bool ok, const QUrl &url, const Headers &headers)>;

    struct PendingResolveEntity
    {
        std::optional<QPointer<QObject>> context; // absent: the caller gave none
        QString name;
        std::variant<AddressCallback, AnswerCallback> callback;
    };
    struct PendingTestEntity
    {
        std::optional<QPointer<QObject>> context;
        QString name;
        TestCallback callback;
    };

    // Null while the singleton registry tears down.
    static NetworkDnsResolveCenter *instance();

    // Sources from ServerEndpoints.
    explicit NetworkDnsResolveCenter(QObject *parent = nullptr);
    NetworkDnsResolveCenter(const QStringList &dohEndpoints,
        const QList<QHostAddress> &plainServers, QObject *parent = nullptr);
    ~NetworkDnsResolveCenter() override;

    // kDoHServerEndpoints and kPlainDNSServerAddresses: fixed for the center's life.
    QSet<QString> doHServerEndpoints() const { return m_doHServerEndpoints; }
    QSet<QHostAddress> plainDNSServerAddresses() const { return m_plainDNSServerAddresses; }

    // Options; the setters neither store nor signal.
    bool forbidFailedPolishedRequstBypass() const { return m_forbidFailedPolishedRequstBypass; }
    void setForbidFailedPolishedRequstBypass(bool value);
    bool allowResolveMatchUntrustedBeforeTrustedArrive() const
    {
        return m_allowResolveMatchUntrustedBeforeTrustedArrive;
    }
    void setAllowResolveMatchUntrustedBeforeTrustedArrive(bool value);
    bool allowResolveFallbackToUntrustedIfTrustedFailed() const
    {
        return m_allowResolveFallbackToUntrustedIfTrustedFailed;
    }
    void setAllowResolveFallbackToUntrustedIfTrustedFailed(bool value);
    bool testOnlyTriggerCallbackOnDoHRequest() const
    {
        return m_testOnlyTriggerCallbackOnDoHRequest;
    }
    void setTestOnlyTriggerCallbackOnDoHRequest(bool value);

    // The four options in "network_ini", group "dns_resolve".
    void loadConfigsFromUserDefaults();
    void saveConfigsToUserDefaults();

    // Reads the stored switch ("bypass", negated) on every call.
    bool customResolveEnabled();
    void setCustomResolveEnabled(bool enabled);

    void updateCache(const DnsCacheEntity &entity);
    // The answer to use now: the fastest live trusted one, else by the options an untrusted.
    std::optional<DnsCacheEntity> queryCache(const QString &name);
    bool isCacheHit(const QString &name);
    bool isTrustedSourceRequesting(const QString &name);
    // Plain lookups only; a running system lookup does not count.
    bool isUntrustedSourceRequesting(const QString &name);
    bool isRequesting(const QString &name);

    // The callback gets the looked-up name and the chosen address, or the asked name and a
    // null address when there is no answer.
    void resolve(const QString &name, QObject *context, AddressCallback callback);
    void resolve(const QString &name, QObject *context, AnswerCallback callback);
    // Reports each source's answer separately while the test waits.
    void test(const QString &name, QObject *context, TestCallback callback);
    // ok false: the URL and headers unchanged.
    void polish(const QUrl &url, const Headers &headers, QObject *context, PolishCallback callback);
    // polish, then client->Download with the cap maxBytes; an unresolved host with the
    // bypass forbidden ends in downloadDidFinish("Host not found"). GUI thread only.
    void polishedDownload(NetworkClient *client, const QUrl &url, const QString &savePath,
        const Headers &headers, qint64 maxBytes = DownloadTask::kDefaultMaxBytes);

    // polish, then (client->*operation)(url, headers, args...) with the polished pair, unless
    // the host was not resolved and the bypass is forbidden: then client answers "Host not
    // found" and nothing is sent. Nothing happens once client is gone. GUI thread only.
    template <typename... OpArgs, typename... Args>
    void polishedHttpRequest(NetworkClient *client,
        void (NetworkClient::*operation)(const QUrl &, const Headers &, OpArgs...), const QUrl &url,
        const Headers &headers, Args &&...args);

    // Tests: other sources, an empty cache and the options as stored; only while no lookup
    // is in flight.
    void resetForTesting(const QStringList &dohEndpoints, const QList<QHostAddress> &plainServers);

Q_SIGNALS:
    void customResolveEnabledChanged();

private:
    void setSources(const QStringList &dohEndpoints, const QList<QHostAddress> &plainServers);
    void resolveEntity(PendingResolveEntity entity);
    void startDoHRequest(const QString &name);
    void createDoHLookups(const QList<DoHRequestSource> &sources);
    void onDoHLookupFinished(const DoHRequestSource &source, NetworkDoHLookup *lookup);
    void startSystemRequest(const QString &name);
    void startPlainRequest(const QString &name);
    void onSystemLookupFinished(const QString &name, const QHostInfo &info);
    void informPendingResolves(const QString &name);
    void informPendingTests(
        const QString &name, const DnsRequestSource &source, const DnsCacheEntity &entity);
    void informPendingClients(
        const QString &name, const DnsRequestSource &source, const DnsCacheEntity &entity);
    static void callResolveCallback(
        const PendingResolveEntity &entity, const std::optional<DnsCacheEntity> &answer);
    bool isRelevantTestLookupRunning(const QString &name);

    std::atomic<bool> m_forbidFailedPolishedRequstBypass {false};
    std::atomic<bool> m_allowResolveMatchUntrustedBeforeTrustedArrive {false};
    std::atomic<bool> m_allowResolveFallbackToUntrustedIfTrustedFailed {true};
    std::atomic<bool> m_testOnlyTriggerCallbackOnDoHRequest {true};

    QSet<QString> m_doHServerEndpoints;
    QSet<QHostAddress> m_plainDNSServerAddresses;

    QMutex m_cacheLock;
    QHash<QString, QList<DnsCacheEntity>> m_cache;
    // A null lookup: claimed, its object still to be made on the center's thread.
    QHash<DoHRequestSource, NetworkDoHLookup *> m_doHTable;
    QMutex m_doHTableLock;
    QHash<PlainRequestSource, int> m_plainTable;
    QMutex m_plainTableLock;
    // -1: none; -2: claimed, starting on the center's thread.
    std::atomic<int> m_systemLookupId {-1};
    QMutex m_pendingResolvesLock;
    QHash<QString, QList<PendingResolveEntity>> m_pendingResolves;
    QMutex m_pendingTestsLock;
    QHash<QString, QList<PendingTestEntity>> m_pendingTests;
    std::atomic<bool> m_customResolveEnabled {true};
};

template <typename... OpArgs, typename... Args>
void NetworkDnsResolveCenter::polishedHttpRequest(NetworkClient *client,
    void (NetworkClient::*operation)(const QUrl &, const Headers &, OpArgs...), const QUrl &url,
    const Headers &headers, Args &&...args)
{
    auto held = std::make_tuple(NetworkDnsResolveCenterImpl::hold(std::forward<Args>(args))...);
    QPointer<NetworkDnsResolveCenter> center(this);
    polish(url, headers, client,
        [center, client, operation, held](
            bool ok, const QUrl &polishedUrl, const Headers &polishedHeaders) {
            if (NetworkDnsResolveCenterImpl::shouldEmitHostNotFoundErrorOnClient(
                    ok, center.data())) {
                NetworkDnsResolveCenterImpl::emitHostNotFoundErrorOnClient(client, -1);
                return;
            }
            std::apply(
                [&](const auto &...value) {
                    (client->*operation)(polishedUrl, polishedHeaders,
                        NetworkDnsResolveCenterImpl::release(value)...);
                },
                held);
        });
}
