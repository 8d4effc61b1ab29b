#include "Base/Core/Network/StandinSuite.h"

#include <QDir>

std::unique_ptr<StandinServer> StandinSuite::s_server;

void StandinSuite::SetUpTestSuite()
{
    s_server = std::make_unique<StandinServer>();
    s_server->setTlsNames({QString::fromLatin1(kCertificateName)});
    if (!s_server->start())
        ADD_FAILURE() << s_server->errorString().toStdString();
}

void StandinSuite::TearDownTestSuite()
{
    s_server.reset();
}

void StandinSuite::SetUp()
{
    ASSERT_TRUE(s_server && s_server->isRunning()) << "the stand-in server is not running";
    ASSERT_TRUE(s_server->clearRoutes()) << s_server->errorString().toStdString();
    ASSERT_TRUE(s_server->clearRequests()) << s_server->errorString().toStdString();
}

void StandinSuite::addRoute(const StandinRoute &route)
{
    ASSERT_TRUE(s_server->addRoute(route)) << s_server->errorString().toStdString();
}

QStringList StandinSuite::filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

TrustStandinCa::TrustStandinCa(const StandinServer &server)
    : m_saved(QSslConfiguration::defaultConfiguration())
{
    QSslConfiguration::setDefaultConfiguration(server.sslConfiguration());
}

TrustStandinCa::~TrustStandinCa()
{
    QSslConfiguration::setDefaultConfiguration(m_saved);
}
