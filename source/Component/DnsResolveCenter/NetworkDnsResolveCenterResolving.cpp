// Resolving, tests and request polishing of NetworkDnsResolveCenter; its options, sources
// and cache are in NetworkDnsResolveCenter.cpp.
#include <QMetaObject>
#include <QMutexLocker>
#include <QThread>
#include <QTimer>

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/QDateTime/UtcClock.h"
#include "Component/DnsResolveCenter/NetworkDnsResolveCenter.h"
#include "Component/DnsResolveCenter/NetworkDoHLookup.h"
#include "Component/DnsResolveCenter/SystemHostResolver.h"

namespace {

constexpr quint32 kSystemAnswerTtlSecs = 60;
constexpr int kSystemLookupNone = -1;
constexpr int kSystemLookupStarting = -2;

std::optional<QPointer<QObject>> contextOf(QObject *object)
{
    if (!object)
        return std::nullopt;
    return QPointer<QObject>(object);
}

// With a context: later, on its thread, and not at all once it is gone. Without: now.
template <typename F>
void deliver(const std::optional<QPointer<QObject>> &context, F &&call)
{
    if (!context.has_value()) {
        call();
        return;
    }
    QObject *object = context->data();
    if (!object)
        return;
    QTimer::singleShot(0, object, std::forward<F>(call));
}

} // namespace

void NetworkDnsResolveCenter::resolve(
    const QString &name, QObject *context, AddressCallback callback)
{
    A_ASSERT(callback);
    resolveEntity(PendingResolveEntity {contextOf(context), name, std::move(callback)});
}

void NetworkDnsResolveCenter::resolve(
    const QString &name, QObject *context, AnswerCallback callback)
{
    A_ASSERT(callback);
    resolveEntity(PendingResolveEntity {contextOf(context), name, std::move(callback)});
}

void NetworkDnsResolveCenter::resolveEntity(PendingResolveEntity entity)
{
    const QString &name = entity.name;
    const QHostAddress literal(name);
    if (!literal.isNull()) {
        QOV_LOG_DEBUG << "name" << name
                      << "is a valid ip address already. calling resolve directly...";
        DnsCacheEntity answer;
        answer.name = name;
        answer.lookupName = name;
        answer.address = literal;
        callResolveCallback(entity, answer);
        return;
    }

    if (const std::optional<DnsCacheEntity> answer = queryCache(name)) {
        QOV_LOG_DEBUG << "cache hit for" << name << "ttl" << answer->ttl << "expired on"
                      << answer->expiredTime().toString(Qt::ISODateWithMs)
                      << ", resolve using cache";
        callResolveCallback(entity, answer);
        return;
    }

    bool requesting = false;
    {
        QMutexLocker locker(&m_pendingResolvesLock);
        m_pendingResolves[name].append(entity);
        requesting = isTrustedSourceRequesting(name) || isUntrustedSourceRequesting(name);
    }
    if (requesting) {
        QOV_LOG_DEBUG << "cache not hit for" << name
                      << "and it's requesting. resolve has been queued to wait for request result.";
        return;
    }
    QOV_LOG_DEBUG << "cache not hit for" << name << "and it's not requesting. Start new request.";
    startDoHRequest(name);
    if (m_allowResolveFallbackToUntrustedIfTrustedFailed)
        startSystemRequest(name);
}

void NetworkDnsResolveCenter::callResolveCallback(
    const PendingResolveEntity &entity, const std::optional<DnsCacheEntity> &answer)
{
    if (const auto *addressCallback = std::get_if<AddressCallback>(&entity.callback)) {
        const QString name = answer ? answer->lookupName : entity.name;
        const QHostAddress address = answer ? answer->address : QHostAddress();
        deliver(entity.context,
            [callback = *addressCallback, name, address] { callback(name, address); });
        return;
    }
    deliver(entity.context,
        [callback = std::get<AnswerCallback>(entity.callback), answer] { callback(answer); });
}

void NetworkDnsResolveCenter::startDoHRequest(const QString &name)
{
    QList<DoHRequestSource> claimed;
    for (const QString &endpoint : std::as_const(m_doHServerEndpoints)) {
        const DoHRequestSource source {name, endpoint};
        QMutexLocker locker(&m_doHTableLock);
        if (m_doHTable.contains(source)) {
            locker.unlock();
            QOV_LOG_DEBUG << source << "has been requested already. Ignoring new request.";
            continue;
        }
        // Claimed at once, so callers on other threads see the lookup as in flight.
        m_doHTable.insert(source, nullptr);
        claimed.append(source);
    }
    if (claimed.isEmpty())
        return;
    if (QThread::currentThread() == thread()) {
        createDoHLookups(claimed);
        return;
    }
    // Lookups and their network clients live on the center's thread, which runs the event
    // loop their replies need.
    QMetaObject::invokeMethod(
        this, [this, claimed] { createDoHLookups(claimed); }, Qt::QueuedConnection);
}

