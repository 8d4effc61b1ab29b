#include "Platform/Analytics/AnalyticsSinkSuite.h"

#include <QFile>
#include <QJsonDocument>

#include "Platform/Analytics/Sdk.h"
#include "support/QtWaiters.h"

std::unique_ptr<StandinServer> AnalyticsSinkSuite::s_server;

void AnalyticsSinkSuite::SetUpTestSuite()
{
    s_server = std::make_unique<StandinServer>();
    if (!s_server->start())
        ADD_FAILURE() << s_server->errorString().toStdString();
    // A sink that gets its token is an https one.
    s_server->trustCaForLoopback();
}

void AnalyticsSinkSuite::TearDownTestSuite()
{
    s_server.reset();
}

void AnalyticsSinkSuite::SetUp()
{
    // A failed start in SetUpTestSuite leaves the server object in place, so both the pointer and
    // its running state are checked.
    ASSERT_TRUE(s_server && s_server->isRunning()) << "the stand-in server is not running";
    ASSERT_TRUE(s_server->clearRoutes()) << s_server->errorString().toStdString();
    ASSERT_TRUE(s_server->clearRequests()) << s_server->errorString().toStdString();
}

QString AnalyticsSinkSuite::sinkUrl(const QString &query) const
{
    return s_server->httpUrl(QStringLiteral("/sa?") + query).toString();
}

void AnalyticsSinkSuite::addRoute(const StandinRoute &route)
{
    ASSERT_TRUE(s_server->addRoute(route)) << s_server->errorString().toStdString();
}

QList<StandinRequest> AnalyticsSinkSuite::sinkRequests()
{
    QList<StandinRequest> found;
    for (const StandinRequest &request : s_server->requests()) {
        // The path is compared without the query, so the token and project don't matter here.
        if (request.path == QLatin1String("/sa"))
            found << request;
    }
    return found;
}

QList<QJsonObject> AnalyticsSinkSuite::sinkRecords()
{
    QList<QJsonObject> records;
    for (const StandinRequest &request : sinkRequests()) {
        // A body that is not a JSON array yields no records instead of failing.
        for (const QJsonValue &record : QJsonDocument::fromJson(request.body).array())
            records << record.toObject();
    }
    return records;
}

QStringList AnalyticsSinkSuite::sinkEventNames()
{
    QStringList names;
    for (const QJsonObject &record : sinkRecords()) {
        if (record.value(QStringLiteral("type")).toString() == QLatin1String("track"))
            names << record.value(QStringLiteral("event")).toString();
    }
    return names;
}

bool AnalyticsSinkSuite::waitForSinkRequests(int count, int timeoutMs)
{
    // Counts afresh on every poll; more requests than asked for also end the wait.
    return qovtest::waitUntil([&] { return sinkRequests().size() >= count; }, timeoutMs);
}

QStringList AnalyticsSinkSuite::stagingLines(const QString &path)
{
    // The file follows the queue off the tracking thread.
    sensors_analytics::Sdk::WaitForStaging();
    QFile file(path);
    // A file that can't be opened reads as no lines, just like an emptied one.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
