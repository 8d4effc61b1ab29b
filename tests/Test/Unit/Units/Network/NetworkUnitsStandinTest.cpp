#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

#include "Base/Core/Path/PathHelper.h"
#include "Component/DataManagement/FileManager.h"
#include "Component/DnsResolveCenter/NetworkDoHLookup.h"
#include "Component/QOVNetworkEngine/RestFixture.h"
#include "Test/Unit/Units/Network/ChoiceDialogPress.h"
#include "Test/Unit/Units/Network/TestNetworkDoHLookup.h"
#include "Test/Unit/Units/Network/TestNetworkDownloadUnit.h"
#include "Test/Unit/Units/Network/TestNetworkUnit.h"
#include "support/AlertClicker.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"
#include "support/ScopedEnv.h"
#include "support/TempHome.h"
#include "tools/standin/StorageSigning.h"

namespace {

// The last component of this path is also the name that the downloaded file gets in the client
// set-up folder.
const QString kObjectPath
    = QStringLiteral("/qov-standin/app/conf/client/5d41402abc4b2a76b9719d911017c592.json");
const QString kFileName = QStringLiteral("5d41402abc4b2a76b9719d911017c592.json");

QStringList linesWith(const LogCapture &capture, const QString &text)
{
    return capture.messages().filter(text);
}

// Adds set-up requests, a temporary home and a runner for the REST unit to the server fixture. A
// fixture object is built for each test, so files and log-ins of one test do not reach the next.
class NetworkUnitsStandinTest : public RestFixture
{
protected:
    // One request to the stand-in, waited for; the reply's HTTP status (0 without one).
    int send(const QByteArray &verb, const QUrl &url,
        const QList<QPair<QByteArray, QByteArray>> &headers, const QByteArray &body,
        QByteArray *replyBody = nullptr)
    {
        QNetworkRequest request(url);
        request.setSslConfiguration(m_server.sslConfiguration());
        for (const auto &header : headers)
            request.setRawHeader(header.first, header.second);
        // The network manager leaves the deletion of a reply to its caller, hence the unique_ptr.
        std::unique_ptr<QNetworkReply> reply(m_network.sendCustomRequest(request, verb, body));
        // A timeout is recorded as a failure but does not leave the function; the status returned
        // then fails the caller's comparison with 200.
        EXPECT_TRUE(qovtest::waitUntil([&reply] { return reply->isFinished(); }, 15000));
        if (replyBody)
            *replyBody = reply->readAll();
        return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    }

    // Stores bytes at path of the stand-in's storage as a signed-in account does.
    void storeObject(const QString &path, const QByteArray &bytes)
    {
        // Storing takes three steps: the log-in token buys temporary storage credentials, these
        // sign the headers, and the signed PUT carries the bytes.
        const QByteArray login = signIn(7, 3600);
        QByteArray stsBody;
        // The credential and what it signs go over TLS, as the program's own requests do.
        ASSERT_EQ(send("GET", m_server.httpsUrl(QStringLiteral("/api/vx/oss/sts")),
                      {{"token", login}}, {}, &stsBody),
            200);
        const QJsonObject sts = QJsonDocument::fromJson(stsBody)
                                    .object()
                                    .value(QStringLiteral("data"))
                                    .toObject()
                                    .value(QStringLiteral("sts_token"))
                                    .toObject();
        const QByteArray date = QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toLatin1();
        // The headers are made for this verb, path and body, so the PUT below has to send the same
        // three. JSON keys are case-sensitive: "access_Secret" needs its capital S, or an empty
        // secret would be used.
        const auto headers = signedStorageHeaders("PUT", path, bytes,
            sts.value(QStringLiteral("access_key")).toString().toUtf8(),
            sts.value(QStringLiteral("access_Secret")).toString().toUtf8(),
            sts.value(QStringLiteral("security_token")).toString().toUtf8(), date);
        ASSERT_EQ(send("PUT", m_server.httpsUrl(path), headers, bytes), 200);
    }

    // Runs the REST unit once; its one "Request result" line.
    static QString runRestUnit()
    {
        // The capture starts before the unit does, so that even a line logged during exec() is
        // caught.
        LogCapture capture;
        TestNetworkUnit unit;
        unit.exec();
        EXPECT_TRUE(qovtest::waitUntil(
            [&capture] { return capture.contains(QStringLiteral("Request result")); }, 35000));
        const QStringList lines = linesWith(capture, QStringLiteral("Request result"));
        EXPECT_EQ(lines.size(), 1);
        // value(0) gives an empty string when no line came, so the caller's checks fail instead of
        // reading out of range.
        return lines.value(0);
    }

