#include "Component/Service/AcapellaConvert/AcapellaConvertUpdatePermissionTask.h"

#include <QDateTime>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include "Base/Core/QDateTime/QDateTimeHelper.h"
#include "Base/Core/QDateTime/UtcClock.h"
#include "Component/QOVNetworkEngine/RestFixture.h"
#include "Component/Service/AcapellaConvert/AcapellaConvertCheckPermissionTask.h"
#include "Component/Service/AcapellaConvert/IAcapellaConvertPermissionHolder.h"
#include "Component/Service/AcapellaConvert/IVTPermissionProvider.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"
#include "support/ScopedEnv.h"

namespace {

const QString kTokenPath = QStringLiteral("/api/vx/ai/token/vt");
const QString kExpired = QStringLiteral("合成签名过期！");

qint64 utcMs(const char *text)
{
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate).toMSecsSinceEpoch();
}

// A service in miniature: the cached record and the update tasks it hands out.
class RecordHolder : public IVTPermissionProvider, public IAcapellaConvertPermissionHolder
{
public:
    const VTPermission &vtPermission() const override { return record; }
    AcapellaConvertUpdatePermissionTask *createUpdateVTPermissionTask() override
    {
        ++updateTasks;
        auto *task = new AcapellaConvertUpdatePermissionTask(this);
        task->setAutoDelete(true);
        return task;
    }
    void updateVTPermission(const VTPermission &permission) override
    {
        record = permission;
        ++stores;
    }

    VTPermission record;
    int updateTasks = 0;
    int stores = 0;
};

VTPermission record(const QString &token, qint64 expire)
{
    VTPermission permission;
    permission.router = QStringLiteral("https://127.0.0.1:1/ai");
    permission.token = token;
    permission.expire = expire;
    return permission;
}

class AcapellaConvertPermissionTest : public RestFixture
{
protected:
    // Runs a task to its one finish; the texts it finished with.
    QStringList run(Task<QString> *task)
    {
        QStringList texts;
        task->setAutoDelete(true);
        task->connectFinished(m_page.get(), [&texts](const QString &text) { texts << text; });
        task->handle();
        EXPECT_TRUE(qovtest::waitUntil([&] { return !texts.isEmpty(); }, 15000));
        QCoreApplication::processEvents();
        return texts;
    }

    QStringList check() { return run(new AcapellaConvertCheckPermissionTask(&m_holder)); }

    RecordHolder m_holder;
};

} // namespace

TEST(ParseExpireMSecs, ReadsUtcWhateverTheZoneAndRefusesOtherForms)
{
    // A zone with a daylight-saving gap: 02:30 on 2024-03-31 does not exist there.
    ScopedEnv zone("TZ", "Europe/Berlin");
    const QString format = QStringLiteral("yyyy-MM-ddThh:mm:ss");
    const struct
    {
        const char *text;
        bool ok;
        qint64 expected;
    } cases[] = {
        {"2024-05-01T12:00:00", true, utcMs("2024-05-01T11:55:00Z")},
        {"2024-03-31T02:30:00", true, utcMs("2024-03-31T02:25:00Z")},
        {"2024-05-01T12:00:00Z", false, 0},
        {"2024-05-01 12:00:00", false, 0},
        {"2024-05-01T12:00:00.000", false, 0},
        {"2024-02-30T12:00:00", false, 0},
        {"", false, 0},
    };
    for (const auto &c : cases) {
        bool ok = !c.ok;
        EXPECT_EQ(parseExpireMSecs(QString::fromLatin1(c.text), format, 300000, &ok), c.expected)
            << c.text;
        EXPECT_EQ(ok, c.ok) << c.text;
    }
}

TEST(VTPermission, ValidOnlyWithATokenUpToTheMillisecondBeforeExpire)
{
    const qint64 expire = utcMs("2024-05-01T11:55:00Z");
    UtcClock::pin(QDateTime::fromMSecsSinceEpoch(expire - 1, Qt::UTC));
    EXPECT_TRUE(record("t", expire).isValid());
    EXPECT_FALSE(record("", expire).isValid());
    UtcClock::advance(1);
    EXPECT_FALSE(record("t", expire).isValid());
    UtcClock::unpin();
}

