/*
 * Covers the tempo service: its permission record, the request id, the permission check and the
 * POST tasks it builds, with a local server answering the HTTP calls. A permission stored by
 * updateTDPermission() or fetched by a check stays in the shared service and decides what later
 * checks and tasks do, so the fixture empties it around each test. The last test uses no server
 * and reads the push wait limit of both AI tools from a settings file in a fresh home.
 */
#include "Component/Service/TempoDetect/TempoDetectService.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "Base/Core/Path/PathHelper.h"
#include "Base/Core/QDateTime/UtcClock.h"
#include "Base/Core/UserDefaults/UserDefaults.h"
#include "Base/Utils/Crypto/CryptoUtils.h"
#include "Component/DataManagement/FileManager.h"
#include "Component/Plugin/Settings/SettingsGeneralDataGroup.h"
#include "Component/Plugin/Settings/SettingsPlugin.h"
#include "Component/Service/AcapellaConvert/AcapellaConvertService.h"
#include "Component/Service/OSS/OssFixture.h"
#include "Component/Service/Synthesis/SynthesisNetworkPostTask.h"
#include "Component/Service/TempoDetect/TempoDetectCheckPermissionTask.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"
#include "support/TempHome.h"

namespace {

const QString kTokenPath = QStringLiteral("/api/vx/ai/token/td");

class TempoDetectServiceTest : public OssFixture
{
protected:
    void SetUp() override
    {
        OssFixture::SetUp();
        // The service is a singleton, so a permission left by an earlier test would still count as
        // valid here and the check would skip its request.
        service()->setAvailable(false);
    }
    void TearDown() override
    {
        service()->setAvailable(false);
        OssFixture::TearDown();
    }

    static TempoDetectService *service() { return TempoDetectService::instance(); }

    // Runs one permission check and returns the texts it finished with. A single empty string
    // means success; otherwise the text is the failure message. The task frees itself, so it is
    // not touched after handle().
    QStringList check()
    {
        QStringList texts;
        auto *task = new TempoDetectCheckPermissionTask(service());
        task->setAutoDelete(true);
        task->connectFinished(m_page.get(), [&texts](const QString &text) { texts << text; });
        task->handle();
        EXPECT_TRUE(qovtest::waitUntil([&] { return !texts.isEmpty(); }, 15000));
        return texts;
    }
};

// A record that isValid() accepts: router and token are set and the expiry, in milliseconds since
// the epoch, lies 60 seconds ahead.
TDPermission usable()
{
    TDPermission permission;
    permission.router = QStringLiteral("https://ai.example/td");
    permission.token = QStringLiteral("td");
    permission.expire = UtcClock::nowMSecsSinceEpoch() + 60000;
    return permission;
}

} // namespace

TEST_F(TempoDetectServiceTest, LoginAndLogoutBothEmptyTheRecord)
{
    // Switching to available must empty the record just as switching away does, so that a login
    // does not inherit an earlier token.
    for (const bool available : {true, false}) {
        service()->updateTDPermission(usable());
        ASSERT_TRUE(service()->tdPermission().isValid());
        EXPECT_EQ(service()->token(), QByteArray("td"));
        service()->setAvailable(available);
        EXPECT_TRUE(service()->tdPermission().router.isEmpty());
        EXPECT_TRUE(service()->tdPermission().token.isEmpty());
        EXPECT_EQ(service()->tdPermission().expire, 0);
    }
    // Non-null shows that Qt's meta-object system knows the interface by this name, which plain
    // C++ inheritance does not give.
    EXPECT_TRUE(service()->qt_metacast("ITDPermissionProvider"));
    EXPECT_TRUE(service()->qt_metacast("ITempoDetectPermissionHolder"));
}

TEST_F(TempoDetectServiceTest, RequestIdIsTheUserAndTheContentDigest)
{
    const QString path = QDir(m_home.home()).filePath("a.wav");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("audio bytes");
    file.close();
    EXPECT_EQ(service()->generateRequstId("7", path), "7_" + CryptoUtils::qtFileMd5(path));
    // A file that does not exist gives an empty digest instead of a failure, so the id is just the
    // user and the underscore.
    EXPECT_EQ(service()->generateRequstId("7", path + ".missing"), "7_");
}