void NetworkDnsResolveCenter::createDoHLookups(const QList<DoHRequestSource> &sources)
{
    for (const DoHRequestSource &source : sources) {
        auto *lookup = new NetworkDoHLookup(this);
        lookup->setEndpoint(source.endpoint);
        lookup->setName(source.name);
        lookup->setType(QDnsLookup::A);
        connect(lookup, &NetworkDoHLookup::finished, this,
            [this, source, lookup] { onDoHLookupFinished(source, lookup); });
        {
            QMutexLocker locker(&m_doHTableLock);
            m_doHTable.insert(source, lookup);
        }
        lookup->lookup();
    }
}

void NetworkDnsResolveCenter::onDoHLookupFinished(
    const DoHRequestSource &source, NetworkDoHLookup *lookup)
{
    DnsCacheEntity entity;
    entity.name = source.name;
    entity.lookupName = lookup->name();
    entity.trust = DnsCacheEntity::Trusted;
    entity.sourceKind = DnsCacheEntity::DoH;
    entity.sourceDetail = source.endpoint;
    entity.costTime = lookup->costTime();
    entity.cachedTime = UtcClock::now();
    if (lookup->error() == NetworkDoHLookup::NoError) {
        const QList<NetworkDoHAnswerRecord> records = lookup->result();
        for (const NetworkDoHAnswerRecord &record : records) {
            if (record.type() != QDnsLookup::A)
                continue;
            entity.setAnswerName(record.name());
            entity.address = QHostAddress(record.data());
            entity.ttl = record.timeToLive();
            break;
        }
    }
    updateCache(entity);
    {
        QMutexLocker locker(&m_doHTableLock);
        m_doHTable.remove(source);
    }
    lookup->deleteLater();
    informPendingResolves(source.name);
    informPendingTests(source.name, source, entity);
}

void NetworkDnsResolveCenter::startSystemRequest(const QString &name)
{
    int expected = kSystemLookupNone;
    if (!m_systemLookupId.compare_exchange_strong(expected, kSystemLookupStarting)) {
        QOV_LOG_DEBUG << "there are still lookup running. Request is ignored.";
        return;
    }
    // Started on the center's thread so that its completion always comes: a thread without
    // an event loop would hold the one system lookup slot for ever.
    const auto start = [this, name] {
        const int id = SystemHostResolver::lookupHost(name, this,
            [this, name](const QHostInfo &info) { onSystemLookupFinished(name, info); });
        int starting = kSystemLookupStarting;
        m_systemLookupId.compare_exchange_strong(starting, id);
    };
    if (QThread::currentThread() == thread())
        start();
    else
        QMetaObject::invokeMethod(this, start, Qt::QueuedConnection);
}

void NetworkDnsResolveCenter::startPlainRequest(const QString &name)
{
    // Plain DNS servers are known but never asked.
    Q_UNUSED(name);
}

void NetworkDnsResolveCenter::onSystemLookupFinished(const QString &name, const QHostInfo &info)
{
    DnsCacheEntity entity;
    entity.name = name;
    entity.lookupName = info.hostName();
    entity.trust = DnsCacheEntity::Untrusted;
    entity.sourceKind = DnsCacheEntity::System;
    entity.cachedTime = UtcClock::now();
    if (info.error() != QHostInfo::NoError) {
        QOV_LOG_DEBUG << "system dns resolve of" << name << "failed. error" << info.error()
                      << info.errorString();
    } else {
        QOV_LOG_DEBUG << "addresses" << info.addresses();
        if (!info.addresses().isEmpty()) {
            entity.setAnswerName(info.hostName());
            entity.address = info.addresses().constFirst();
            entity.ttl = kSystemAnswerTtlSecs;
        }
    }
    updateCache(entity);
    m_systemLookupId = kSystemLookupNone;
    informPendingResolves(name);
    informPendingTests(name, SystemRequestSource {name}, entity);
}

void NetworkDnsResolveCenter::informPendingResolves(const QString &name)
{
    QList<PendingResolveEntity> ready;
    std::optional<DnsCacheEntity> answer;
    {
        QMutexLocker locker(&m_pendingResolvesLock);
        const auto it = m_pendingResolves.find(name);
        if (it == m_pendingResolves.end() || it->isEmpty()) {
            QOV_LOG_DEBUG << "There is no pending resolves for" << name;
            return;
        }
        answer = queryCache(name);
        if (!answer && (isTrustedSourceRequesting(name) || isUntrustedSourceRequesting(name))) {
            QOV_LOG_DEBUG << "The cache is not considered to be ready at this time for" << name;
            return;
        }
        QOV_LOG_DEBUG << "cache ready for" << name << "valid?" << (answer ? "true" : "false")
                      << ", informing pending resolves...";
        ready = std::move(*it);
        m_pendingResolves.erase(it);
    }
    // Outside the lock: a callback without context may resolve again at once.
    for (const PendingResolveEntity &entity : std::as_const(ready))
        callResolveCallback(entity, answer);
}