    TempHome m_home;
    QNetworkAccessManager m_network;
};

TEST_F(NetworkUnitsStandinTest, LooksUpEveryNameAtBothEndpointsAndDeletesEachLookUp)
{
    // The hosts of these three addresses are the first three names that the unit looks up, which
    // the check of names() below confirms.
    const ScopedEnv online("QOV_SERVER_URL", "https://api.qov.test");
    const ScopedEnv test("QOV_SERVER_URL_TEST", "https://api-test.qov.test");
    const ScopedEnv develop("QOV_SERVER_URL_DEVELOP", "https://api-dev.qov.test");
    const QString resolve = m_server.httpsUrl(QStringLiteral("/resolve")).toString();
    // The second endpoint has a path of its own and is addressed as localhost. Both go into one
    // variable, separated by a comma, and the unit has to query both.
    QUrl dnsQuery = m_server.httpsUrl(QStringLiteral("/dns-query"));
    dnsQuery.setHost(QStringLiteral("localhost"));
    const ScopedEnv endpoints(
        "QOV_DOH_ENDPOINTS", (resolve + QLatin1Char(',') + dnsQuery.toString()).toUtf8());
    const QStringList known = {QStringLiteral("api.qov.test"), QStringLiteral("api-test.qov.test"),
        QStringLiteral("api-dev.qov.test")};
    ASSERT_TRUE(m_server.control("POST", QStringLiteral("/__standin/doh/names"),
        QJsonDocument(QJsonObject {{QStringLiteral("names"), QJsonArray::fromStringList(known)}})
            .toJson(QJsonDocument::Compact),
        200));
    ASSERT_EQ(TestNetworkDoHLookup::names().mid(0, 3), known);
    ASSERT_TRUE(TestNetworkDoHLookup::names().at(3).endsWith(QLatin1String(".invalid")));

    LogCapture capture;
    TestNetworkDoHLookup unit;
    unit.exec();
    // Four names at two endpoints make 8 look-ups, held as children of the unit. The second exec()
    // adds 8 more, hence the 16 pending lines.
    EXPECT_EQ(unit.findChildren<NetworkDoHLookup *>().size(), 8);
    unit.exec();
    EXPECT_EQ(linesWith(capture, QStringLiteral("lookup pending for")).size(), 16);
    ASSERT_TRUE(qovtest::waitUntil(
        [&capture] {
            return linesWith(capture, QStringLiteral("lookup finished with error:")).size() == 16;
        },
        30000));
    ASSERT_TRUE(qovtest::waitUntil([&unit] {
        // Handling events outside a running event loop need not deliver deferred deletes, so they
        // are sent explicitly before the children are counted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return unit.findChildren<NetworkDoHLookup *>().isEmpty();
    }));

    const QStringList finished = linesWith(capture, QStringLiteral("lookup finished with error:"));
    // The made-up name fails at both endpoints, in both runs, with no records.
    EXPECT_EQ(finished.filter(QStringLiteral("error: NoAnswerError and result: QList() , costTime"))
                  .size(),
        4);
    for (const QString &name : known) {
        SCOPED_TRACE(name.toStdString());
        // Answers carry the fully qualified name with its closing dot, such as "api.qov.test.".
        // Two endpoints in two runs give 4 lines a name; with the 4 failures that is 3 * 4 + 4 =
        // 16.
        const QStringList answered
            = finished.filter(QStringLiteral("error: NoError and result: "
                                             "QList(NetworkDoHAnswerRecord{\"")
                + name + QStringLiteral(".\" -> \"127.0.0.1\"(A), ttl: 300, birthTime: "));
        EXPECT_EQ(answered.size(), 4);
        EXPECT_EQ(linesWith(capture, QStringLiteral("lookup pending for ") + name).size(), 4);
    }
    // Sixteen requests for sixteen look-ups: the second run asks the server again instead of
    // reusing the answers of the first.
    const QList<StandinRequest> requests = m_server.requests();
    EXPECT_EQ(requests.size(), 16);
}

TEST_F(NetworkUnitsStandinTest, DownloadStoresTheFileUnderItsNameBeforeTheQuery)
{
    const ScopedEnv develop("QOV_SERVER_URL_DEVELOP", apiBaseUrl().toUtf8());
    const QByteArray config = R"({"region":"standin"})";
    storeObject(kObjectPath, config);
    // Storing the object has already sent a PUT to the same path, which would otherwise count
    // among the requests checked below.
    ASSERT_TRUE(m_server.clearRequests());
    const QString destination
        = PathHelper::appendComponent(FileManager::getClientSetUpFolderPath(), kFileName);
    // The folder must not exist yet, so that the download is what creates it and the listing at
    // the end shows nothing older.
    ASSERT_FALSE(QDir(FileManager::getClientSetUpFolderPath()).exists());

    LogCapture capture;
    TestNetworkDownloadUnit unit;
    unit.exec();
    // The success toast is the signal that the file is complete; the checks below read it without
    // further waiting.
    ASSERT_TRUE(qovtest::waitUntil(
        [this] { return toastTexts().contains(QString::fromUtf8("下载成功")); }, 15000));
    QFile file(destination);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), config);
    EXPECT_TRUE(capture.contains(destination));
    // The query "v=1" reaches the server but is not part of the local name. The exact folder
    // listing would also show a leftover partial file.
    const QList<StandinRequest> gets = requestsFor(kObjectPath);
    ASSERT_EQ(gets.size(), 1);
    EXPECT_EQ(gets.first().query, QStringLiteral("v=1"));
    EXPECT_EQ(QDir(FileManager::getClientSetUpFolderPath()).entryList(QDir::Files),
        QStringList {kFileName});
}

