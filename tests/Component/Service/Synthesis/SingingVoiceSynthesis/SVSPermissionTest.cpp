/*
 * Runs the singing-voice permission check against canned server replies and looks at what lands in
 * a holder that stands in for the manager. Each check() starts one SVSCheckPermissionTask, which
 * either accepts the stored token or goes through an update task that fetches a new one and hands
 * it back to the holder. The holder lives as long as the fixture, so a second check() in a test
 * sees the first one's token. Time comes from UtcClock, which a test pins when it needs an exact
 * distance to the expiry.
 */
#include <QDateTime>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <time.h>

#include <memory>
#include <optional>

#include "Base/Core/QDateTime/UtcClock.h"
#include "Component/QOVNetworkEngine/RestFixture.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/AIPermission.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSCheckPermissionTask.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSStagedAnalytics.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSUpdatePermissionTask.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"
#include "support/TempHome.h"

namespace {

const QString kTokenPath = QStringLiteral("/api/vx/ai/token/vx");

// The pin is process-wide state; TearDown lifts it, so a test need not do so itself.
void pinNow(qint64 msecs)
{
    UtcClock::pin(QDateTime::fromMSecsSinceEpoch(msecs, QTimeZone::utc()));
}

// ISO text without an offset parses as local time. setTimeZone then keeps the clock reading and
// changes only the zone, so "2024-05-01T11:00:00" means 11:00 UTC on every machine; toUTC() would
// shift it instead.
qint64 utcMs(const char *text)
{
    QDateTime time = QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate);
    time.setTimeZone(QTimeZone::utc());
    return time.toMSecsSinceEpoch();
}

// The manager's side of the token: holds it and makes the update tasks.
class TokenHolder : public IAIPermissionProvider, public IAIPermissionHolder
{
public:
    const AIPermission &aiPermission() const override { return stored; }
    SVSUpdatePermissionTask *createUpdateAIPermissionTask() override
    {
        // Nothing here deletes the task; auto-delete leaves that to the task itself. It reports to
        // this holder, which therefore has to outlive it.
        auto *task = new SVSUpdatePermissionTask(this);
        task->setAutoDelete(true);
        return task;
    }
    void updateAIPermission(const AIPermission &permission) override
    {
        // Called only with a usable reply, so the counter tells a stored token from a failed fetch
        // even when the fields look alike.
        stored.token = permission.token;
        stored.expire = permission.expire;
        ++updates;
    }

    AIPermission stored;
    int updates = 0;
};

struct CheckOutcome
{
    // No value means the task has not finished, an empty string means success, and other text is
    // the reason for the failure.
    std::optional<QString> result;
    bool finishedInsideHandle = false;
};

class SVSPermissionTest : public RestFixture
{
protected:
    void SetUp() override
    {
        RestFixture::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so without this test
        // the setup would go on with a broken fixture.
        if (HasFatalFailure())
            return;
        m_analytics = std::make_unique<SVSStagedAnalytics>();
        // With analytics off, the checks that no failure event was sent would pass without proving
        // anything.
        ASSERT_TRUE(m_analytics->isOn());
        signIn(7, 3600);
    }

    void TearDown() override
    {
        UtcClock::unpin();
        m_analytics.reset();
        RestFixture::TearDown();
    }

    CheckOutcome check()
    {
        CheckOutcome outcome;
        auto *task = new SVSCheckPermissionTask(&m_holder);
        task->setAutoDelete(true);
        // Connected before handle(), because a token that is still valid finishes the task inside
        // that call and the signal would be missed.
        task->connectFinished(task, [&outcome](const QString &result) { outcome.result = result; });
        task->handle();
        // Has to be read before the wait below; afterwards a reply from the network would look the
        // same as an immediate one.
        outcome.finishedInsideHandle = outcome.result.has_value();
        EXPECT_TRUE(qovtest::waitUntil([&] { return outcome.result.has_value(); }, 15000));
        return outcome;
    }

    TempHome m_home;
    std::unique_ptr<SVSStagedAnalytics> m_analytics;
    TokenHolder m_holder;
};

TEST_F(SVSPermissionTest, FirstCheckFetchesTheTokenAndLaterChecksReuseIt)
{
    LogCapture log;
    // Taken before the request to give the expiry a lower bound. Cutting to whole seconds can lose
    // up to 999 ms, hence the 1000 ms of slack on that side only.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    const CheckOutcome first = check();
    ASSERT_EQ(first.result, QString());
    EXPECT_FALSE(first.finishedInsideHandle);
    EXPECT_EQ(m_holder.updates, 1);
    EXPECT_EQ(m_holder.stored.token.size(), 32);
    // The stand-in's expiry is an hour ahead, in whole seconds; the token is dropped 5 min early.
    EXPECT_GE(m_holder.stored.expire, before + 55 * 60000 - 1000);
    EXPECT_LE(m_holder.stored.expire, QDateTime::currentMSecsSinceEpoch() + 55 * 60000);
    EXPECT_EQ(requestsFor(kTokenPath).size(), 1);
    EXPECT_FALSE(requestsFor(kTokenPath).first().header("token").isEmpty())
        << "the request carries the login";

    const CheckOutcome second = check();
    EXPECT_EQ(second.result, QString());
    EXPECT_TRUE(second.finishedInsideHandle) << "a valid token needs no network";
    EXPECT_EQ(requestsFor(kTokenPath).size(), 1);
    EXPECT_TRUE(m_analytics->events("SynthCheckFail").isEmpty());
    EXPECT_FALSE(log.contains(m_holder.stored.token)) << "the token is never logged";
}

