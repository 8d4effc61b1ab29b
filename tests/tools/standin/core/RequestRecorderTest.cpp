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

// A small byte limit, so that a few uploads overflow it.
class RecorderLimitTest : public StandinFixture
{
protected:
    static constexpr qint64 LimitBytes = 1000 * 1000;

    void SetUp() override
    {
        m_server.setExtraArguments(
            {QStringLiteral("--record-limit-bytes"), QString::number(LimitBytes)});
        StandinFixture::SetUp();
    }

    void upload(int index, qsizetype size)
    {
        fetch(m_server.httpUrl(QStringLiteral("/upload/%1").arg(index)), "POST",
            QByteArray(size, static_cast<char>('0' + index)));
    }

    QStringList recordedPaths()
    {
        QStringList paths;
        for (const StandinRequest &r : m_server.requests())
            paths << r.path;
        return paths;
    }
};

TEST_F(RecorderLimitTest, OldestRequestsGoOnceTheBodiesPassTheLimit)
{
    for (int i = 1; i <= 5; ++i)
        upload(i, 300 * 1000);

    const QList<StandinRequest> requests = m_server.requests();
    ASSERT_EQ(requests.size(), 3) << m_server.errorString().toStdString();
    qint64 kept = 0;
    for (int i = 0; i < requests.size(); ++i) {
        EXPECT_EQ(requests.at(i).path, QStringLiteral("/upload/%1").arg(i + 3));
        EXPECT_EQ(requests.at(i).body, QByteArray(300 * 1000, static_cast<char>('3' + i)));
        kept += requests.at(i).body.size();
    }
    EXPECT_LE(kept, LimitBytes);
}

TEST_F(RecorderLimitTest, RequestLargerThanTheWholeLimitIsKeptAloneUntilTheNext)
{
    upload(1, 1000);
    upload(2, LimitBytes + 1);
    EXPECT_EQ(recordedPaths(), QStringList {QStringLiteral("/upload/2")});
    upload(3, 1000);
    EXPECT_EQ(recordedPaths(), QStringList {QStringLiteral("/upload/3")});
}

} // namespace
