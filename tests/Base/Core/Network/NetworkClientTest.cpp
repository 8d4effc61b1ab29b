#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QHttpMultiPart>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <cmath>

#include "Base/Core/Network/NetworkClient.h"
#include "Base/Core/Network/StandinSuite.h"
#include "support/QtWaiters.h"

namespace {

class NetworkClientTest : public StandinSuite
{
protected:
    QString target() const { return QDir(m_home.tempDir()).filePath(QStringLiteral("got.bin")); }

    NetworkClient m_client;
};

TEST_F(NetworkClientTest, AnswersInTheOrderTheRepliesFinish)
{
    addRoute({"GET", "/slow", 200, {}, "slow", 300});
    addRoute({"GET", "/fast", 200, {}, "fast"});
    QSignalSpy spy(&m_client, &NetworkClient::requestDidFinish);
    m_client.Get(server().httpUrl("/slow"), {}, 0);
    m_client.Get(server().httpUrl("/fast"), {}, 0);
    ASSERT_TRUE(qovtest::waitForSignals(spy, 2));
    EXPECT_EQ(spy[0][0].toByteArray(), QByteArray("fast"));
    EXPECT_EQ(spy[1][0].toByteArray(), QByteArray("slow"));
    EXPECT_GE(spy[1][2].toLongLong(), 300);
}

TEST_F(NetworkClientTest, EveryRequestKindAnswersOnceWithTheTasksResults)
{
    addRoute({"*", "/item", 200, {}, "done"});
    addRoute({"GET", "/gone", 410, {}, "gone body"});
    auto *form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentDispositionHeader, "form-data; name=\"f\"");
    part.setBody("part");
    form->append(part);

    QSignalSpy spy(&m_client, &NetworkClient::requestDidFinish);
    const QHash<QByteArray, QByteArray> headers {{"X-Api", "1"}};
    m_client.Post(server().httpUrl("/item"), headers, "post body", 0);
    ASSERT_TRUE(qovtest::waitForSignals(spy, 1));
    m_client.PostMultiPart(server().httpUrl("/item"), headers, form, 0);
    ASSERT_TRUE(qovtest::waitForSignals(spy, 2));
    m_client.Put(server().httpUrl("/item"), headers, "put body", 0);
    ASSERT_TRUE(qovtest::waitForSignals(spy, 3));
    m_client.Delete(server().httpUrl("/item"), headers, 0);
    ASSERT_TRUE(qovtest::waitForSignals(spy, 4));
    m_client.Get(server().httpUrl("/gone"), headers, 0);
    ASSERT_TRUE(qovtest::waitForSignals(spy, 5));
    QCoreApplication::processEvents();
    ASSERT_EQ(spy.size(), 5);

    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(spy[i][0].toByteArray(), QByteArray("done"));
        EXPECT_EQ(spy[i][1].value<QOVNetworkResult>(), QOVNetworkResult {});
    }
    EXPECT_EQ(spy[4][0].toByteArray(), QByteArray("gone body"));
    EXPECT_EQ(spy[4][1].value<QOVNetworkResult>().error, QNetworkReply::ContentGoneError);
    EXPECT_EQ(spy[4][2].toLongLong(), 0);

    const QList<StandinRequest> requests = server().requests();
    ASSERT_EQ(requests.size(), 5);
    const QList<QByteArray> methods = {"POST", "POST", "PUT", "DELETE", "GET"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(requests[i].method, methods[i]);
        EXPECT_EQ(requests[i].header("X-Api"), QByteArray("1"));
    }
    EXPECT_EQ(requests[0].body, QByteArray("post body"));
    EXPECT_TRUE(requests[1].body.contains("part"));
    EXPECT_EQ(requests[2].body, QByteArray("put body"));
}

// The stand-in always sends a length; this one answers without any, so the total stays
// unknown until the connection closes. The body comes in two halves 150 ms apart.
class LengthlessServer : public QObject
{
public:
    explicit LengthlessServer(const QByteArray &body)
        : m_body(body)
    {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            QTcpSocket *socket = m_server.nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                if (!socket->readAll().contains("\r\n\r\n"))
                    return;
                const qsizetype half = m_body.size() / 2;
                socket->write("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + m_body.left(half));
                QTimer::singleShot(150, socket, [this, socket, half] {
                    socket->write(m_body.mid(half));
                    socket->disconnectFromHost();
                });
            });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        });
    }
    QUrl url() const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1/f").arg(m_server.serverPort()));
    }

