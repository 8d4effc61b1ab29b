/*
 * Keeps one process-wide client state and moves records from Track and ProfileSetOnceString
 * through the staging queue to the sink. Init must succeed first; until then, and again after
 * Shutdown, calls that queue records return false and Flush does nothing. The state mutex covers
 * the identity, the sink URL and the queue, and it is free during a transfer, so tracking goes on
 * meanwhile. Flush and Shutdown both take the flush mutex before the state mutex, which keeps them
 * from blocking each other for good.
 */
#include "Platform/Analytics/Sdk.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutex>
#include <QMutexLocker>
#include <QUrl>

#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/Network/NetworkPolicy.h"
#include "Platform/Analytics/internal/BatchSender.h"
#include "Platform/Analytics/internal/StagingQueue.h"

namespace sensors_analytics {

namespace {

struct State
{
    // Held for a whole flush, so flushes take turns and Shutdown waits for them.
    QMutex flushMutex;
    // Guards everything below; never held while a batch is on the wire.
    QMutex mutex;
    bool initialized = false;
    bool logEnabled = false;
    QUrl serverUrl;
    QString anonymousId; // empty when the first id was a login id
    QString distinctId;
    QString loginId;
    internal::StagingQueue queue;
};

State &state()
{
    // Never destroyed: a service torn down during static destruction may still shut down.
    static State *s_state = new State;
    return *s_state;
}

// Caller holds state().mutex.
QJsonObject newRecord(const State &s, const QString &type, const QJsonObject &properties)
{
    QJsonObject record;
    record.insert(QStringLiteral("type"), type);
    record.insert(QStringLiteral("time"), QDateTime::currentMSecsSinceEpoch());
    // The identity is fixed when the record is queued, so a later Login does not change records
    // already waiting.
    record.insert(QStringLiteral("distinct_id"), s.distinctId);
    if (!s.loginId.isEmpty())
        record.insert(QStringLiteral("login_id"), s.loginId);
    // After Init with the non-login id "a" and Login("u"), a record holds distinct_id "u",
    // login_id "u" and anonymous_id "a", so both ids appear together.
    if (!s.anonymousId.isEmpty())
        record.insert(QStringLiteral("anonymous_id"), s.anonymousId);
    record.insert(QStringLiteral("properties"), properties);
    return record;
}

// Caller holds state().mutex.
bool enqueue(State &s, const QJsonObject &record)
{
    // Init demands a bound of at least 1, so the record given up is an old one and the new one
    // stays.
    if (s.queue.append(record) > 0)
        QOV_LOG_WARN << "analytics staging is full; the oldest record was dropped";
    // A staging file that cannot be written is logged by its writer; the record stays queued.
    return true;
}

} // namespace

bool Sdk::Init(const QString &stagingFilePath, const QString &serverUrl, const QString &distinctId,
    bool isLoginId, int maxStagingRecords)
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    if (s.initialized) {
        QOV_LOG_WARN << "analytics client is already set up";
        return false;
    }
    if (stagingFilePath.isEmpty() || distinctId.isEmpty() || maxStagingRecords < 1) {
        QOV_LOG_WARN << "analytics client needs a staging file, a distinct id and a bound";
        return false;
    }
    // StrictMode leaves a malformed address invalid instead of repairing it.
    const QUrl url(serverUrl, QUrl::StrictMode);
    if (!serverUrl.isEmpty() && !NetworkPolicy::allowsUrl(url)) {
        // The URL carries the sink's token: it never reaches the log.
        QOV_LOG_WARN << "analytics sink URL refused: it must be https, or plain http to this "
                        "machine, with a host";
        return false;
    }