TEST_F(TempoDetectServiceTest, TokenOfTheTempoToolIsReadFromItsOwnRouteAndKey)
{
    signInUser(7);
    // The reply reports success but carries its permission under "vt". The check must fail rather
    // than take the token from that key.
    answer(kTokenPath,
        R"({"code":200,"data":{"vt":{"router":"https://a","token":"x","expire":"2099-01-01T00:00:00"}}})");
    LogCapture log;
    EXPECT_EQ(check(), QStringList {"合成签名过期！"});
    EXPECT_TRUE(service()->tdPermission().token.isEmpty());
    EXPECT_TRUE(log.contains("TempoDetectUpdatePermissionTask Failed"));
    EXPECT_TRUE(log.contains("TempoDetectCheckPermissionTask Failed"));

    ASSERT_TRUE(m_server.clearRoutes()); // the stand-in's own token route
    EXPECT_EQ(check(), QStringList {QString()});
    EXPECT_TRUE(service()->tdPermission().isValid());
    EXPECT_TRUE(log.contains("TempoDetectUpdatePermissionTask Success"));
    // Two so far: the failed check and the one that just succeeded. The third check finds a valid
    // record and sends nothing, so the count stays at 2.
    EXPECT_EQ(requestsFor(kTokenPath).size(), 2);
    EXPECT_EQ(check(), QStringList {QString()});
    EXPECT_EQ(requestsFor(kTokenPath).size(), 2);
    EXPECT_TRUE(log.contains("TempoDetectCheckPermissionTask OK"));
}

TEST_F(TempoDetectServiceTest, PostsCarryTheTokenAndTheInterfaceLanguage)
{
    using InterfaceLanguageNS::InterfaceLanguage;
    SettingsGeneralDataGroup *general = SettingsPlugin::instance()->general();
    // The settings object is shared beyond this test, so the value is kept to be put back after
    // the loop.
    const InterfaceLanguage saved = general->interfaceLanguage();
    service()->updateTDPermission(usable());
    answer("/ai/test/post", R"({"code":200,"data":{},"error":"","timestamp":1})", "POST");
    const struct
    {
        InterfaceLanguage language;
        QByteArray header;
    } cases[] = {{InterfaceLanguage::Chinese, "CHN"}, {InterfaceLanguage::English, "ENG"},
        {InterfaceLanguage::Japanese, "JPN"}};
    for (const auto &c : cases) {
        // Set before the task is built, so the expected header holds whether the language is read
        // on building or on sending.
        general->setInterfaceLanguage(c.language);
        ASSERT_TRUE(m_server.clearRequests());
        // The https address matters: over plain http the token header checked below would not be
        // sent.
        SynthesisNetworkPostTask *post = service()->createPostTask(
            m_server.httpsUrl("/ai/test/post"), QJsonObject {{"app", "studio"}}, 30000);
        // Success is reported as an empty string, so the wait needs a start value that differs
        // from it.
        QString error = QStringLiteral("unset");
        post->connectFinished(m_page.get(),
            [&error](const SynthesisNetworkResult &, const QString &text) { error = text; });
        post->handle();
        ASSERT_TRUE(qovtest::waitUntil([&] { return error != "unset"; }, 15000));
        EXPECT_EQ(error, QString());
        const QList<StandinRequest> sent = requestsFor("/ai/test/post");
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(sent.first().header("lan"), c.header);
        EXPECT_EQ(sent.first().header("token"), "td");
        EXPECT_EQ(sent.first().header("content-type"), "application/json");
    }
    general->setInterfaceLanguage(saved);
}

namespace {

// The completion-message wait of both AI tools is a user-defaults setting, 30 minutes unless
// a positive value is stored.
TEST(AiToolsPushWaitSetting, BothToolsReadTheStoredLimitOrThirtyMinutes)
{
    const struct
    {
        // An invalid variant means that nothing is stored. Zero, a negative number and text that
        // is no number fall back to 30 * 60 * 1000 = 1800000 ms, while 2500 is used as it stands.
        QVariant stored;
        qint64 expected;
    } cases[] = {
        {QVariant(), 30LL * 60 * 1000},
        {QVariant(qint64(2500)), 2500},
        {QVariant(0), 30LL * 60 * 1000},
        {QVariant(-5), 30LL * 60 * 1000},
        {QVariant(QStringLiteral("soon")), 30LL * 60 * 1000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored.toString().toStdString());
        // A new home for each row, so that the value stored by the row before is not found again.
        TempHome home;
        if (c.stored.isValid())
            UserDefaults::setVariant(PathHelper::appendComponent(
                                         FileManager::getUserDefaultsFolderPath(),
                                         QStringLiteral("AiTools.ini")),
                QStringLiteral("ai_tools"), QStringLiteral("push_wait_limit_ms"), c.stored);
        // New objects, built after the setting is written, instead of the singletons, which may
        // already hold a limit from earlier tests.
        EXPECT_EQ(TempoDetectService().pushWaitLimitMs(), c.expected);
        EXPECT_EQ(AcapellaConvertService().pushWaitLimitMs(), c.expected);
    }
}

} // namespace
