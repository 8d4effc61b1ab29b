#include <QSignalSpy>

#include "Base/Core/QDateTime/UtcClock.h"
#include "Component/Service/OSS/OSSService.h"
#include "Component/Service/OSS/OSSTokenDataModel.h"
#include "Component/Service/OSS/OSSTokenRefresher.h"
#include "Component/Service/OSS/OssFixture.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"

namespace {

// Expires so far ahead that it also stays valid under the clock pinned to 2030. It carries no uid,
// since the refresher adds that itself. The capital S in access_Secret is part of the key and
// appears again in the cached record.
const QByteArray kSts = R"({"access_key":"AK","access_Secret":"SK","security_token":"ST",)"
                        R"("endpoint":"https://127.0.0.1:1","bucket":"b",)"
                        R"("expiration":"2999-01-01T00:00:00"})";

struct RefreshRun
{
    // Means that no reply has come yet; the wait in runRefresh() ends as soon as it changes,
    // whatever the code is.
    int code = -1;
    bool beforeReturn = false;
    int changes = 0;
};

RefreshRun runRefresh()
{
    RefreshRun run;
    OSSTokenRefresher refresher;
    // Starts counting here, so the credential a test has put in place beforehand is not included.
    QSignalSpy changed(OSSService::instance(), &OSSService::tokenDataModelChanged);
    bool returned = false;
    QObject::connect(
        &refresher, &OSSTokenRefresher::refreshFinished, [&](const QOVNetworkReply &reply) {
            run.code = reply.code;
            run.beforeReturn = !returned;
        });
    refresher.refresh();
    returned = true;
    // Keeps the refresher, a local, alive until its reply has arrived; the connection ends with it
    // on return.
    EXPECT_TRUE(qovtest::waitUntil([&] { return run.code != -1; }, 15000));
    run.changes = static_cast<int>(changed.count());
    return run;
}

} // namespace

using OSSTokenRefresherTest = OssFixture;

TEST_F(OSSTokenRefresherTest, NoCredentialFetchesOneAndCachesItForTheUser)
{
    signInUser(42);
    answerSts(kSts);

    const RefreshRun run = runRefresh();

    EXPECT_EQ(run.code, 200);
    // A fetched credential can only arrive through the event loop, after refresh() has returned.
    EXPECT_FALSE(run.beforeReturn);
    EXPECT_EQ(stsRequestCount(), 1);
    const QList<StandinRequest> sent = requestsFor(QStringLiteral("/api/vx/oss/sts"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first().method, "GET");
    EXPECT_FALSE(sent.first().header("token").isEmpty()); // goes out with the login token

    OSSTokenDataModel *current = OSSService::instance()->tokenDataModel();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->accessKey(), "AK");
    EXPECT_EQ(current->accessSecret(), "SK");
    EXPECT_EQ(current->uid(), "42");
    const QByteArray cached = cachedRecord();
    EXPECT_TRUE(cached.contains(R"("access_Secret":"SK")")) << cached.toStdString();
    EXPECT_TRUE(cached.contains(R"("uid":"42")"));
}

TEST_F(OSSTokenRefresherTest, GivesUpACredentialWithLessThan180SecondsLeft)
{
    signInUser(42);
    answerSts(kSts);
    // The text has no zone and is read as local time, so the pinned instant varies with the
    // machine. The cases don't mind, because credential() counts its seconds from the same clock.
    UtcClock::pin(QDateTime::fromString("2030-05-01T12:00:00", Qt::ISODate).toUTC());

    struct Case
    {
        qint64 secsLeft;
        bool requests;
    };
    // The limit itself is still good enough: 180 s left is used as it is, 179 s leads to a
    // request, and so does a credential that expired 5 s ago.
    for (const Case &c : {Case {180, false}, Case {179, true}, Case {-5, true}}) {
        SCOPED_TRACE(c.secsLeft);
        // Clears the requests of the case before, so that the count below is for this one alone.
        ASSERT_TRUE(m_server.clearRequests());
        OSSService::instance()->setTokenDataModel(credential("42", c.secsLeft));

        const RefreshRun run = runRefresh();

        // Using the held credential also reports 200, so callers need not tell the two ways apart.
        EXPECT_EQ(run.code, 200);
        EXPECT_EQ(run.beforeReturn, !c.requests);
        EXPECT_EQ(stsRequestCount(), c.requests ? 1 : 0);
    }
}

TEST_F(OSSTokenRefresherTest, CredentialOfAnotherUserIsClearedThenFetched)
{
    signInUser(42);
    // The request fails so that what is left afterwards shows the clearing.
    answer(QStringLiteral("/api/vx/oss/sts"), R"({"code":520,"error":"down"})");
    OSSService::instance()->setTokenDataModel(credential("7", 3600));
    // Makes sure that a record was cached at all; otherwise finding none at the end would prove
    // nothing.
    ASSERT_FALSE(cachedRecord().isEmpty());
    LogCapture log;

    const RefreshRun run = runRefresh();

    EXPECT_EQ(run.code, 520);
    EXPECT_TRUE(log.contains("uid dont match! Clear and Fetch"));
    // The one change is the clearing. The failed request that follows adds none.
    EXPECT_EQ(run.changes, 1);
    EXPECT_EQ(OSSService::instance()->tokenDataModel(), nullptr);
    EXPECT_TRUE(cachedRecord().isEmpty());
    EXPECT_EQ(stsRequestCount(), 1);
}

TEST_F(OSSTokenRefresherTest, NobodySignedInUsesACredentialWithoutUid)
{
    // The fixture signs nobody in, so an empty uid counts as a match and the credential is used
    // without a request.
    OSSService::instance()->setTokenDataModel(credential(QString(), 3600));

    const RefreshRun run = runRefresh();

    EXPECT_EQ(run.code, 200);
    EXPECT_TRUE(run.beforeReturn);
    EXPECT_EQ(stsRequestCount(), 0);
}

TEST_F(OSSTokenRefresherTest, FailedRequestPassesTheReplyOnAndKeepsTheExpiredCredential)
{
    signInUser(42);
    answer(QStringLiteral("/api/vx/oss/sts"), R"({"code":451,"error":"no storage"})");
    // 10 s is below the limit of 180 s, so a request goes out, but the uid matches and nothing is
    // cleared beforehand.
    OSSTokenDataModel *expired = credential("42", 10);
    OSSService::instance()->setTokenDataModel(expired);

    const RefreshRun run = runRefresh();

    EXPECT_EQ(run.code, 451);
    EXPECT_EQ(run.changes, 0);
    // The same object remains after the failure, unlike the credential of another user, which is
    // dropped before the request.
    EXPECT_EQ(OSSService::instance()->tokenDataModel(), expired);
}

TEST_F(OSSTokenRefresherTest, AnswerWithoutStsTokenLeavesAnEmptyCredentialThatIsFetchedAgain)
{
    signInUser(42);
    answer(QStringLiteral("/api/vx/oss/sts"), R"({"code":200,"data":{}})");

    EXPECT_EQ(runRefresh().code, 200);
    OSSTokenDataModel *current = OSSService::instance()->tokenDataModel();
    ASSERT_NE(current, nullptr);
    EXPECT_TRUE(current->accessKey().isEmpty());
    // The uid is set even though the answer held no sts_token, so the next refresh asks again
    // because of the missing expiration and not because of the user.
    EXPECT_EQ(current->uid(), "42");
    EXPECT_FALSE(current->isValid());

    runRefresh();
    EXPECT_EQ(stsRequestCount(), 2);
}