    // Nothing above changes the state, so a refused Init can be tried again with other arguments.
    s.serverUrl = serverUrl.isEmpty() ? QUrl() : url;
    s.distinctId = distinctId;
    s.loginId = isLoginId ? distinctId : QString();
    s.anonymousId = isLoginId ? QString() : distinctId;
    // Must come before load, which reads the path and the bound set here. It also turns mirroring
    // off, so AppendRecordsToDisk has to follow each Init.
    s.queue.reset(stagingFilePath, maxStagingRecords);
    const int loaded = s.queue.load();
    if (!s.queue.lastFileError().isEmpty())
        QOV_LOG_WARN << "analytics staging file:" << s.queue.lastFileError();
    if (s.serverUrl.isEmpty())
        QOV_LOG_INFO << "analytics sink not configured; records stay staged";
    if (loaded > 0)
        QOV_LOG_INFO << "analytics records staged by an earlier run:" << loaded;
    s.initialized = true;
    return true;
}

void Sdk::EnableLog(bool enable)
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    s.logEnabled = enable;
}

void Sdk::AppendRecordsToDisk(bool enable)
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    if (!s.initialized)
        return;
    s.queue.setMirroring(enable);
}

bool Sdk::Track(const QString &eventName, const PropertiesNode &properties)
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    if (!s.initialized || eventName.isEmpty())
        return false;
    QJsonObject record = newRecord(s, QStringLiteral("track"), properties.Values());
    record.insert(QStringLiteral("event"), eventName);
    return enqueue(s, record);
}

bool Sdk::Login(const QString &loginId)
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    if (!s.initialized || loginId.isEmpty())
        return false;
    s.loginId = loginId;
    s.distinctId = loginId;
    return true;
}

bool Sdk::ProfileSetOnceString(const QString &key, const QString &value)
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    if (!s.initialized || key.isEmpty())
        return false;
    return enqueue(s, newRecord(s, QStringLiteral("profile_set_once"), {{key, value}}));
}

void Sdk::Flush()
{
    State &s = state();
    // Without turns, two flushes could read the same front records and send them twice.
    QMutexLocker flushLock(&s.flushMutex);
    for (;;) {
        QUrl url;
        QList<internal::StagingQueue::Record> batch;
        {
            QMutexLocker lock(&s.mutex);
            if (!s.initialized || s.serverUrl.isEmpty())
                return;
            // The batch is copied and stays queued. With 120 records waiting, batches of 50, 50
            // and 20 go out, and a fourth round finds the queue empty and returns.
            batch = s.queue.front(kBatchSize);
            url = s.serverUrl;
        }
        if (batch.isEmpty())
            return;

        QJsonArray records;
        for (const internal::StagingQueue::Record &record : batch)
            records.append(record.data);
        const QString error = internal::BatchSender::send(
            url, QJsonDocument(records).toJson(QJsonDocument::Compact), kTransferTimeoutMs);

        QMutexLocker lock(&s.mutex);
        if (!s.initialized)
            return;
        if (!error.isEmpty()) {
            if (s.logEnabled)
                QOV_LOG_INFO << "analytics flush failed:" << error
                             << "- records kept:" << s.queue.size();
            return;
        }
        // Removal goes by sequence number because the queue may have changed during the transfer.
        // If 1 to 50 were sent and a full queue gave up 1 to 3 meanwhile, this removes 4 to 50;
        // removing fifty by count would also lose 51 to 53, which were not sent.
        s.queue.removeThrough(batch.last().sequence);
        if (s.logEnabled)
            QOV_LOG_DEBUG << "analytics records sent:" << batch.size();
    }
}

void Sdk::Shutdown()
{
    State &s = state();
    QMutexLocker flushLock(&s.flushMutex);
    QMutexLocker lock(&s.mutex);
    if (!s.initialized)
        return;
    // Once the staging file holds the queue (clear waits for it), only memory is released.
    s.queue.clear();
    s.serverUrl.clear();
    s.distinctId.clear();
    s.loginId.clear();
    s.anonymousId.clear();
    // logEnabled is left as it is, so the choice made with EnableLog carries over to the next
    // Init.
    s.initialized = false;
}

bool Sdk::IsInitialized()
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    return s.initialized;
}

int Sdk::PendingCount()
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    // Records of a batch in transfer are still counted, as they leave the queue after the sink's
    // answer.
    return s.queue.size();
}

void Sdk::WaitForStaging()
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    // The state mutex stays held during the wait, so no record can be queued until the file is
    // written.
    s.queue.waitForFile();
}

} // namespace sensors_analytics
