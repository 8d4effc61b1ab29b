#include "Component/Service/AcapellaConvert/AcapellaConvertConfigTask.h"

#include <QJsonDocument>

#include <cmath>

#include <gtest/gtest.h>

#include "Base/Core/QDateTime/UtcClock.h"
#include "Component/QOVNetworkEngine/RestFixture.h"
#include "Component/Service/AcapellaConvert/AcapellaConvertCheckPermissionTask.h"
#include "Component/Service/AcapellaConvert/AcapellaConvertUpdatePermissionTask.h"
#include "Component/Service/AcapellaConvert/IAcapellaConvertPermissionHolder.h"
#include "Component/Service/AcapellaConvert/IVTPermissionProvider.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"

namespace {

const QString kRouterPath = QStringLiteral("/ai/test/vt");

// Plays both roles that the tasks need: it hands out the permission record and takes the updated
// one. Both use the same field, so what the check task stores is what the config task reads.
class RecordHolder : public IVTPermissionProvider, public IAcapellaConvertPermissionHolder
{
public:
    const VTPermission &vtPermission() const override { return record; }
    // The task reports back through this holder, which therefore has to outlive it. With
    // auto-delete on, whoever starts the task does not delete it.
    AcapellaConvertUpdatePermissionTask *createUpdateVTPermissionTask() override
    {
        auto *task = new AcapellaConvertUpdatePermissionTask(this);
        task->setAutoDelete(true);
        return task;
    }
    void updateVTPermission(const VTPermission &permission) override { record = permission; }

    VTPermission record;
};

// Holds what the callback delivered, with a count so that a task that finishes twice is noticed.
struct ConfigOutcome
{
    int finishes = 0;
    AcapellaConvertConfig config;
    QString error;
};

class AcapellaConvertConfigTaskTest : public RestFixture
{
protected:
    void TearDown() override
    {
        // The time-out is static and shared by all tasks, so the short one set by a test must not
        // reach the next test.
        AcapellaConvertConfigTask::setTimeoutMs(AcapellaConvertConfigTask::kDefaultTimeoutMs);
        RestFixture::TearDown();
    }

    // Fills a record that is good for one hour; expire is in milliseconds since the epoch, so 3600
    // * 1000 is added to the present time.
    void useRouter(const QString &router)
    {
        m_holder.record.router = router;
        m_holder.record.token = QStringLiteral("vt-token");
        m_holder.record.expire = UtcClock::nowMSecsSinceEpoch() + 3600 * 1000;
    }

    void useTestRouter() { useRouter(m_server.httpsUrl(kRouterPath).toString()); }

    // Runs one task to its end and insists on exactly one finish. The result arrives through the
    // event loop, so handle() alone does not give it.
    ConfigOutcome run()
    {
        ConfigOutcome outcome;
        auto *task = new AcapellaConvertConfigTask(&m_holder);
        task->setAutoDelete(true);
        task->connectFinished(
            m_page.get(), [&outcome](const AcapellaConvertConfig &config, const QString &error) {
                ++outcome.finishes;
                outcome.config = config;
                outcome.error = error;
            });
        task->handle();
        // The 15 seconds leave room for the task's own time-out tests, where 200 ms is set.
        EXPECT_TRUE(qovtest::waitUntil([&] { return outcome.finishes > 0; }, 15000));
        // One more turn of the event loop gives a wrong second finish the chance to arrive before
        // the count is checked.
        QCoreApplication::processEvents();
        EXPECT_EQ(outcome.finishes, 1);
        return outcome;
    }

    RecordHolder m_holder;
};

// A failed task has to hand back an untouched config, with no values left over from a partly read
// reply.
void expectDefault(const AcapellaConvertConfig &config, const char *name)
{
    EXPECT_EQ(config.level, 0) << name;
    EXPECT_TRUE(config.version.isEmpty()) << name;
    EXPECT_EQ(config.time, 0) << name;
    EXPECT_EQ(config.rate, 0) << name;
}

} // namespace

TEST_F(AcapellaConvertConfigTaskTest, StandinQueueGivesItsEstimateThroughTheRealToken)
{
    // The check below gets its token from the server, so an account must be signed in first.
    signIn(7, 3600);
    ASSERT_TRUE(m_server.control(
        "POST", "/__standin/ai/config", R"({"version":"2.1","level":2,"time":30,"rate":4})", 200));
    RecordHolder &holder = m_holder;
    QStringList checks;
    auto *check = new AcapellaConvertCheckPermissionTask(&holder);
    check->setAutoDelete(true);
    check->connectFinished(m_page.get(), [&](const QString &error) { checks << error; });
    check->handle();
    // Has to finish before run(), because it fills the record that the config task depends on.
    ASSERT_TRUE(qovtest::waitUntil([&] { return !checks.isEmpty(); }, 15000));
    // One entry that is empty: the check finished once and without an error.
    ASSERT_EQ(checks, QStringList {QString()});

    LogCapture log;
    const ConfigOutcome outcome = run();
    EXPECT_EQ(outcome.error, QString());
    EXPECT_EQ(outcome.config.level, 2);
    EXPECT_EQ(outcome.config.version, "2.1");
    EXPECT_EQ(outcome.config.time, 30);
    EXPECT_EQ(outcome.config.rate, 4);
    // 120 divided by the rate of 4 gives 30; with the 30 of queue time the total is 60.
    EXPECT_DOUBLE_EQ(outcome.config.processTime(120), 30);
    EXPECT_DOUBLE_EQ(outcome.config.processTime(120) + outcome.config.time, 60);
    EXPECT_TRUE(log.contains("AcapellaConvertConfigTask Success"));
    // The token is a credential and must not appear in the log, not even on success.
    EXPECT_FALSE(log.contains(holder.record.token));
}

