/*
 * Exercises the network engine's choice of server, the headers it adds to requests, its lists of
 * paths and codes, and its registry of clients. The stored server name is read back through
 * UserDefaults with the engine's own path, group and key, so the tests see what is persisted and
 * not just what the object holds. Login, language and environment variables are shared by the
 * whole process, so the tests that change them reset them at their end; the checks are EXPECT,
 * which lets a failing test still reach that reset.
 */
#include "Component/QOVNetworkEngine/QOVNetworkEngine.h"

#include <QPointer>
#include <QSignalSpy>

#include "Base/Core/UserDefaults/UserDefaults.h"
#include "Component/Plugin/Localize/InterfaceLanguage.h"
#include "Component/Plugin/Login/LoginPlugin.h"
#include "Component/Plugin/Settings/SettingsGeneralDataGroup.h"
#include "Component/Plugin/Settings/SettingsPlugin.h"
#include "Component/QOVNetworkEngine/QOVNetworkClient.h"
#include "support/QtWaiters.h"
#include "support/TempHome.h"

namespace {

using QOVNetworkEngineTest = TempHomeTest;

QString storedName()
{
    return UserDefaults::getString(QOVNetworkEngine::settingsFilePath(),
        QOVNetworkEngine::kSettingsGroup, QOVNetworkEngine::kSettingsKey);
}

TEST_F(QOVNetworkEngineTest, EveryStartBeginsOnOnlineAndOverwritesTheStoredChoice)
{
    // Each round stores a choice other than Online and reads it back first. Without that proof the
    // Online found afterwards could have been there all along.
    for (auto stored : {QOVNetworkEngine::Test, QOVNetworkEngine::Develop}) {
        QOVNetworkEngine::writeServerTypeToUserDefault(stored);
        EXPECT_EQ(QOVNetworkEngine::readServerTypeFromUserDefault(), stored);
        // Construction alone is the act under test: with "Test" stored, the entry has to read
        // "Online" after this line, with no call to setServerType.
        QOVNetworkEngine engine;
        EXPECT_EQ(engine.serverType(), QOVNetworkEngine::Online);
        EXPECT_EQ(storedName(), "Online");
    }
}

TEST_F(QOVNetworkEngineTest, SettingTheSameTypeStillEmitsAndRewrites)
{
    QOVNetworkEngine engine;
    QSignalSpy spy(&engine, &QOVNetworkEngine::serverTypeChanged);
    // The constructor has already stored Online, so the entry is removed to make the next write
    // visible. A setter that returned early on an equal type would leave the entry missing and the
    // spy at 0.
    UserDefaults::remove(QOVNetworkEngine::settingsFilePath(), QOVNetworkEngine::kSettingsGroup,
        QOVNetworkEngine::kSettingsKey);
    engine.setServerType(QOVNetworkEngine::Online);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(storedName(), "Online");
    engine.setServerType(QOVNetworkEngine::Develop);
    EXPECT_EQ(storedName(), "Develop");
    // The count is cumulative: one signal for Online set over Online, one for Develop.
    EXPECT_EQ(spy.count(), 2);
}

TEST_F(QOVNetworkEngineTest, NamesAndBaseUrlsFollowTheTypeAndTheEnvironment)
{
    // Matching is case-sensitive: "test" does not give Test, and like an empty or unknown name it
    // falls back to Online.
    const struct
    {
        const char *name;
        QOVNetworkEngine::ServerType type;
    } names[] = {{"Online", QOVNetworkEngine::Online}, {"Test", QOVNetworkEngine::Test},
        {"Develop", QOVNetworkEngine::Develop}, {"test", QOVNetworkEngine::Online},
        {"", QOVNetworkEngine::Online}, {"Staging", QOVNetworkEngine::Online}};
    for (const auto &n : names)
        EXPECT_EQ(QOVNetworkEngine::toServerType(n.name), n.type) << n.name;
    EXPECT_EQ(
        QOVNetworkEngine::toServerName(static_cast<QOVNetworkEngine::ServerType>(7)), "Online");

    qputenv("QOV_SERVER_URL", "https://online.local:1");
    qputenv("QOV_SERVER_URL_TEST", "https://test.local:2/");
    qputenv("QOV_SERVER_URL_DEVELOP", "https://dev.local:3");
    QOVNetworkEngine engine;
    EXPECT_EQ(engine.getCurrentServerURL(), "https://online.local:1");
    engine.setServerType(QOVNetworkEngine::Test);
    EXPECT_EQ(engine.getCurrentServerURL(), "https://test.local:2");
    engine.setServerType(QOVNetworkEngine::Develop);
    EXPECT_EQ(engine.getCurrentServerURL(), "https://dev.local:3");
    // A type outside the enum is accepted by the setter, and the URL lookup then uses the Online
    // address.
    engine.setServerType(static_cast<QOVNetworkEngine::ServerType>(9));
    EXPECT_EQ(engine.getCurrentServerURL(), "https://online.local:1");
    qunsetenv("QOV_SERVER_URL");
    qunsetenv("QOV_SERVER_URL_TEST");
    qunsetenv("QOV_SERVER_URL_DEVELOP");
}

TEST_F(QOVNetworkEngineTest, CommonHeadersHaveTheTokenOnlyWhileSignedIn)
{
    QOVNetworkEngine engine;
    LoginPlugin::instance()->setTokenDataModel(nullptr);
    QJsonObject headers = engine.getCommonHeaders();
    // QJsonObject returns its keys sorted, with upper case before lower case, so the expected list
    // must keep that order. Comparing whole lists also catches an extra header.
    EXPECT_EQ(headers.keys(),
        QStringList({"User-Agent", "channel", "device", "lan", "platform", "version"}));
    EXPECT_TRUE(headers.value("User-Agent").toString().endsWith(";"));

    auto *model = new LoginTokenDataModel;
    model->setToken("abc");
    LoginPlugin::instance()->setTokenDataModel(model);
    headers = engine.getCommonHeaders();
    // The six headers from above plus token.
    EXPECT_EQ(headers.size(), 7);
    EXPECT_EQ(headers.value("token").toString(), "abc");
    LoginPlugin::instance()->setTokenDataModel(nullptr);
}

TEST_F(QOVNetworkEngineTest, LanHeaderFollowsTheInterfaceLanguage)
{
    QOVNetworkEngine engine;
    SettingsGeneralDataGroup *general = SettingsPlugin::instance()->general();
    const auto saved = general->interfaceLanguage();
    const struct
    {
        // The values 0 to 2 have their own codes; 7 stands for a language without one and must
        // yield "OTHER".
        int language;
        const char *lan;
    } cases[] = {{0, "CHN"}, {1, "ENG"}, {2, "JPN"}, {7, "OTHER"}};
    for (const auto &c : cases) {
        general->setInterfaceLanguage(
            static_cast<InterfaceLanguageNS::InterfaceLanguage>(c.language));
        EXPECT_EQ(engine.getCommonHeaders().value("lan").toString(), c.lan) << c.language;
    }
    general->setInterfaceLanguage(saved);
}

TEST_F(QOVNetworkEngineTest, NoTokenPathsAndNoToastCodesMatchExactly)
{
    const QStringList apis = QOVNetworkEngine::getNoTokenRequiredApis();
    EXPECT_TRUE(apis.contains("api/vx/auth/token"));
    EXPECT_FALSE(apis.contains("/api/vx/auth/token"));
    EXPECT_FALSE(apis.contains("API/VX/AUTH/TOKEN"));
    // The exact size makes any path added to or dropped from the list show up here.
    EXPECT_EQ(apis.size(), 6);

    const QList<int> codes = QOVNetworkEngine::getNoToastRequiredCodes();
    for (int code : {429, 430, 431, 432, 434, 435})
        EXPECT_TRUE(codes.contains(code)) << code;
    // 433 lies between listed codes, so a range test from 429 to 435 would be wrong.
    for (int code : {433, 436, 200, 0})
        EXPECT_FALSE(codes.contains(code)) << code;
}

TEST_F(QOVNetworkEngineTest, FinishedClientsLeaveTheRegistryAndAreDeletedRegisteredOrNot)
{
    // A new client shows up in the shared engine's registry with no registering call here, so this
    // test needs instance() and not a local engine.
    QOVNetworkEngine *engine = QOVNetworkEngine::instance();
    auto *client = new QOVNetworkClient;
    QPointer<QOVNetworkClient> watch(client);
    EXPECT_TRUE(engine->isRegistered(client));
    // The signal is emitted by hand, without a request. Leaving the registry is checked straight
    // after it, while the deletion may need the event loop and is waited for.
    Q_EMIT client->clientDidFinish(client);
    EXPECT_FALSE(engine->isRegistered(client));
    EXPECT_TRUE(qovtest::waitUntil([&] { return watch.isNull(); }));

    // A client the engine never saw is still deleted.
    QOVNetworkEngine other;
    auto *stranger = new QOVNetworkClient;
    QPointer<QOVNetworkClient> watchStranger(stranger);
    other.onClientDidFinish(stranger);
    EXPECT_TRUE(qovtest::waitUntil([&] { return watchStranger.isNull(); }));
}

} // namespace
