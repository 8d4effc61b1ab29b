#include "Component/QOVNetworkEngine/QOVNetworkTokenChecker.h"

#include <QDateTime>
#include <QSignalSpy>

#include "Base/Core/QDateTime/UtcClock.h"
#include "Component/Plugin/Login/LoginPlugin.h"
#include "Component/Plugin/Login/LoginTokenDataModel.h"
#include "Component/QOVNetworkEngine/QOVNetworkClient.h"
#include "Component/QOVNetworkEngine/RestFixture.h"
#include "support/QtWaiters.h"

namespace {

using QOVNetworkTokenCheckerTest = RestFixture;

const QDateTime kNow = QDateTime(QDate(2024, 3, 1), QTime(12, 0, 0), Qt::UTC);

// The text carries no zone; it is the UTC time of kNow plus the offset. serverTime(600) gives
// "2024-03-01T12:10:00" and serverTime(-5) gives "2024-03-01T11:59:55".
QString serverTime(qint64 secondsFromNow)
{
    return kNow.addSecs(secondsFromNow).toString("yyyy-MM-ddThh:mm:ss");
}

TEST_F(QOVNetworkTokenCheckerTest, WithoutLoginAnswers200BeforeCheckReturnsAndSendsNothing)
{
    QOVNetworkTokenChecker checker;
    int code = -1;
    QObject::connect(&checker, &QOVNetworkTokenChecker::checkDidFinish,
        [&code](const QOVNetworkReply &reply) { code = reply.code; });
    checker.check();
    // No event loop runs between check() and this line, so the code can only have changed from -1
    // if the signal was emitted inside check().
    EXPECT_EQ(code, 200);
    EXPECT_TRUE(m_server.requests().isEmpty());
}

TEST_F(QOVNetworkTokenCheckerTest, TokenWithTenMinutesLeftGoesAtOnceOneSecondLessRefreshesFirst)
{
    answer("/api/vx/user/info", R"({"code":200,"data":{}})");
    UtcClock::pin(kNow);
    const struct
    {
        const char *name;
        // Exactly 600 seconds still count as enough. A token that has already expired (-5) is
        // refreshed like one with 599 seconds left, and the request does not fail.
        qint64 secondsLeft;
        bool refreshes;
    } cases[] = {{"600 s", 600, false}, {"599 s", 599, true}, {"a day", 86400, false},
        {"expired", -5, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Requests of the previous round would otherwise be counted again, and the second round
        // would find two for the user info path.
        ASSERT_TRUE(m_server.clearRequests());
        // Signing in anew replaces the token model, so a token refreshed in one round does not
        // reach the next.
        const QByteArray oldToken = signIn(7, 3600, serverTime(c.secondsLeft));

        const RestOutcome outcome
            = run([](QOVNetworkClient *client) { client->Get("api/vx/user/info", {}, 30000); });

        EXPECT_EQ(outcome.code, 200);
        // The zero matters as much as the one: a needless refresh fails the case too.
        EXPECT_EQ(requestsFor("/api/vx/auth/token").size(), c.refreshes ? 1 : 0);
        const QList<StandinRequest> sent = requestsFor("/api/vx/user/info");
        ASSERT_EQ(sent.size(), 1);
        if (c.refreshes) {
            // The refresh carried the old token; the waiting request the new one.
            EXPECT_EQ(requestsFor("/api/vx/auth/token").first().header("token"), oldToken);
            EXPECT_NE(sent.first().header("token"), oldToken);
            // The header must equal the token now held by LoginPlugin, so the refresh has to store
            // its result before the waiting request takes its headers.
            EXPECT_EQ(sent.first().header("token"), LoginPlugin::instance()->getToken().toUtf8());
        } else {
            EXPECT_EQ(sent.first().header("token"), oldToken);
        }
    }
}

TEST_F(QOVNetworkTokenCheckerTest, RefreshFailureEndsTheWaitingRequestWithTheRefreshReply)
{
    answer("/api/vx/user/info", R"({"code":200,"data":{}})");
    UtcClock::pin(kNow);
    const struct
    {
        const char *name;
        StandinRoute refresh; // path filled below; an empty body means: leave the module
        // Code 0 stands both for the failed transport and for a 200 whose body holds no usable
        // token; that 200 must not reach the caller as a success.
        int code;
        int toasts;
        bool tokenKept;
    } cases[] = {
        // The refresh's own client toasts once; the waiting one adds nothing.
        {"network failure",
            [] {
                StandinRoute r;
                r.status = 503;
                r.body = "unavailable";
                return r;
            }(),
            0, 1, true},
        // An unknown token: 430 clears the login without a toast.
        {"unknown token", StandinRoute(), 430, 0, false},
        {"200 without auth",
            [] {
                StandinRoute r;
                r.body = R"({"code":200,"data":{}})";
                return r;
            }(),
            0, 0, true},
        {"200 with an empty token",
            [] {
                StandinRoute r;
                // The auth object is present and its date lies years after the pinned clock, so
                // the empty token alone makes this answer unusable.
                r.body
                    = R"({"code":200,"data":{"auth":{"token":"","expiration":"2030-01-01T00:00:00"}}})";
                return r;
            }(),
            0, 0, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // This drops the refresh answer of the previous case, but the user info answer with it,
        // which is why that one is added again.
        ASSERT_TRUE(m_server.clearRoutes());
        answer("/api/vx/user/info", R"({"code":200,"data":{}})");
        if (!c.refresh.body.isEmpty()) {
            StandinRoute route = c.refresh;
            route.path = "/api/vx/auth/token";
            ASSERT_TRUE(m_server.addRoute(route));
        }
        ASSERT_TRUE(m_server.clearRequests());
        // 60 seconds are below the limit of 600, so each case starts with a refresh.
        signIn(7, 3600, serverTime(60));
        // Only the program's copy is overwritten, after the sign-in, so the refresh carries a
        // token the server never issued.
        if (QByteArrayView(c.name) == "unknown token")
            LoginPlugin::instance()->tokenDataModel()->setToken("not-a-known-token");
        LoginTokenDataModel *before = LoginPlugin::instance()->tokenDataModel();
        // Toasts add up over the cases, so each case compares the difference.
        const int toastsBefore = static_cast<int>(toastTexts().size());

        const RestOutcome outcome
            = run([](QOVNetworkClient *client) { client->Get("api/vx/user/info", {}, 30000); });

        // The waiting request ends exactly once, and its own reply comes before the client's end.
        EXPECT_EQ(outcome.events, QStringList({"request", "client"}));
        EXPECT_EQ(outcome.code, c.code);
        EXPECT_FALSE(outcome.message.isEmpty());
        EXPECT_TRUE(outcome.object.isEmpty());
        // The reply names the refresh path and not the path the caller asked for.
        EXPECT_TRUE(outcome.url.endsWith("/api/vx/auth/token")) << outcome.url.toStdString();
        EXPECT_TRUE(requestsFor("/api/vx/user/info").isEmpty()) << "never sent";
        EXPECT_EQ(toastTexts().size() - toastsBefore, c.toasts);
        EXPECT_EQ(LoginPlugin::instance()->tokenDataModel() == before, c.tokenKept);
        EXPECT_EQ(LoginPlugin::instance()->hasLogin(), c.tokenKept);
    }
}

} // namespace
