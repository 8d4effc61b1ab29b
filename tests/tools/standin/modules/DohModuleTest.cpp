#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <vector>

#include "tools/standin/StandinFixture.h"

namespace {

class DohModuleTest : public StandinFixture
{
protected:
    DohModuleTest()
    {
        m_server.setTlsNames({QStringLiteral("api.qov.test"), QStringLiteral("127.0.0.7")});
    }

    QList<QPair<QByteArray, QByteArray>> tokenHeader() const
    {
        return {{StandinServer::controlTokenHeader(), m_server.controlToken()},
            {"Content-Type", "application/json"}};
    }
    // The A record data of a lookup, "" without "Answer", or "status <n>" for an HTTP error.
    QString lookup(const QString &path, const QString &query)
    {
        const FetchResult r = fetch(m_server.httpsUrl(path + QLatin1Char('?') + query), "GET", {},
            {}, m_server.sslConfiguration());
        if (r.status != 200)
            return QStringLiteral("status %1").arg(r.status);
        EXPECT_EQ(r.header("Content-Type"), "application/dns-json");
        const QJsonObject reply = QJsonDocument::fromJson(r.body).object();
        const QJsonArray answers = reply.value(QStringLiteral("Answer")).toArray();
        if (!reply.contains(QStringLiteral("Answer")))
            return QStringLiteral("Status %1").arg(reply.value(QStringLiteral("Status")).toInt(-1));
        EXPECT_EQ(answers.size(), 1);
        const QJsonObject record = answers.at(0).toObject();
        EXPECT_EQ(record.value(QStringLiteral("type")).toInt(), 1);
        EXPECT_EQ(record.value(QStringLiteral("TTL")).toInt(), 300);
        return record.value(QStringLiteral("name")).toString() + QLatin1Char(' ')
            + record.value(QStringLiteral("data")).toString();
    }
};

TEST_F(DohModuleTest, AnswersCertificateNamesOnBothRoutes)
{
    const std::vector<std::tuple<QString, QString, QString>> cases = {
        {"/dns-query", "name=api.qov.test&type=1", "api.qov.test. 127.0.0.1"},
        {"/resolve", "name=API.qov.test.&type=A", "api.qov.test. 127.0.0.1"},
        {"/resolve", "name=api.qov.test", "api.qov.test. 127.0.0.1"},
        {"/dns-query", "name=api.qov.test&type=28", "Status 0"},
        {"/dns-query", "name=other.qov.test&type=1", "Status 3"},
        // An address on the certificate is no name.
        {"/dns-query", "name=127.0.0.7&type=1", "Status 3"},
        {"/dns-query", "type=1", "status 400"},
        {"/dns-query", "name=a%20b&type=1", "status 400"},
    };
    for (const auto &[path, query, expected] : cases) {
        SCOPED_TRACE(query.toStdString());
        EXPECT_EQ(lookup(path, query), expected);
    }
}

TEST_F(DohModuleTest, ControlAddsNamesWithTheRunsTokenOnly)
{
    const QUrl names = m_server.httpUrl(QStringLiteral("/__standin/doh/names"));
    const QByteArray body = R"({"names":["extra.qov.test"]})";
    EXPECT_EQ(fetch(names, "POST", body, {{"Content-Type", "application/json"}}).status, 403);
    EXPECT_EQ(lookup("/dns-query", "name=extra.qov.test&type=1"), "Status 3");

    EXPECT_EQ(fetch(names, "POST", R"({"names":[7]})", tokenHeader()).status, 400);
    EXPECT_EQ(fetch(names, "POST", "[", tokenHeader()).status, 400);
    const FetchResult added = fetch(names, "POST", body, tokenHeader());
    ASSERT_EQ(added.status, 200);
    EXPECT_EQ(QJsonDocument::fromJson(added.body).object().value("names").toArray(),
        (QJsonArray {"api.qov.test", "extra.qov.test"}));
    EXPECT_EQ(lookup("/dns-query", "name=extra.qov.test&type=1"), "extra.qov.test. 127.0.0.1");

    ASSERT_EQ(fetch(names, "DELETE", {}, tokenHeader()).status, 200);
    EXPECT_EQ(lookup("/dns-query", "name=extra.qov.test&type=1"), "Status 3");
    EXPECT_EQ(lookup("/dns-query", "name=api.qov.test&type=1"), "api.qov.test. 127.0.0.1");
}

} // namespace
