#include "Component/Application/internal/InstanceHandOver.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileOpenEvent>
#include <QTest>
#include <QUrlQuery>
#include <QWidget>

#include <gtest/gtest.h>

#include "Base/Core/UserDefaults/UserDefaults.h"
#include "Component/Plugin/Login/LoginPlugin.h"
#include "Component/Service/QOVBridge/QOVBridgeService.h"
#include "Feature/Create/CreateConfig.h"
#include "Feature/Create/CreateManager.h"
#include "support/FakeBridgePlugin.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"
#include "support/ScenarioChild.h"
#include "support/TempHome.h"

namespace {

using Kind = InstanceHandOver::OpenUrlKind;

QString makeFile(const TempHome &home, const QString &name)
{
    const QString path = home.home() + QLatin1Char('/') + name;
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("project");
    return path;
}

bool quickOpenLinkStored()
{
    return UserDefaults::exist(CreateConfig::settingsFilePath(), CreateConfig::kProjectGroup,
        CreateConfig::kQuickOpenLinkKey);
}

} // namespace

class InstanceHandOverTest : public TempHomeTest
{
};

TEST_F(InstanceHandOverTest, LaterInstanceLeavesItsRequestWhereTheRunningOneLooks)
{
    InstanceHandOver::handOver(true, 52000, QStringLiteral("-plugin52000"));
    EXPECT_EQ(QOVBridgeService::readPortFromUserDefaults(), 52000);
    EXPECT_FALSE(quickOpenLinkStored());

    const QString song = makeFile(m_home, QStringLiteral("song.qovp"));
    InstanceHandOver::handOver(false, 0, song);
    EXPECT_EQ(CreateConfig::readQuickOpenLinkFromUserDefaults(), song);

    InstanceHandOver::handOver(
        false, 0, QStringLiteral("qovstudio://google_login?code=a%2Bb%20c&state=9"));
    EXPECT_EQ(LoginPlugin::readGoogleUrlFromUserDefaults(),
        InstanceHandOver::openUrlText(
            QUrl(QStringLiteral("qovstudio://google_login?code=a%2Bb%20c&state=9"))));
    InstanceHandOver::handOver(false, 0, QStringLiteral("qovstudio://email_login?code=1"));
    EXPECT_EQ(LoginPlugin::readEmailUrlFromUserDefaults(),
        QStringLiteral("qovstudio://email_login?code=1"));
    // Neither link is taken for a file.
    EXPECT_EQ(CreateConfig::readQuickOpenLinkFromUserDefaults(), song);
}

// A name stored for later would open whatever someone creates under it before the running
// instance looks; a sign-in text is never a file, whatever exists under its name.
TEST_F(InstanceHandOverTest, OnlyAnExistingFileIsHandedOverToOpen)
{
    makeFile(m_home, QStringLiteral("x_token.qovp"));
    const QString arguments[] = {
        m_home.home() + QStringLiteral("/not-yet.qovp"),
        m_home.home() + QStringLiteral("/x_token.qovp"),
        m_home.home(), // a folder
        QString(), // no argument at all
    };
    for (const QString &argument : arguments) {
        InstanceHandOver::handOver(false, 0, argument);
        EXPECT_FALSE(quickOpenLinkStored()) << qPrintable(argument);
    }
}

TEST_F(InstanceHandOverTest, EncodedDelimitersInASignInLinkStayInsideTheirValue)
{
    InstanceHandOver::handOver(
        false, 0, QStringLiteral("qovstudio://google_login?code=a%26state%3D1%23x&state=9"));
    const QUrlQuery query(QUrl(LoginPlugin::readGoogleUrlFromUserDefaults()));
    const QList<QPair<QString, QString>> expected {
        {QStringLiteral("code"), QStringLiteral("a&state=1#x")},
        {QStringLiteral("state"), QStringLiteral("9")},
    };
    EXPECT_EQ(query.queryItems(QUrl::FullyDecoded), expected);
}

// Only a one-time code of the running instance's own request signs in there.
TEST_F(InstanceHandOverTest, ALinkCarryingATokenIsNotStored)
{
    for (const char *link : {"qovstudio://google_login?token=SECRET&expiration=9",
             "qovstudio://email_login?code=1&token=SECRET"}) {
        SCOPED_TRACE(link);
        InstanceHandOver::handOver(false, 0, QString::fromLatin1(link));
        EXPECT_TRUE(LoginPlugin::readGoogleUrlFromUserDefaults().isEmpty());
        EXPECT_TRUE(LoginPlugin::readEmailUrlFromUserDefaults().isEmpty());
    }
}

