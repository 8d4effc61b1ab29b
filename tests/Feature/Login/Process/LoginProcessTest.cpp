// The login step in the running program, on an X server of the test's own (the xvfb-run entry
// sets QOV_TEST_OWN_X_SERVER; elsewhere the test is skipped), against the stand-in server,
// each from a fresh home: with nothing stored only the login window shows; a stored login
// opens the studio after its renewal and the profile fetch; a scheme link that carries a
// token signs nobody in. No secret ever reaches the log folder.
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <memory>

#include "Base/Core/UserDefaults/UserDefaults.h"
#include "Component/Application/StudioProcess.h"
#include "Component/Application/XdoTool.h"
#include "Component/Application/XdoToolTest.h"
#include "Component/Plugin/Login/LoginPlugin.h"
#include "support/FileStat.h"
#include "support/QtWaiters.h"
#include "support/StandinServer.h"
#include "support/StandinSignIn.h"

using studiotest::Studio;

namespace {

const QString kLoginTitle = QStringLiteral("登录");

class LoginProcessTest : public studiotest::XdoToolTest
{
protected:
    LoginProcessTest()
        : XdoToolTest("QOV_ACCOUNT_PROCESS_DIR")
    { }

    void SetUp() override
    {
        XdoToolTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(m_standin.start()) << qPrintable(m_standin.errorString());
        m_pointed = std::make_unique<studiotest::StandinPointedEnv>(m_standin);
    }

    // The titles of the program's visible windows.
    static QStringList windowTitles(qint64 pid)
    {
        QStringList titles;
        for (const QString &window : studiotest::windowsOf(pid))
            titles
                << studiotest::xdotool({QStringLiteral("getwindowname"), window}).output.trimmed();
        return titles;
    }

    int requestsFor(const QString &path)
    {
        int n = 0;
        for (const StandinRequest &request : m_standin.requests())
            n += request.path == path ? 1 : 0;
        return n;
    }

    // Whether some recorded request carries the text anywhere: path, query, header or body.
    bool sent(const QByteArray &text)
    {
        for (const StandinRequest &request : m_standin.requests()) {
            if (request.path.toUtf8().contains(text) || request.query.toUtf8().contains(text)
                || request.body.contains(text))
                return true;
            for (const auto &header : request.headers) {
                if (header.second.contains(text))
                    return true;
            }
        }
        return false;
    }

    static QString storedTokenRecord()
    {
        return UserDefaults::getString(
            LoginPlugin::settingsFilePath(), LoginPlugin::kTokenGroup, LoginPlugin::kTokenKey);
    }

    static QByteArray tokenOf(const QString &record)
    {
        return QJsonDocument::fromJson(record.toUtf8()).object().value("token").toString().toUtf8();
    }

    // Neither the log folder nor the program's output holds the text.
    void expectNotLogged(const Studio &studio, const QByteArray &secret)
    {
        ASSERT_FALSE(secret.isEmpty());
        EXPECT_FALSE(studiotest::logsContain(m_home.dataFolder(), secret)) << secret.constData();
        EXPECT_FALSE(studio.output().contains(secret)) << secret.constData();
    }