TEST_F(AcapellaConvertConfigTaskTest, RepliesAreReadOrRefusedAsTheyCome)
{
    // Missing or wrongly typed fields read as 0 while their neighbours are kept: "level":"2" gives
    // 0 beside a time of 5. An error text wins over code 200, so level 1 is dropped, and a bad
    // code without a text must still produce some message.
    const struct
    {
        const char *name;
        QByteArray body;
        int level;
        double time;
        double rate;
        QString error; // "*": any non-empty text
    } cases[] = {
        {"no queue", R"({"code":200,"data":{"version":"3"},"error":"","timestamp":1})", 0, 0, 0,
            QString()},
        {"level as text",
            R"({"code":200,"data":{"queue":{"level":"2","time":5,"rate":"x"}},"error":"","timestamp":1})",
            0, 5, 0, QString()},
        {"error text", R"({"code":200,"data":{"queue":{"level":1}},"error":"busy","timestamp":1})",
            0, 0, 0, QStringLiteral("busy")},
        {"code only", R"({"code":503,"data":{},"error":"","timestamp":1})", 0, 0, 0,
            QStringLiteral("*")},
        {"not an envelope", R"({"code":200})", 0, 0, 0,
            QStringLiteral("The JSON document does not meet the specifications!")},
    };
    useTestRouter();
    for (const auto &c : cases) {
        // Removes the last round's route, so that each case meets its own body only.
        ASSERT_TRUE(m_server.clearRoutes());
        answer(kRouterPath, c.body);
        const ConfigOutcome outcome = run();
        if (c.error == "*") {
            EXPECT_FALSE(outcome.error.isEmpty()) << c.name;
        } else {
            EXPECT_EQ(outcome.error, c.error) << c.name;
        }
        EXPECT_EQ(outcome.config.level, c.level) << c.name;
        EXPECT_EQ(outcome.config.time, c.time) << c.name;
        EXPECT_EQ(outcome.config.rate, c.rate) << c.name;
        // Goes further than the table's three numbers, since a failure must leave the version
        // empty too.
        if (!outcome.error.isEmpty()) {
            expectDefault(outcome.config, c.name);
        }
    }
    // The token goes along, the language does not.
    const QList<StandinRequest> sent = requestsFor(kRouterPath);
    // first() must not be called on an empty list, so this stops the test before the headers are
    // read.
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_EQ(sent.first().header("token"), "vt-token");
    EXPECT_TRUE(sent.first().header("lan").isEmpty());
}

TEST_F(AcapellaConvertConfigTaskTest, InvalidRecordFailsWithoutARequest)
{
    useTestRouter();
    // The clock can only be at or past this value when the task looks, so a record is no longer
    // valid once its expiry is reached.
    m_holder.record.expire = UtcClock::nowMSecsSinceEpoch(); // expired this very millisecond
    LogCapture log;
    const ConfigOutcome outcome = run();
    EXPECT_EQ(outcome.error, "合成签名过期！");
    expectDefault(outcome.config, "expired");
    EXPECT_TRUE(log.contains("Permission expired!"));
    // The record is refused locally, before any traffic.
    EXPECT_TRUE(m_server.requests().isEmpty());
}

TEST_F(AcapellaConvertConfigTaskTest, SlowRouterTimesOutAndPlainHttpOffLoopbackIsRefused)
{
    // Far below the route's delay of 5000 ms, so the time-out is what ends the task.
    AcapellaConvertConfigTask::setTimeoutMs(200);
    useTestRouter();
    StandinRoute slow;
    slow.path = kRouterPath;
    slow.delayMs = 5000;
    slow.body = R"({"code":200,"data":{},"error":"","timestamp":1})";
    ASSERT_TRUE(m_server.addRoute(slow));
    ConfigOutcome outcome = run();
    EXPECT_FALSE(outcome.error.isEmpty());
    expectDefault(outcome.config, "time-out");

    // Forgets the request of the slow case, so the empty list at the end speaks for the plain HTTP
    // case alone.
    ASSERT_TRUE(m_server.clearRequests());
    // Names under .invalid are reserved and never resolve, so no real host can be reached from
    // here.
    useRouter(QStringLiteral("http://ai.example.invalid/vt"));
    outcome = run();
    EXPECT_FALSE(outcome.error.isEmpty());
    expectDefault(outcome.config, "plain http");
    EXPECT_TRUE(m_server.requests().isEmpty());
}

TEST(AcapellaConvertConfig, ProcessTimeDividesByTheRate)
{
    AcapellaConvertConfig config;
    config.rate = 4;
    EXPECT_DOUBLE_EQ(config.processTime(120), 30);
    config.rate = 0;
    // Division by zero gives infinity in floating point, so a caller has to expect a result that
    // is not finite when the queue reports no rate.
    EXPECT_FALSE(std::isfinite(config.processTime(120)));
}
