#include "Component/DnsResolveCenter/DnsTestSupport.h"

#include <QMetaObject>

#include <gtest/gtest.h>

#include <atomic>

namespace dnstest {

namespace {

std::atomic<int> s_nextLookupId {1000};

QHostInfo notFound(const QString &name)
{
    QHostInfo info;
    info.setHostName(name);
    info.setError(QHostInfo::HostNotFound);
    info.setErrorString(QStringLiteral("Host not found"));
    return info;
}

// Before any test: requests of this executable reach only loopback ports. The endpoints
// point at a closed port, the system resolver finds nothing.
class DnsSandbox : public ::testing::Environment
{
public:
    void SetUp() override
    {
        qputenv("QOV_DOH_ENDPOINTS", "https://127.0.0.1:1/dns-query");
        installNotFoundResolver();
    }
};

[[maybe_unused]] ::testing::Environment *const s_sandbox
    = ::testing::AddGlobalTestEnvironment(new DnsSandbox);

} // namespace

void installNotFoundResolver()
{
    SystemHostResolver::setBackend(
        [](const QString &name, QObject *context, const SystemHostResolver::Completion &done) {
            // Queued, so done runs only after the id below has been returned to the caller. With
            // context as the receiver, Qt drops the call if context is destroyed first.
            QMetaObject::invokeMethod(
                context, [done, name] { done(notFound(name)); }, Qt::QueuedConnection);
            return s_nextLookupId++;
        });
}

ScriptedSystemResolver::ScriptedSystemResolver()
{
    SystemHostResolver::setBackend(
        [this](const QString &name, QObject *context, const SystemHostResolver::Completion &done) {
            m_lookups.append(Lookup {name, context, done});
            return s_nextLookupId++;
        });
}

ScriptedSystemResolver::~ScriptedSystemResolver()
{
    installNotFoundResolver();
}

QStringList ScriptedSystemResolver::names() const
{
    QStringList names;
    for (const Lookup &lookup : m_lookups)
        names << lookup.name;
    return names;
}

void ScriptedSystemResolver::answer(int index, const QHostAddress &address)
{
    ASSERT_LT(index, m_lookups.size());
    Lookup &lookup = m_lookups[index];
    ASSERT_FALSE(lookup.answered);
    lookup.answered = true;
    // The requester is gone: the lookup counts as answered, but its completion is not run.
    if (!lookup.context)
        return;
    if (address.isNull()) {
        lookup.done(notFound(lookup.name));
        return;
    }
    QHostInfo info;
    info.setHostName(lookup.name);
    info.setAddresses({address});
    lookup.done(info);
}

SilentServer::SilentServer()
{
    QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
        // One signal may stand for several waiting connections, so take them until none is left.
        // The sockets are children of m_server and die with it.
        while (QTcpSocket *socket = m_server.nextPendingConnection())
            m_held.append(socket);
    });
    // Port 0 lets the system pick a free port; endpoint() reads it back.
    EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost, 0));
}

QString SilentServer::endpoint() const
{
    return QStringLiteral("http://127.0.0.1:%1/dns-query").arg(m_server.serverPort());
}

ScopedDefaultSsl::ScopedDefaultSsl(const QSslConfiguration &configuration)
    : m_previous(QSslConfiguration::defaultConfiguration())
{
    QSslConfiguration::setDefaultConfiguration(configuration);
}

ScopedDefaultSsl::~ScopedDefaultSsl()
{
    QSslConfiguration::setDefaultConfiguration(m_previous);
}

} // namespace dnstest
