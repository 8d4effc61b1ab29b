#include "Component/Service/IM/IMService.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSignalSpy>
#include <QThread>

#include <gtest/gtest.h>

#include "Base/Core/QDateTime/UtcClock.h"
#include "Component/Plugin/Login/LoginPlugin.h"
#include "Component/Service/IM/IMTokenDataModel.h"
#include "support/IMStandinFixture.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"

namespace {

class IMServiceStandinTest : public IMStandinFixture
{
protected:
    // A control call of the stand-in's push channel; the reply's JSON object.
    QJsonObject control(const QByteArray &verb, const QString &path, const QJsonObject &body = {})
    {
        QNetworkAccessManager network;
        QNetworkRequest request(m_server.httpUrl(path));
        request.setRawHeader(StandinServer::controlTokenHeader(), m_server.controlToken());
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        // GET and DELETE go out with an empty body; the other verbs send the JSON object, even
        // when it is empty.
        QNetworkReply *reply = network.sendCustomRequest(request, verb,
            verb == "GET" || verb == "DELETE" ? QByteArray() : QJsonDocument(body).toJson());
        EXPECT_TRUE(qovtest::waitUntil([reply] { return reply->isFinished(); }, 15000));
        const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
        // The status is read once the reply has finished; an unfinished or failed call yields 0
        // and an empty object, and the test goes on because this is an EXPECT.
        EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200)
            << path.toStdString();
        reply->deleteLater();
        return answer;
    }

    // Sends one message with a single element to the signed-in user. The payload is base64 inside
    // the JSON, so its bytes need no escaping.
    void push(const QByteArray &payload)
    {
        control("POST", "/__standin/im/push",
            {{"uid", QString::number(kUid)},
                {"elements",
                    QJsonArray {QJsonObject {
                        {"type", 2}, {"data", QString::fromLatin1(payload.toBase64())}}}}});
    }

    // The push channel's events as "event" names, in order.
    QStringList events()
    {
        QStringList names;
        const QJsonArray all = control("GET", "/__standin/im/events").value("events").toArray();
        for (const QJsonValue &event : all)
            names.append(event.toObject().value("event").toString());
        return names;
    }

    // Starts the channel and waits for the start result.
    bool startAndWait(const std::function<void()> &start)
    {
        // The spy exists before start() runs, so a result emitted during the call is caught too.
        QSignalSpy result(m_service, &IMService::notifyStartIMServerResult);
        start();
        // False means either that no result came within 15 s or that the latest result was a
        // failure. The order of the operands matters: last() is read only once a signal is there.
        return qovtest::waitForSignals(result, 1, 15000) && result.last().at(0).toBool();
    }

    // Counts what the server has recorded since the last clearRequests().
    int signRequests() { return int(requestsFor("/api/vx/im/sign").size()); }
};

TEST_F(IMServiceStandinTest, LoginFetchesTheSignConnectsAndAPushArrivesOnceOnTheGuiThread)
{
    LogCapture log;
    ASSERT_TRUE(startAndWait([] { LoginPlugin::instance()->login(); }));
    EXPECT_TRUE(m_service->isConnectSucceed());
    EXPECT_EQ(signRequests(), 1);
    ASSERT_TRUE(m_service->tokenDataModel());
    const QString sign = m_service->tokenDataModel()->sign();
    EXPECT_EQ(m_service->tokenDataModel()->uid(), "7");
    const auto cached
        = CredentialStore::instance()->get(IMService::kTokenGroup, IMService::kTokenKey);
    ASSERT_TRUE(cached);
    EXPECT_TRUE(cached->contains(sign.toUtf8()));

    QList<QJsonValue> values;
    QList<QThread *> threads;
    QObject::connect(
        m_service, &IMService::notifyIMServerMsg, m_page.get(), [&](const QJsonValue &value) {
            values.append(value);
            threads.append(QThread::currentThread());
        });
    push(R"({"type":"vt-td","data":{"request_id":"r9","success":true}})");
    push(R"({"marker":1})"); // once it is in, a second copy of the first would be too
    ASSERT_TRUE(qovtest::waitUntil([&] { return values.size() >= 2; }, 15000));
    // Lets anything still queued arrive before the count is fixed at two.
    QCoreApplication::processEvents();
    ASSERT_EQ(values.size(), 2);
    EXPECT_EQ(values.at(0).toObject().value("type").toString(), "vt-td");
    EXPECT_EQ(
        values.at(0).toObject().value("data").toObject().value("request_id").toString(), "r9");
    for (QThread *thread : threads)
        EXPECT_EQ(thread, m_service->thread());
    EXPECT_FALSE(log.contains(sign)) << "the signature reached the log";
}

