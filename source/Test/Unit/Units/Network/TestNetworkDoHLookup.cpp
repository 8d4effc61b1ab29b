#include "Test/Unit/Units/Network/TestNetworkDoHLookup.h"

#include <QMetaEnum>
#include <QSet>
#include <QUrl>

#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/Network/ServerEndpoints.h"
#include "Component/DnsResolveCenter/NetworkDoHAnswerRecord.h"
#include "Component/DnsResolveCenter/NetworkDoHLookup.h"

namespace {

// The reserved top-level label guarantees that no resolver knows the name.
const char *const kUnresolvableName = "qovstudio-devtools-lookup.invalid";

template <typename Enum>
const char *enumeratorName(Enum value)
{
    const char *key = QMetaEnum::fromType<Enum>().valueToKey(static_cast<int>(value));
    return key ? key : "?";
}

} // namespace

QDebug operator<<(QDebug debug, const NetworkDoHAnswerRecord &record)
{
    const QDebugStateSaver saver(debug);
    debug.nospace().quote() << "NetworkDoHAnswerRecord{" << record.name() << " -> " << record.data()
                            << "(" << enumeratorName(record.type())
                            << "), ttl: " << record.timeToLive()
                            << ", birthTime: " << record.birthTime() << "}";
    return debug;
}

TestNetworkDoHLookup::TestNetworkDoHLookup(QObject *parent)
    : TestBaseUnit(parent)
{ }

QStringList TestNetworkDoHLookup::names()
{
    QStringList names;
    for (const int type :
        {ServerEndpoints::Online, ServerEndpoints::Test, ServerEndpoints::Develop})
        names << QUrl(ServerEndpoints::apiBaseUrl(type)).host();
    names << QString::fromLatin1(kUnresolvableName);
    return names;
}

void TestNetworkDoHLookup::exec()
{
    const QStringList endpointList = ServerEndpoints::dohEndpoints();
    const QSet<QString> endpoints(endpointList.cbegin(), endpointList.cend());
    for (const QString &name : names()) {
        for (const QString &endpoint : endpoints) {
            auto *lookup = new NetworkDoHLookup(this);
            lookup->setEndpoint(endpoint);
            lookup->setName(name);
            QOV_LOG_DEBUG << "lookup pending for" << name << "at endpoint" << endpoint;
            connect(lookup, &NetworkDoHLookup::finished, this, [lookup] {
                QOV_LOG_DEBUG << "lookup finished with error:" << enumeratorName(lookup->error())
                              << "and result:" << lookup->result() << ", costTime"
                              << lookup->costTime();
                lookup->deleteLater();
            });
            lookup->lookup();
        }
    }
}