TEST_F(SVSPermissionTest, TheServerExpiryIsReadAsUtcAndTheTokenRetiresFiveMinutesEarly)
{
    answer(
        kTokenPath, R"({"code":200,"data":{"vx":{"token":"abc","expire":"2024-05-01T12:00:00"}}})");
    pinNow(utcMs("2024-05-01T11:00:00"));
    ASSERT_EQ(check().result, QString());
    EXPECT_EQ(m_holder.stored.token, "abc");
    EXPECT_EQ(m_holder.stored.expire, utcMs("2024-05-01T11:55:00"));

    const struct
    {
        const char *name;
        qint64 now;
        // Counts add up over the test, the fetch above included, so 1 means no new request. The
        // server repeats the same reply, so the token fetched at 11:55 is already expired at 11:58
        // and a third request follows; the check still succeeds each time.
        int tokenRequests; // after the check
    } cases[] = {
        {"one ms before the early expiry: reused", utcMs("2024-05-01T11:55:00") - 1, 1},
        {"exactly at it: expired", utcMs("2024-05-01T11:55:00"), 2},
        {"inside the last 5 minutes: expired", utcMs("2024-05-01T11:58:00"), 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        pinNow(c.now);
        EXPECT_EQ(check().result, QString());
        EXPECT_EQ(requestsFor(kTokenPath).size(), c.tokenRequests);
    }
}

// The machine's own zone plays no part, not even inside its daylight-saving gap.
TEST_F(SVSPermissionTest, TheExpiryIsUtcWhateverTheMachinesZone)
{
    const QByteArray oldZone = qgetenv("TZ");
    // Kept apart from the value, since an empty TZ and an unset one mean different things to the C
    // library.
    const bool hadZone = qEnvironmentVariableIsSet("TZ");
    qputenv("TZ", "Europe/Berlin");
    tzset();
    // 02:00 to 03:00 on that day does not exist in Berlin.
    answer(
        kTokenPath, R"({"code":200,"data":{"vx":{"token":"abc","expire":"2024-03-31T02:30:00"}}})");
    // The result is only stored here and asserted after the zone is restored: a failing ASSERT
    // leaves the test at once and would keep Berlin time for the tests that follow.
    const std::optional<QString> result = check().result;
    if (hadZone)
        qputenv("TZ", oldZone);
    else
        qunsetenv("TZ");
    tzset();

    ASSERT_EQ(result, QString());
    EXPECT_EQ(m_holder.stored.expire, utcMs("2024-03-31T02:25:00"));
}

TEST_F(SVSPermissionTest, ValidityNeedsATokenAndAnExpiryStrictlyAhead)
{
    // An expiry of 1000001 is one millisecond ahead and valid, while 1000000 equals the present
    // and is not. An empty token fails even with an expiry far ahead.
    pinNow(1000000);
    const struct
    {
        const char *token;
        qint64 expire;
        bool valid;
    } cases[] = {
        {"t", 1000001, true},
        {"t", 1000000, false},
        {"t", 999999, false},
        {"", 2000000, false},
        {"", 0, false},
    };
    for (const auto &c : cases) {
        AIPermission permission;
        permission.token = QString::fromLatin1(c.token);
        permission.expire = c.expire;
        EXPECT_EQ(permission.isValid(), c.valid) << c.token << " " << c.expire;
    }
}

TEST_F(SVSPermissionTest, UnusableRepliesFailTheCheckAndStoreNothing)
{
    const struct
    {
        const char *name;
        QByteArray body;
        const char *message; // the check's result when the server names it
    } cases[] = {
        {"server error", R"({"code":500,"error":"token service down"})", "token service down"},
        {"no vx", R"({"code":200,"data":{}})", nullptr},
        {"no token", R"({"code":200,"data":{"vx":{"expire":"2030-01-01T00:00:00"}}})", nullptr},
        {"empty token", R"({"code":200,"data":{"vx":{"token":"","expire":"2030-01-01T00:00:00"}}})",
            nullptr},
        {"no expire", R"({"code":200,"data":{"vx":{"token":"abc"}}})", nullptr},
        {"expire with a space",
            R"({"code":200,"data":{"vx":{"token":"abc","expire":"2030-01-01 00:00:00"}}})",
            nullptr},
        {"expire not a date", R"({"code":200,"data":{"vx":{"token":"abc","expire":"soon"}}})",
            nullptr},
        {"expire a number", R"({"code":200,"data":{"vx":{"token":"abc","expire":1893456000}}})",
            nullptr},
    };
    // Events pile up over the loop, so each case has to add exactly one to the count.
    int failures = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the previous case's reply, so that each check meets only its own body.
        ASSERT_TRUE(m_server.clearRoutes());
        answer(kTokenPath, c.body);
        const CheckOutcome outcome = check();
        ASSERT_TRUE(outcome.result.has_value());
        EXPECT_FALSE(outcome.result->isEmpty()) << "a failure has a text";
        if (c.message) {
            EXPECT_EQ(*outcome.result, QString::fromLatin1(c.message));
        }
        // The holder is shared by all cases, so one stored reply would also show in every later
        // case.
        EXPECT_EQ(m_holder.updates, 0);
        EXPECT_FALSE(m_holder.stored.isValid());

        const QList<QJsonObject> events = m_analytics->events("SynthCheckFail");
        ASSERT_EQ(events.size(), ++failures);
        EXPECT_EQ(events.last().value("fail_reason").toString(),
            QStringLiteral("获取分路信息失败 ") + *outcome.result);
        EXPECT_EQ(events.last().value("task_name").toString(), "Get Router Info");
    }
}

} // namespace
