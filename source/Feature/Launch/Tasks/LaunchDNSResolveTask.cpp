/*
 * Checks that the current API server's host name resolves, and reports only success or failure;
 * the address itself is not kept. start() picks one of two resolvers, and both answer through a
 * lambda that ends in emitFinish or emitError. A failure pauses the queue until the user retries.
 */
#include "Feature/Launch/Tasks/LaunchDNSResolveTask.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QUrl>

#include "Base/Core/Log/QOVLog.h"
#include "Component/DnsResolveCenter/NetworkDnsResolveCenter.h"
#include "Component/DnsResolveCenter/SystemHostResolver.h"
#include "Component/QOVNetworkEngine/QOVNetworkEngine.h"

namespace {

// Shared by both look-ups, so the dialog reads the same whichever resolver answered.
const QString kFinishText = QStringLiteral("Host Look Up Success");
const QString kFailText = QStringLiteral("Host Look Up Failed");

} // namespace

LaunchDNSResolveTask::LaunchDNSResolveTask(QObject *parent)
    : LaunchBaseTask(parent)
{ }

void LaunchDNSResolveTask::start()
{
    // Only the host part is looked up; scheme, port and path are dropped.
    const QString host
        = QUrl(QOVNetworkEngine::instance()->getCurrentServerURL()).host(QUrl::FullyDecoded);
    QOV_LOG_DEBUG << QStringLiteral("Look up host : ") + host;

    // The task is the context of either look-up: an answer for a task already gone is dropped.
    NetworkDnsResolveCenter *center = NetworkDnsResolveCenter::instance();
    if (center && center->customResolveEnabled()) {
        center->resolve(host, this,
            NetworkDnsResolveCenter::AddressCallback(
                [this](const QString &, const QHostAddress &address) {
                    // This callback carries no error code: a null address is the failure.
                    if (address.isNull()) {
                        QOV_LOG_DEBUG << "Reachable:: false";
                        emitError(LaunchTaskErrorInfo(0, kFailText));
                        return;
                    }
                    emitFinish(LaunchTaskFinishInfo(kFinishText));
                }));
        // Keeps the system look-up from running too, which could produce a second report.
        return;
    }
    SystemHostResolver::lookupHost(host, this, [this](const QHostInfo &info) {
        if (info.error() != QHostInfo::NoError) {
            QOV_LOG_DEBUG << "Reachable:: false, error:" << info.errorString();
            emitError(LaunchTaskErrorInfo(0, kFailText));
            return;
        }
        emitFinish(LaunchTaskFinishInfo(kFinishText));
    });
}

void LaunchDNSResolveTask::retry()
{
    // Reads the server URL and the resolver setting again, so a change made since the failure
    // takes effect.
    start();
}