private:
    QTcpServer m_server;
    QByteArray m_body;
};

TEST_F(NetworkClientTest, DownloadProgressIsAFractionAndZeroWithoutAKnownTotal)
{
    addRoute({"GET", "/known", 200, {}, QByteArray(2000, 'k'), 0, false, -1, 500, 20});
    addRoute({"GET", "/empty", 200, {}, {}});
    LengthlessServer lengthless(QByteArray(3000, 'u'));
    enum class Total { Known, Zero, Unknown };
    struct Case
    {
        Total kind;
        QUrl url;
        qint64 size;
    };
    const QList<Case> cases = {
        {Total::Known, server().httpUrl("/known"), 2000},
        {Total::Zero, server().httpUrl("/empty"), 0},
        {Total::Unknown, lengthless.url(), 3000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        QFile::remove(target());
        QSignalSpy progress(&m_client, &NetworkClient::downloadPorgessDidChange);
        QSignalSpy finished(&m_client, &NetworkClient::downloadDidFinish);
        m_client.Download(c.url, target(), {});
        ASSERT_TRUE(qovtest::waitForSignals(finished));
        EXPECT_EQ(finished[0][0].toString(), QString());
        EXPECT_GE(finished[0][1].toLongLong(), 0);
        EXPECT_EQ(QFileInfo(target()).size(), c.size);
        QList<float> fractions;
        for (const QList<QVariant> &step : std::as_const(progress)) {
            fractions << step[0].toFloat();
            ASSERT_TRUE(std::isfinite(fractions.last()));
            EXPECT_TRUE(fractions.last() >= 0.0F && fractions.last() <= 1.0F);
        }
        ASSERT_FALSE(fractions.isEmpty());
        switch (c.kind) {
        case Total::Known:
            EXPECT_EQ(fractions.last(), 1.0F);
            break;
        case Total::Zero:
            EXPECT_EQ(fractions, QList<float>(fractions.size(), 0.0F));
            break;
        case Total::Unknown:
            // Qt learns the total when the connection closes and says so in the last step.
            ASSERT_GE(fractions.size(), 2);
            EXPECT_EQ(fractions.first(), 0.0F);
            break;
        }
    }
}

TEST_F(NetworkClientTest, CapsReachEachRequestAndEachDownload)
{
    addRoute({"*", "/two-kib", 200, {}, QByteArray(2048, 't')});
    const QUrl url = server().httpUrl("/two-kib");
    m_client.setMaxReplyBytes(1024);
    QSignalSpy replies(&m_client, &NetworkClient::requestDidFinish);
    m_client.Get(url, {}, 0);
    m_client.Post(url, {}, "body", 0);
    ASSERT_TRUE(qovtest::waitForSignals(replies, 2));
    for (const QList<QVariant> &reply : std::as_const(replies))
        EXPECT_EQ(reply[1].value<QOVNetworkResult>().error, NetworkTask::kTooLargeError);

    QSignalSpy failed(&m_client, &NetworkClient::downloadDidFail);
    QSignalSpy finished(&m_client, &NetworkClient::downloadDidFinish);
    m_client.Download(url, target(), {}, 1024);
    ASSERT_TRUE(qovtest::waitForSignals(finished));
    EXPECT_FALSE(finished[0][0].toString().isEmpty());
    ASSERT_EQ(failed.size(), 1);
    EXPECT_EQ(failed[0][0].toInt(), 200);
    EXPECT_EQ(failed[0][1].toInt(), static_cast<int>(NetworkTask::kTooLargeError));
    EXPECT_FALSE(QFile::exists(target()));

    // The request cap is not the download's.
    m_client.Download(url, target(), {});
    ASSERT_TRUE(qovtest::waitForSignals(finished, 2));
    EXPECT_EQ(finished[1][0].toString(), QString());
    EXPECT_EQ(QFileInfo(target()).size(), 2048);
}

TEST_F(NetworkClientTest, DownloadFailureCarriesTheErrorAndNoTime)
{
    QSignalSpy finished(&m_client, &NetworkClient::downloadDidFinish);
    m_client.Download(QUrl(QStringLiteral("ftp://127.0.0.1/x")), target(), {});
    ASSERT_TRUE(qovtest::waitForSignals(finished));
    EXPECT_EQ(finished[0][0].toString(), QStringLiteral("下载地址非法！"));
    EXPECT_EQ(finished[0][1].toLongLong(), 0);
}

} // namespace
