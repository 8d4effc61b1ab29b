#include "Component/Plugin/ClientSetup/ConfigApiFixture.h"

#include <QJsonDocument>
#include <QJsonObject>

#include "Component/Plugin/ClientSetup/ClientSetUpPlugin.h"
#include "Component/Plugin/Region/RegionPlugin.h"

namespace {

// A configuration or region left by another test would be used instead of the stand-in's.
void forgetConfiguration()
{
    ClientSetUpPlugin::instance()->setDataModel(nullptr);
    RegionPlugin::instance()->setDataModel(nullptr);
    RegionPlugin::instance()->setDefaultRegion(QString());
}

} // namespace

void ConfigApiFixture::SetUp()
{
    ASSERT_TRUE(m_home.isValid());
    forgetConfiguration();
    RestFixture::SetUp();
}

void ConfigApiFixture::TearDown()
{
    RestFixture::TearDown();
    forgetConfiguration();
}

QString ConfigApiFixture::baseUrl() const
{
    return apiBaseUrl();
}

void ConfigApiFixture::answerData(const QString &path, const QByteArray &dataJson, int delayMs)
{
    StandinRoute route;
    route.path = path;
    route.headers = {{"Content-Type", "application/json"}};
    route.body = R"({"code": 200, "timestamp": 0, "data": )" + dataJson + "}";
    route.delayMs = delayMs;
    ASSERT_TRUE(m_server.addRoute(route)) << m_server.errorString().toStdString();
}

void ConfigApiFixture::answerError(const QString &path, int code, const QString &message)
{
    StandinRoute route;
    route.path = path;
    route.headers = {{"Content-Type", "application/json"}};
    route.body = QJsonDocument(QJsonObject {{"code", code}, {"timestamp", 0}, {"error", message}})
                     .toJson(QJsonDocument::Compact);
    ASSERT_TRUE(m_server.addRoute(route)) << m_server.errorString().toStdString();
}

void ConfigApiFixture::serveFile(const QString &path, const QByteArray &body, int status)
{
    StandinRoute route;
    route.path = path;
    route.status = status;
    route.body = body;
    ASSERT_TRUE(m_server.addRoute(route)) << m_server.errorString().toStdString();
}

void ConfigApiFixture::signIn(qint64 uid)
{
    RestFixture::signIn(uid, 3600);
}