TEST_F(IMServiceStandinTest, CachedRecordIsReusedWithTenMinutesLeftElseFetchedAnew)
{
    // A first real start supplies a sign and application id the server accepts, which the cases
    // below put back as a cached record.
    ASSERT_TRUE(startAndWait([this] { m_service->startIMServer(); }));
    ASSERT_TRUE(m_service->tokenDataModel());
    const QString issuedSign = m_service->tokenDataModel()->sign();
    const int appId = m_service->tokenDataModel()->appId();

    // Cut to whole seconds because the expiration text below has no fraction. With a fraction left
    // in, the 600 s case would come out slightly under 600 and be fetched anew.
    const QDateTime now
        = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch(), Qt::UTC);
    // The first two rows sit on either side of the limit: 600 s left is still reused, 599 s is
    // not. The uid rows have 3600 s left, so only the uid can cause their fetch.
    const struct
    {
        const char *name;
        qint64 secsLeft;
        QString uid;
        bool fetched;
        const char *line;
    } cases[] = {
        {"600 s left", 600, "7", false, "Token Valid!"},
        {"599 s left", 599, "7", true, "Token Invalid! Clear and Fetch"},
        {"another uid", 3600, "8", true, "uid dont match! Clear and Fetch"},
        {"no uid", 3600, "", true, "uid dont match! Clear and Fetch"},
    };
    for (const auto &c : cases) {
        // Ends the session of the round before, so that the start below has to connect again.
        m_service->endIMSDK();
        auto *cachedRecord = new IMTokenDataModel;
        cachedRecord->setAppId(appId);
        cachedRecord->setSign(issuedSign);
        cachedRecord->setUid(c.uid);
        cachedRecord->setExpiration(now.addSecs(c.secsLeft).toString("yyyy-MM-ddThh:mm:ss"));
        m_service->setTokenDataModel(cachedRecord);
        // Makes signRequests() count this round only: 0 for a reused record, 1 for a fetched one.
        ASSERT_TRUE(m_server.clearRequests());
        // Pinned to the same moment the expiration was computed from, so the time left is exactly
        // secsLeft however slowly the test runs.
        UtcClock::pin(now);

        LogCapture log;
        // An EXPECT, not an ASSERT: returning here would skip unpin() and leave the clock fixed
        // for later tests.
        EXPECT_TRUE(startAndWait([this] { m_service->startIMServer(); })) << c.name;
        UtcClock::unpin();
        EXPECT_EQ(signRequests(), c.fetched ? 1 : 0) << c.name;
        EXPECT_TRUE(log.contains(c.line)) << c.name;
        ASSERT_TRUE(m_service->tokenDataModel()) << c.name;
        EXPECT_EQ(m_service->tokenDataModel()->uid(), "7") << c.name;
        // A reused record keeps the issued sign; a fetched one must bring a different sign, which
        // relies on the server issuing a new one per request.
        EXPECT_EQ(m_service->tokenDataModel()->sign() == issuedSign, !c.fetched) << c.name;
    }
}

TEST_F(IMServiceStandinTest, StartingTwiceDeliversEachPushOnce)
{
    QSignalSpy result(m_service, &IMService::notifyStartIMServerResult);
    // The second start comes before the event loop has run, so both fetch a sign. The wait below
    // therefore expects two sign requests, and the pushes then show that the double start does not
    // double the delivery.
    m_service->startIMServer();
    m_service->startIMServer();
    QStringList seen;
    ASSERT_TRUE(qovtest::waitUntil(
        [&] {
            seen = events();
            return signRequests() == 2 && seen.contains("login") && m_service->isConnectSucceed();
        },
        15000))
        << seen.join(',').toStdString() << " signs " << signRequests();

    QList<QJsonValue> values;
    QObject::connect(m_service, &IMService::notifyIMServerMsg, m_page.get(),
        [&](const QJsonValue &value) { values.append(value); });
    push(R"({"type":"vt-p"})");
    // Sent second as a marker: a duplicate of the first push would make the count exceed two.
    push(R"({"marker":1})");
    ASSERT_TRUE(qovtest::waitUntil([&] { return values.size() >= 2; }, 15000));
    QCoreApplication::processEvents();
    ASSERT_EQ(values.size(), 2);
    EXPECT_EQ(values.at(0).toObject().value("type").toString(), "vt-p");
}