bool NetworkDnsResolveCenter::isRelevantTestLookupRunning(const QString &name)
{
    if (m_testOnlyTriggerCallbackOnDoHRequest)
        return isTrustedSourceRequesting(name);
    return isTrustedSourceRequesting(name) || isUntrustedSourceRequesting(name);
}

void NetworkDnsResolveCenter::test(const QString &name, QObject *context, TestCallback callback)
{
    A_ASSERT(callback);
    bool startDoH = false;
    bool startSystem = false;
    {
        QMutexLocker locker(&m_pendingTestsLock);
        m_pendingTests[name].append(
            PendingTestEntity {contextOf(context), name, std::move(callback)});
        if (m_testOnlyTriggerCallbackOnDoHRequest) {
            startDoH = !isTrustedSourceRequesting(name);
        } else if (!isTrustedSourceRequesting(name) && !isUntrustedSourceRequesting(name)) {
            startDoH = true;
            startSystem = true;
        }
    }
    if (startDoH)
        startDoHRequest(name);
    if (startSystem)
        startSystemRequest(name);
}

void NetworkDnsResolveCenter::informPendingTests(
    const QString &name, const DnsRequestSource &source, const DnsCacheEntity &entity)
{
    QList<PendingTestEntity> listeners;
    {
        QMutexLocker locker(&m_pendingTestsLock);
        const auto it = m_pendingTests.find(name);
        if (it == m_pendingTests.end() || it->isEmpty()) {
            QOV_LOG_DEBUG << "There is no pending tests for" << name;
            return;
        }
        if (entity.trust == DnsCacheEntity::Untrusted && m_testOnlyTriggerCallbackOnDoHRequest) {
            QOV_LOG_DEBUG << "untrusted source finished, but ignored because "
                             "testOnlyTriggerCallbackOnDoHRequest is true.";
            return;
        }
        listeners = *it;
        if (!isRelevantTestLookupRunning(name))
            m_pendingTests.erase(it);
    }
    for (const PendingTestEntity &test : std::as_const(listeners)) {
        deliver(
            test.context, [callback = test.callback, source, entity] { callback(source, entity); });
    }
}

void NetworkDnsResolveCenter::informPendingClients(
    const QString &name, const DnsRequestSource &source, const DnsCacheEntity &entity)
{
    informPendingResolves(name);
    informPendingTests(name, source, entity);
}

void NetworkDnsResolveCenter::polish(
    const QUrl &url, const Headers &headers, QObject *context, PolishCallback callback)
{
    A_ASSERT(callback);
    const std::optional<QPointer<QObject>> callerContext = contextOf(context);
    resolve(url.host(QUrl::FullyDecoded), this,
        AddressCallback([url, headers, callerContext, callback](
                            const QString &lookupName, const QHostAddress &address) {
            if (address.isNull()) {
                deliver(callerContext, [callback, url, headers] { callback(false, url, headers); });
                return;
            }
            QUrl polishedUrl = url;
            polishedUrl.setHost(address.toString(), QUrl::DecodedMode);
            Headers polishedHeaders = headers;
            polishedHeaders.insert("Host", lookupName.toUtf8());
            deliver(callerContext, [callback, polishedUrl, polishedHeaders] {
                callback(true, polishedUrl, polishedHeaders);
            });
        }));
}

void NetworkDnsResolveCenter::polishedDownload(NetworkClient *client, const QUrl &url,
    const QString &savePath, const Headers &headers, qint64 maxBytes)
{
    QPointer<NetworkDnsResolveCenter> center(this);
    polish(url, headers, client,
        [center, client, savePath, maxBytes](
            bool ok, const QUrl &polishedUrl, const Headers &polishedHeaders) {
            if (NetworkDnsResolveCenterImpl::shouldEmitHostNotFoundErrorOnClient(
                    ok, center.data())) {
                // Download callers wait for downloadDidFinish, not requestDidFinish.
                Q_EMIT client->downloadDidFinish(QStringLiteral("Host not found"), 0);
                return;
            }
            QOV_LOG_DEBUG << "headers" << polishedHeaders.keys();
            client->Download(polishedUrl, savePath, polishedHeaders, maxBytes);
        });
}
