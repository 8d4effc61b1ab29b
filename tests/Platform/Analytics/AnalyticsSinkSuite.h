#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

#include "support/StandinServer.h"
#include "support/TempHome.h"

// One stand-in server for a test suite (routes and records cleared before every test), a
// fresh home per test, and the batches the sink route received. GUI thread only.
class AnalyticsSinkSuite : public TempHomeTest
{
public:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

protected:
    void SetUp() override;

    StandinServer &server() { return *s_server; }
    // The stand-in's sink address with a query, as the client is given it.
    QString sinkUrl(const QString &query = QStringLiteral("token=t0k3n&project=default")) const;
    // Adds the route or fails the test.
    void addRoute(const StandinRoute &route);

    // The requests that reached "/sa", oldest first.
    QList<StandinRequest> sinkRequests();
    // Every record of every batch that reached "/sa", in order.
    QList<QJsonObject> sinkRecords();
    // The "event" of each tracked record.
    QStringList sinkEventNames();
    bool waitForSinkRequests(int count, int timeoutMs = 10000);

    // Non-empty lines of a staging file.
    static QStringList stagingLines(const QString &path);

private:
    static std::unique_ptr<StandinServer> s_server;
};
