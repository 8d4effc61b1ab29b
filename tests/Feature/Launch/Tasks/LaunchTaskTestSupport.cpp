#include "LaunchTaskTestSupport.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QMetaObject>
#include <QPointer>
#include <QUrl>

#include "Base/Core/MetaRegistry/MetaRegistry.h"
#include "Base/Core/Network/ServerEndpoints.h"
#include "Component/DnsResolveCenter/NetworkDnsResolveCenter.h"
#include "Component/DnsResolveCenter/SystemHostResolver.h"
#include "Component/Plugin/ClientSetup/ClientSetUpPlugin.h"
#include "Component/QOVNetworkEngine/QOVNetworkEngine.h"

namespace {

QStringList s_systemLookups;

QList<QHostAddress> addresses(const QStringList &texts)
{
    QList<QHostAddress> result;
    for (const QString &text : texts)
        result.append(QHostAddress(text));
    return result;
}

void restoreResolveCenter()
{
    if (NetworkDnsResolveCenter *center = NetworkDnsResolveCenter::instance()) {
        center->resetForTesting(
            ServerEndpoints::dohEndpoints(), addresses(ServerEndpoints::plainDnsServers()));
    }
}

} // namespace

TaskReports::TaskReports(LaunchBaseTask *task)
    : m_context(std::make_unique<QObject>())
{
    QObject *context = m_context.get();
    QObject::connect(task, &LaunchBaseTask::taskDidStart, context,
        [this](const QString &text) { events.append(QStringLiteral("start:") + text); });
    QObject::connect(task, &LaunchBaseTask::taskProgressDidChange, context,
        [this](const LaunchTaskProgressInfo &info) {
            events.append(QStringLiteral("progress:%1:%2").arg(info.progress).arg(info.message));
        });
    QObject::connect(
        task, &LaunchBaseTask::taskDidFinish, context, [this](const LaunchTaskFinishInfo &info) {
            events.append(QStringLiteral("finish:") + info.message);
        });
    QObject::connect(
        task, &LaunchBaseTask::taskDidFail, context, [this](const LaunchTaskErrorInfo &info) {
            events.append(QStringLiteral("fail:%1:%2").arg(info.code).arg(info.message));
        });
}

QStringList TaskReports::outcomes() const
{
    QStringList result;
    for (const QString &event : events) {
        if (event.startsWith(QLatin1String("finish:")) || event.startsWith(QLatin1String("fail:")))
            result.append(event);
    }
    return result;
}

StandinServer *LaunchStandinTest::s_server = nullptr;

void LaunchStandinTest::SetUpTestSuite()
{
    MetaRegistry::registerMetaTypes(); // the configuration's records are built by type name
    s_server = new StandinServer;
    s_server->setTlsNames({kKnownHost});
    ASSERT_TRUE(s_server->start()) << s_server->errorString().toStdString();
    s_server->trustCaForLoopback();
}

void LaunchStandinTest::TearDownTestSuite()
{
    delete s_server;
    s_server = nullptr;
}

void LaunchStandinTest::SetUp()
{
    ASSERT_TRUE(m_home.isValid());
    ASSERT_NE(s_server, nullptr);
    ASSERT_TRUE(s_server->clearRoutes());
    useServerHost(QStringLiteral("127.0.0.1"));
    QOVNetworkEngine::instance()->setServerType(QOVNetworkEngine::Online);
    ClientSetUpPlugin::instance()->setDataModel(nullptr);

    SystemHostResolver::setBackend(
        [](const QString &name, QObject *context, SystemHostResolver::Completion done) {
            s_systemLookups.append(name);
            static int nextId = 1;
            const int id = nextId++;
            QMetaObject::invokeMethod(
                context,
                [name, id, done] {
                    QHostInfo info(id);
                    info.setHostName(name);
                    if (name == QLatin1String("localhost")) {
                        info.setAddresses({QHostAddress(QHostAddress::LocalHost)});
                    } else {
                        info.setError(QHostInfo::HostNotFound);
                        info.setErrorString(QStringLiteral("Host not found"));
                    }
                    done(info);
                },
                Qt::QueuedConnection);
            return id;
        });
    resetResolving();
}

void LaunchStandinTest::resetResolving()
{
    ASSERT_TRUE(s_server->clearRequests());
    s_systemLookups.clear();
    NetworkDnsResolveCenter::instance()->resetForTesting(
        {s_server->httpUrl(QStringLiteral("/dns-query")).toString()}, {});
}

void LaunchStandinTest::TearDown()
{
    setResolveBypass(false);
    ClientSetUpPlugin::instance()->setDataModel(nullptr);
    restoreResolveCenter();
    SystemHostResolver::setBackend({});
    m_serverUrl.reset();
}

void LaunchStandinTest::useServerHost(const QString &host)
{
    m_serverUrl.reset();
    m_serverUrl = std::make_unique<ScopedEnv>("QOV_SERVER_URL",
        QStringLiteral("https://%1:%2").arg(host).arg(s_server->httpsPort()).toUtf8());
}

void LaunchStandinTest::setResolveBypass(bool bypass)
{
    NetworkDnsResolveCenter *center = NetworkDnsResolveCenter::instance();
    center->customResolveEnabled(); // the setter compares with the last value read
    center->setCustomResolveEnabled(!bypass);
}

void LaunchStandinTest::serveFile(const QString &path, const QByteArray &body, int status)
{
    StandinRoute route;
    route.path = path;
    route.status = status;
    route.body = body;
    ASSERT_TRUE(s_server->addRoute(route)) << s_server->errorString().toStdString();
}

QList<StandinRequest> LaunchStandinTest::requestsFor(const QString &path)
{
    QList<StandinRequest> result;
    for (const StandinRequest &request : s_server->requests()) {
        if (request.path == path)
            result.append(request);
    }
    return result;
}

QStringList LaunchStandinTest::systemLookups() const
{
    return s_systemLookups;
}
