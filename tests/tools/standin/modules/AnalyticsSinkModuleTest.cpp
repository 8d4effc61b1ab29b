#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <vector>

#include "tools/standin/StandinFixture.h"

namespace {

using AnalyticsSinkModuleTest = StandinFixture;

struct SinkCase
{
    const char *name;
    QString query;
    QByteArray verb;
    QByteArray body;
    int status;
};

TEST_F(AnalyticsSinkModuleTest, AcceptsWellFormedBatchesOnly)
{
    const QString ok = QStringLiteral("token=5b2fa4c1e73d9b06&project=default");
    const std::vector<SinkCase> cases = {
        {"batch", ok, "POST", R"([{"type":"track","event":"A"},{"type":"profile_set_once"}])", 200},
        {"empty batch", ok, "POST", "[]", 200},
        {"no token", "project=default", "POST", "[]", 401},
        {"no project", "token=5b2fa4c1e73d9b06", "POST", "[]", 401},
        {"not JSON", ok, "POST", "[{", 400},
        {"an object", ok, "POST", R"({"type":"track"})", 400},
        {"record without type", ok, "POST", R"([{"event":"A"}])", 400},
        {"other method", ok, "GET", {}, 405},
    };
    for (const SinkCase &c : cases) {
        SCOPED_TRACE(c.name);
        const FetchResult r = fetch(m_server.httpUrl(QStringLiteral("/sa?") + c.query), c.verb,
            c.body, {{"Content-Type", "application/json"}});
        EXPECT_EQ(r.status, c.status) << r.body.toStdString();
        if (c.status == 200) {
            const QJsonObject reply = QJsonDocument::fromJson(r.body).object();
            EXPECT_EQ(reply.value("code").toInt(-1), 0);
            EXPECT_EQ(
                reply.value("accepted").toInt(-1), QJsonDocument::fromJson(c.body).array().size());
        }
    }
    // The batches stay readable through the recorded requests.
    const QList<StandinRequest> requests = m_server.requests();
    ASSERT_FALSE(requests.isEmpty());
    EXPECT_EQ(requests.first().path, "/sa");
    EXPECT_EQ(requests.first().body, cases.front().body);
}

} // namespace