    StandinServer m_standin;
    std::unique_ptr<studiotest::StandinPointedEnv> m_pointed;
};

TEST_F(LoginProcessTest, AFreshHomeShowsOnlyTheLoginWindow)
{
    Studio studio({}, QStringLiteral("xcb"), Studio::SignIn::None);
    ASSERT_TRUE(
        qovtest::waitUntil([&] { return windowTitles(studio.pid()).contains(kLoginTitle); }, 30000))
        << qPrintable(studio.describe());

    EXPECT_EQ(windowTitles(studio.pid()), QStringList {kLoginTitle});
    EXPECT_EQ(requestsFor(QStringLiteral("/api/vx/auth/conf")), 1);
    EXPECT_EQ(requestsFor(QStringLiteral("/api/vx/auth/token")), 0);
    EXPECT_EQ(requestsFor(QStringLiteral("/api/vx/user/info")), 0);
    EXPECT_FALSE(studio.waitForMark("LoginEnd", 0));
    EXPECT_TRUE(studio.isRunning());
    EXPECT_TRUE(storedTokenRecord().isEmpty());
}

TEST_F(LoginProcessTest, AStoredLoginOpensTheStudioAfterItsRenewalAndTheProfile)
{
    QString record;
    ASSERT_EQ(qovtest::storeLogin(m_standin, 1, &record), QString());
    const QByteArray stored = tokenOf(record);
    m_standin.clearRequests();

    Studio studio({}, QStringLiteral("xcb"), Studio::SignIn::None);
    ASSERT_TRUE(studio.waitUntilReady()) << qPrintable(studio.describe());

    // Renewed first, then the profile with the renewed token; no login window on the way.
    quint64 renewedAt = 0;
    quint64 profileAt = 0;
    QByteArray profileToken;
    for (const StandinRequest &request : m_standin.requests()) {
        if (request.path == QLatin1String("/api/vx/auth/token") && !renewedAt)
            renewedAt = request.sequence;
        if (request.path == QLatin1String("/api/vx/user/info") && !profileAt) {
            profileAt = request.sequence;
            profileToken = request.header("token");
        }
    }
    EXPECT_NE(renewedAt, 0u);
    EXPECT_GT(profileAt, renewedAt);
    EXPECT_EQ(requestsFor(QStringLiteral("/api/vx/user/info")), 1);
    EXPECT_EQ(requestsFor(QStringLiteral("/api/vx/auth/conf")), 0);
    EXPECT_FALSE(studio.logContains("showLoginOptionsDialog"));
    EXPECT_FALSE(studio.logContains("showLoginPhoneDialog"));
    EXPECT_FALSE(windowTitles(studio.pid()).contains(kLoginTitle));

    // The renewed login is the one kept, owner-only; no token reached the log.
    const QByteArray renewed = tokenOf(storedTokenRecord());
    EXPECT_FALSE(renewed.isEmpty());
    EXPECT_NE(renewed, stored);
    EXPECT_EQ(profileToken, renewed);
    EXPECT_EQ(qovtest::modeOf(LoginPlugin::settingsFilePath()), 0600u);
    expectNotLogged(studio, stored);
    expectNotLogged(studio, renewed);
}

TEST_F(LoginProcessTest, ASchemeLinkWithATokenSendsAndStoresNothing)
{
    const QByteArray secret = "link-secret-token-3f9a";
    const QString link = QStringLiteral("qovstudio://google_login?token=%1&expiration=2099-01-01")
                             .arg(QString::fromLatin1(secret));
    Studio studio({link}, QStringLiteral("xcb"), Studio::SignIn::None);
    ASSERT_TRUE(
        qovtest::waitUntil([&] { return windowTitles(studio.pid()).contains(kLoginTitle); }, 30000))
        << qPrintable(studio.describe());
    // The link was taken at start-up, before the window showed.
    ASSERT_TRUE(studio.waitForLog("OpenUrl =")) << qPrintable(studio.describe());

    EXPECT_FALSE(sent(secret));
    EXPECT_EQ(requestsFor(QStringLiteral("/api/vx/auth/web/token")), 0);
    EXPECT_EQ(requestsFor(QStringLiteral("/api/vx/user/info")), 0);
    EXPECT_FALSE(studio.waitForMark("LoginEnd", 0));
    EXPECT_TRUE(storedTokenRecord().isEmpty());
    EXPECT_TRUE(LoginPlugin::readGoogleUrlFromUserDefaults().isEmpty());
    QFile settings(LoginPlugin::settingsFilePath());
    EXPECT_FALSE(settings.open(QIODevice::ReadOnly) && settings.readAll().contains(secret));
    expectNotLogged(studio, secret);
}

} // namespace