TEST_F(InstanceHandOverTest, LinkOfAnotherHostIsHandedOverAsNothing)
{
    InstanceHandOver::handOver(false, 0, QStringLiteral("qovstudio://elsewhere?token=1"));
    EXPECT_FALSE(quickOpenLinkStored());
    EXPECT_TRUE(LoginPlugin::readGoogleUrlFromUserDefaults().isEmpty());
    EXPECT_TRUE(LoginPlugin::readEmailUrlFromUserDefaults().isEmpty());
}

TEST(InstanceHandOverUrlTest, LinksAreClassifiedBySchemeAndHost)
{
    const struct
    {
        const char *text;
        Kind kind;
    } cases[] = {
        {"qovstudio://google_login?token=1", Kind::GoogleLogin},
        {"QOVSTUDIO://GOOGLE_LOGIN?token=1", Kind::GoogleLogin},
        {"qovstudio://email_login", Kind::EmailLogin},
        {"qovstudio://other_login?token=1", Kind::None},
        {"https://google_login/?token=1", Kind::None},
        {"file:///home/u/song.qovp", Kind::None},
        {"", Kind::None},
    };
    for (const auto &c : cases)
        EXPECT_EQ(InstanceHandOver::classifyOpenUrl(QString::fromLatin1(c.text)), c.kind) << c.text;
}

TEST(InstanceHandOverUrlTest, QueryReachesTheSignInFlowDecodedValueByValue)
{
    const QString text = InstanceHandOver::openUrlText(
        QUrl(QStringLiteral("qovstudio://email_login?code=%E4%BD%A0%2F1&next=a%3Db")));
    EXPECT_EQ(text, QString::fromUtf8("qovstudio://email_login?code=你/1&next=a%3Db"));
    EXPECT_EQ(InstanceHandOver::openUrlText(QUrl(QStringLiteral("qovstudio://email_login"))),
        QStringLiteral("qovstudio://email_login"));
}

TEST_F(InstanceHandOverTest, FileOpenEventStoresTheFileToOpen)
{
    const QString path = makeFile(m_home, QStringLiteral("opened.qovp"));
    InstanceHandOver::handleFileOpenEvent(QFileOpenEvent(path));
    EXPECT_EQ(CreateConfig::readQuickOpenLinkFromUserDefaults(), path);
}

TEST_F(InstanceHandOverTest, SignInLinkEventGoesToItsFlowAndIsNeverLogged)
{
    LogCapture capture;
    InstanceHandOver::handleFileOpenEvent(
        QFileOpenEvent(QUrl(QStringLiteral("qovstudio://email_login?token=SECRET%20X"))));
    InstanceHandOver::handleFileOpenEvent(
        QFileOpenEvent(QUrl(QStringLiteral("qovstudio://google_login?token=SECRET%20Y"))));
    InstanceHandOver::handleFileOpenEvent(
        QFileOpenEvent(QUrl(QStringLiteral("qovstudio://nobody?token=SECRET%20Z"))));

    EXPECT_EQ(capture.messages().filter(QStringLiteral("email login link ignored")).size(), 1);
    EXPECT_EQ(capture.messages().filter(QStringLiteral("google login link ignored")).size(), 1);
    EXPECT_FALSE(capture.contains(QStringLiteral("SECRET")));
    EXPECT_FALSE(quickOpenLinkStored());
}

// Scenarios that need a run of their own: before them no studio may have been built.

TEST(InstanceHandOverScenario, PluginPortWaitsForTheStudioThenConnectsOnce)
{
    EXPECT_SCENARIO_PASSES(QStringLiteral("InstanceHandOverChild.DISABLED_PluginPort"));
}