TEST_F(AcapellaConvertPermissionTest, ValidRecordPassesTheCheckWithoutARequest)
{
    m_holder.record = record("cached", UtcClock::nowMSecsSinceEpoch() + 1000);
    LogCapture log;
    EXPECT_EQ(check(), QStringList {QString()});
    EXPECT_TRUE(log.contains("AcapellaConvertPermissionTask OK"));
    EXPECT_EQ(m_holder.updateTasks, 0);
    EXPECT_TRUE(requestsFor(kTokenPath).isEmpty());
}

TEST_F(AcapellaConvertPermissionTest, StandinTokenIsFetchedOnceThenReusedAndNeverLogged)
{
    signIn(7, 3600);
    m_holder.record = record("", UtcClock::nowMSecsSinceEpoch() + 3600 * 1000); // no token
    LogCapture log;
    EXPECT_EQ(check(), QStringList {QString()});
    EXPECT_TRUE(log.contains("AcapellaConvertPermissionTask Update"));
    EXPECT_TRUE(log.contains("AcapellaConvertUpdatePermissionTask Success"));
    ASSERT_EQ(m_holder.stores, 1);
    const VTPermission fetched = m_holder.record;
    EXPECT_TRUE(fetched.isValid());
    EXPECT_TRUE(QUrl(fetched.router).scheme() == "https") << fetched.router.toStdString();
    EXPECT_FALSE(log.contains(fetched.token));
    ASSERT_EQ(requestsFor(kTokenPath).size(), 1);

    EXPECT_EQ(check(), QStringList {QString()});
    EXPECT_EQ(requestsFor(kTokenPath).size(), 1); // a valid record sends nothing
    EXPECT_EQ(m_holder.record.token, fetched.token);
}

TEST_F(AcapellaConvertPermissionTest, RepliesWithoutAUsableRecordFailAndKeepTheCache)
{
    const struct
    {
        const char *name;
        QByteArray body;
        QString error;
    } cases[] = {
        {"no record", R"({"code":200,"data":{}})", kExpired},
        {"only td",
            R"({"code":200,"data":{"td":{"router":"https://a","token":"x","expire":"2099-01-01T00:00:00"}}})",
            kExpired},
        {"no router", R"({"code":200,"data":{"vt":{"token":"x","expire":"2099-01-01T00:00:00"}}})",
            kExpired},
        {"no token",
            R"({"code":200,"data":{"vt":{"router":"https://a","expire":"2099-01-01T00:00:00"}}})",
            kExpired},
        {"zone suffix",
            R"({"code":200,"data":{"vt":{"router":"https://a","token":"x","expire":"2099-01-01T00:00:00Z"}}})",
            kExpired},
        {"space",
            R"({"code":200,"data":{"vt":{"router":"https://a","token":"x","expire":"2099-01-01 00:00:00"}}})",
            kExpired},
        {"refused", R"({"code":451,"error":"no AI for you"})", QStringLiteral("no AI for you")},
    };
    signIn(7, 3600);
    const VTPermission old = record("old", 1000); // expired long ago
    for (const auto &c : cases) {
        ASSERT_TRUE(m_server.clearRoutes());
        answer(kTokenPath, c.body);
        m_holder.record = old;
        m_holder.stores = 0;
        LogCapture log;
        EXPECT_EQ(check(), QStringList {c.error}) << c.name;
        EXPECT_EQ(m_holder.stores, 0) << c.name;
        EXPECT_EQ(m_holder.record.token, "old") << c.name;
        EXPECT_EQ(m_holder.record.expire, 1000) << c.name;
        EXPECT_TRUE(log.contains("AcapellaConvertUpdatePermissionTask Failed")) << c.name;
        EXPECT_TRUE(log.contains("AcapellaConvertPermissionTask Failed")) << c.name;
    }
}

TEST_F(AcapellaConvertPermissionTest, StoredExpiryIsFiveMinutesBeforeTheServers)
{
    signIn(7, 3600);
    answer(kTokenPath,
        R"({"code":200,"data":{"vt":{"router":"https://ai.example/vt","token":"tk","expire":"2024-05-01T12:00:00"}}})");
    EXPECT_EQ(check(), QStringList {QString()});
    EXPECT_EQ(m_holder.record.router, "https://ai.example/vt");
    EXPECT_EQ(m_holder.record.token, "tk");
    EXPECT_EQ(m_holder.record.expire, utcMs("2024-05-01T11:55:00Z"));
    EXPECT_EQ(m_holder.token(), QByteArray("tk"));
    // Already expired: the next check asks again.
    EXPECT_EQ(check(), QStringList {QString()});
    EXPECT_EQ(requestsFor(kTokenPath).size(), 2);
}
