#pragma once

#include <QString>

#include "Platform/Analytics/PropertiesNode.h"

// Any thread; Flush blocks until its batches are answered, so call it off the GUI thread.
namespace sensors_analytics {

// The analytics client: records are queued (bounded, mirrored to the staging file while
// AppendRecordsToDisk is on) and posted to the sink by Flush as JSON arrays of at most
// kBatchSize records. A batch leaves the queue only once the sink has accepted it, so a
// failed flush keeps everything for the next one. One client per process; every call is
// safe while a flush runs on another thread.
class Sdk
{
public:
    static constexpr int kBatchSize = 50;
    static constexpr int kTransferTimeoutMs = 15000;

    // Sets the client up. stagingFilePath: the file of records not yet sent (read now,
    // written once AppendRecordsToDisk is on). serverUrl: the sink, an address the network
    // rule allows (https, or plain http to this machine); empty means no sink, so records
    // only accumulate. distinctId: who events belong to until Login; isLoginId marks it as
    // a login id. maxStagingRecords: the bound of the queue. False, leaving the client off,
    // for an empty staging path or distinct id, a malformed or refused URL, a bound below 1,
    // or a client already set up.
    static bool Init(const QString &stagingFilePath, const QString &serverUrl,
        const QString &distinctId, bool isLoginId, int maxStagingRecords);
    // The client's own progress lines (batches sent, failures); warnings always log.
    static void EnableLog(bool enable);
    // Whether unsent records are kept in the staging file.
    static void AppendRecordsToDisk(bool enable);

    // Queues the event; false when the client is off or the name is empty.
    static bool Track(const QString &eventName, const PropertiesNode &properties);
    // Later records belong to the login id; false when off or the id is empty.
    static bool Login(const QString &loginId);
    // Queues a profile change setting the property only where it is not set yet.
    static bool ProfileSetOnceString(const QString &key, const QString &value);

    // Sends the queue in batches until it is empty or a batch fails. Concurrent calls
    // take turns. Nothing happens while the client is off or without a sink.
    static void Flush();
    // Waits for a running flush, keeps the queue in the staging file (when appending to
    // disk) and switches the client off; Init may follow.
    static void Shutdown();

    static bool IsInitialized();
    // Records waiting for the sink.
    static int PendingCount();
    // The staging file follows the queue off the caller's thread; this blocks until it
    // holds the records as they are now.
    static void WaitForStaging();
};

} // namespace sensors_analytics