TEST_F(IMServiceStandinTest, KickedOfflineIsReported)
{
    ASSERT_TRUE(startAndWait([this] { m_service->startIMServer(); }));
    QSignalSpy kicked(m_service, &IMService::notifyKickedMsg);
    EXPECT_TRUE(control("POST", "/__standin/im/kick", {{"uid", "7"}}).value("kicked").toBool());
    ASSERT_TRUE(qovtest::waitForSignals(kicked, 1, 15000));
    EXPECT_TRUE(kicked.at(0).at(0).toBool());
}

TEST_F(IMServiceStandinTest, DroppedConnectionReportsFailureThenReconnects)
{
    ASSERT_TRUE(startAndWait([this] { m_service->startIMServer(); }));
    // Created after the first start has succeeded, so it records only what the drop causes.
    QSignalSpy result(m_service, &IMService::notifyStartIMServerResult);
    control("POST", "/__standin/im/drop");
    ASSERT_TRUE(qovtest::waitUntil(
        [&] {
            // Looks at the first and last results only, so a sequence such as false, false, true
            // also passes when a reconnect attempt fails in between.
            return result.count() >= 2 && !result.first().at(0).toBool()
                && result.last().at(0).toBool();
        },
        15000));
    EXPECT_TRUE(m_service->isConnectSucceed());

    QList<QJsonValue> values;
    QObject::connect(m_service, &IMService::notifyIMServerMsg, m_page.get(),
        [&](const QJsonValue &value) { values.append(value); });
    // Shows that the new connection delivers messages, beyond merely reporting success.
    push(R"({"type":"vt-p"})");
    ASSERT_TRUE(qovtest::waitUntil([&] { return !values.isEmpty(); }, 15000));
}

TEST_F(IMServiceStandinTest, LogoutReachesTheServerBeforeTheConnectionCloses)
{
    ASSERT_TRUE(startAndWait([this] { m_service->startIMServer(); }));
    // Attached after the start, so only the change made by the logout is counted.
    QSignalSpy changed(m_service, &IMService::tokenDataModelChanged);
    LoginPlugin::instance()->logout();
    // Checked without a turn of the event loop: the record has to be gone from memory and from the
    // credential store by the time logout() returns.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(m_service->tokenDataModel());
    EXPECT_FALSE(CredentialStore::instance()->get(IMService::kTokenGroup, IMService::kTokenKey));

    QStringList seen;
    // The connection closes later than logout() returns, so the server's event list is polled
    // until "close" shows up.
    ASSERT_TRUE(qovtest::waitUntil(
        [&] {
            seen = events();
            return seen.contains("close");
        },
        15000));
    const qsizetype logout = seen.lastIndexOf("logout");
    // lastIndexOf gives -1 for a missing entry, which would pass the comparison below as less than
    // the index of "close".
    ASSERT_GE(logout, 0) << seen.join(',').toStdString();
    EXPECT_LT(logout, seen.lastIndexOf("close")) << seen.join(',').toStdString();
}

TEST_F(IMServiceStandinTest, FailedSignFetchReportsFailure)
{
    // The refusal is in the envelope's code field; the route sets no HTTP status of its own.
    StandinRoute refused;
    refused.path = "/api/vx/im/sign";
    refused.headers = {{"Content-Type", "application/json"}};
    refused.body = R"({"code":520,"error":"busy","timestamp":1})";
    ASSERT_TRUE(m_server.addRoute(refused));
    EXPECT_FALSE(startAndWait([this] { m_service->startIMServer(); }));
    EXPECT_FALSE(m_service->isConnectSucceed());
    EXPECT_FALSE(m_service->tokenDataModel());
}

} // namespace