TEST(InstanceHandOverChild, DISABLED_PluginPort)
{
    // The program connects only to a plug-in that left its token for this port and proves it.
    FakeBridgePlugin plugin;
    ASSERT_TRUE(plugin.listen());
    QObject context;
    QOVBridgeService::writePortToUserDefaults(plugin.port());

    // No studio yet: the port stays and each look queues one more connection task.
    InstanceHandOver::checkHandOvers(&context);
    InstanceHandOver::checkHandOvers(&context);
    QCoreApplication::processEvents();
    EXPECT_EQ(QOVBridgeService::readPortFromUserDefaults(), plugin.port());
    EXPECT_EQ(plugin.connectionCount(), 0);

    CreateManager::instance()->constructMainStudioWidget();
    EXPECT_EQ(QOVBridgeService::readPortFromUserDefaults(), 0);
    ASSERT_TRUE(qovtest::waitUntil([&] { return plugin.proofAccepted(); }));
    EXPECT_TRUE(qovtest::waitUntil([] { return QOVBridgeService::instance()->isConnected(); }));
    QTest::qWait(300);
    EXPECT_EQ(plugin.connectionCount(), 1) << "connected more than once";

    // With the studio there, a port handed over later is taken on the next look.
    QOVBridgeService::writePortToUserDefaults(1234);
    InstanceHandOver::checkHandOvers(&context);
    EXPECT_EQ(QOVBridgeService::readPortFromUserDefaults(), 0);
}

TEST(InstanceHandOverScenario, FileToOpenWaitsForTheStudio)
{
    EXPECT_SCENARIO_PASSES(QStringLiteral("InstanceHandOverChild.DISABLED_FileToOpen"));
}

TEST(InstanceHandOverChild, DISABLED_FileToOpen)
{
    TempHome home;
    const QString path = makeFile(home, QStringLiteral("handed.qovp"));
    QObject context;
    LogCapture capture;

    // Taken off at the first look; opened once the studio is there.
    CreateConfig::writeQuickOpenLinkToUserDefaults(path);
    InstanceHandOver::checkHandOvers(&context);
    EXPECT_FALSE(quickOpenLinkStored());
    InstanceHandOver::checkHandOvers(&context);
    QCoreApplication::processEvents();
    EXPECT_FALSE(capture.contains(QStringLiteral("loadProject:")));

    CreateManager::instance()->constructMainStudioWidget();
    // The load follows on the next turn of the event loop, once.
    EXPECT_FALSE(capture.contains(QStringLiteral("loadProject:")));
    ASSERT_TRUE(
        qovtest::waitUntil([&] { return capture.contains(QStringLiteral("loadProject:")); }));
    InstanceHandOver::checkHandOvers(&context);
    QTest::qWait(50);
    EXPECT_EQ(capture.messages().filter(QStringLiteral("loadProject: ") + path).size(), 1);

    // A link that names no file yet is taken off at the first look too, with a warning, and
    // stays unopened when the file appears afterwards.
    const QString later = home.home() + QStringLiteral("/later.qovp");
    CreateConfig::writeQuickOpenLinkToUserDefaults(later);
    InstanceHandOver::checkHandOvers(&context);
    EXPECT_FALSE(quickOpenLinkStored());
    EXPECT_TRUE(capture.contains(QStringLiteral("handed-over file to open not found")));
    makeFile(home, QStringLiteral("later.qovp"));
    InstanceHandOver::checkHandOvers(&context);
    QTest::qWait(50);
    EXPECT_EQ(capture.messages().filter(QStringLiteral("loadProject: /")).size(), 1);
}

TEST(InstanceHandOverScenario, HandedOverSignInLinksAreTakenOnce)
{
    EXPECT_SCENARIO_PASSES(QStringLiteral("InstanceHandOverChild.DISABLED_SignInLinks"));
}

TEST(InstanceHandOverChild, DISABLED_SignInLinks)
{
    QObject context;
    LogCapture capture;
    LoginPlugin::writeGoogleUrlToUserDefaults(QStringLiteral("qovstudio://google_login?t=SECRET"));
    LoginPlugin::writeEmailUrlToUserDefaults(QStringLiteral("qovstudio://email_login?t=SECRET"));

    InstanceHandOver::checkHandOvers(&context);
    InstanceHandOver::checkHandOvers(&context);
    EXPECT_TRUE(LoginPlugin::readGoogleUrlFromUserDefaults().isEmpty());
    EXPECT_TRUE(LoginPlugin::readEmailUrlFromUserDefaults().isEmpty());
    EXPECT_EQ(capture.messages().filter(QStringLiteral("google login link ignored")).size(), 1);
    EXPECT_EQ(capture.messages().filter(QStringLiteral("email login link ignored")).size(), 1);
    EXPECT_FALSE(capture.contains(QStringLiteral("SECRET")));

    // The studio comes to the front once it is there.
    CreateManager::instance()->constructMainStudioWidget();
    QWidget *studio = CreateManager::instance()->getMainStudioWidget();
    ASSERT_NE(studio, nullptr);
    EXPECT_TRUE(studio->isVisible());
}