TEST_F(NetworkUnitsStandinTest, AFailedDownloadShowsItsMessageInAnAlertAndKeepsNoFile)
{
    const ScopedEnv develop("QOV_SERVER_URL_DEVELOP", apiBaseUrl().toUtf8());
    LogCapture capture;
    // No object is stored in this test, so the same download that succeeds above has nothing to
    // fetch.
    TestNetworkDownloadUnit unit;
    // Set up before exec(), so that it is already waiting when the alert opens.
    AlertClicker clicker(QString(), 0, 15000);
    unit.exec();
    ASSERT_TRUE(clicker.waitClicked());
    EXPECT_FALSE(clicker.title().isEmpty());
    EXPECT_EQ(clicker.buttonTexts(), QStringList {QString::fromUtf8("取消")});
    // Pressing the alert's one button ends in the "Cancelled" line. Waiting for it first means
    // that the toast and file checks see the final state.
    EXPECT_TRUE(
        qovtest::waitUntil([&capture] { return capture.contains(QStringLiteral("Cancelled")); }));
    EXPECT_FALSE(toastTexts().contains(QString::fromUtf8("下载成功")));
    EXPECT_FALSE(QFile::exists(
        PathHelper::appendComponent(FileManager::getClientSetUpFolderPath(), kFileName)));
}

TEST_F(NetworkUnitsStandinTest, RestRequestLogsTheDataOrTheCustomFailure)
{
    const QString path = QStringLiteral("/api/vx/auth/conf");
    {
        SCOPED_TRACE("answered");
        EXPECT_TRUE(runRestUnit().contains(QStringLiteral("Request result QJsonObject(")));
        const QList<StandinRequest> requests = requestsFor(path);
        ASSERT_EQ(requests.size(), 1);
        EXPECT_TRUE(requests.first().query.contains(QStringLiteral("testKey=testValue")));
    }
    {
        SCOPED_TRACE("aborted");
        // The route takes over the path that answered in the first block and breaks the connection
        // off, so the unit has to report its custom failure.
        StandinRoute route;
        route.path = path;
        route.abort = true;
        ASSERT_TRUE(m_server.addRoute(route));
        // Toasts of the first block are still in the list; the count taken here separates them
        // from the new one.
        const qsizetype toastsBefore = toastTexts().size();
        const QString line = runRestUnit();
        const QString failure = QString::fromUtf8("定制失败Toast(");
        EXPECT_TRUE(line.contains(QStringLiteral("Request result ") + failure))
            << line.toStdString();
        ASSERT_TRUE(qovtest::waitUntil(
            [this, toastsBefore] { return toastTexts().size() > toastsBefore; }));
        // "Request result " is 15 characters long, so the message starts right behind it. A toast
        // must equal that remainder as a whole, since contains() on a string list compares entire
        // entries.
        const QString message = line.mid(line.indexOf(QStringLiteral("Request result ")) + 15);
        EXPECT_TRUE(toastTexts().mid(toastsBefore).contains(message))
            << toastTexts().join(QLatin1Char('|')).toStdString();
    }
}

} // namespace
