#include "tools/standin/StandinFixture.h"

namespace {

using RequestRecorderTest = StandinFixture;

TEST_F(RequestRecorderTest, RecordsMethodPathQueryHeadersBodyAndOrder)
{
    const QByteArray binary("a\0b\xff", 4);
    fetch(m_server.httpUrl(QStringLiteral("/first")));
    fetch(m_server.httpUrl(QStringLiteral("/a%20b/c?x=1&y=two%20words")), "PUT", binary,
        {{"X-Test", "value 1"}, {"Content-Type", "application/octet-stream"}});

    const QList<StandinRequest> requests = m_server.requests();
    ASSERT_EQ(requests.size(), 2); // control calls are not recorded
    EXPECT_LT(requests.at(0).sequence, requests.at(1).sequence);
    EXPECT_EQ(requests.at(0).path, "/first");

    const StandinRequest &put = requests.at(1);
    EXPECT_EQ(put.method, "PUT");
    EXPECT_EQ(put.path, "/a b/c");
    EXPECT_EQ(put.query, "x=1&y=two%20words");
    EXPECT_EQ(put.header("x-test"), "value 1");
    EXPECT_EQ(put.header("Content-Type"), "application/octet-stream");
    EXPECT_EQ(
        put.header("Host"), QByteArray("127.0.0.1:") + QByteArray::number(m_server.httpPort()));
    EXPECT_EQ(put.body, binary);
    EXPECT_FALSE(put.tls);
}

TEST_F(RequestRecorderTest, ClearingForgetsEarlierRequestsOnly)
{
    fetch(m_server.httpUrl(QStringLiteral("/before")));
    ASSERT_TRUE(m_server.clearRequests()) << m_server.errorString().toStdString();
    fetch(m_server.httpUrl(QStringLiteral("/after")));

    const QList<StandinRequest> requests = m_server.requests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.first().path, "/after");
}

} // namespace
