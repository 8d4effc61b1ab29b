#include "Feature/Login/LoginManager.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

#include "Base/Core/MetaRegistry/MetaRegistry.h"
#include "Component/Plugin/Login/LoginPlugin.h"
#include "Feature/AfterLogin/AfterLoginManager.h"
#include "support/AlertClicker.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"
#include "support/ScenarioChild.h"
#include "support/ScopedEnv.h"
#include "support/StandinServer.h"
#include "support/StandinSignIn.h"

namespace {

// One sign-in per process: the login, the router's switches and the after-login pipeline are
// singletons. The stand-in is the product's API; the after-login pipeline is told to build no
// queue, and the test ends once it has been entered.
class SignInChild
{
public:
    SignInChild()
    {
        MetaRegistry::registerMetaTypes(); // as start-up does; the token model is read by name
        m_ok = m_standin.start();
        m_standin.trustCaForLoopback();
        m_serverEnv = std::make_unique<ScopedEnv>("QOV_SERVER_URL",
            m_standin.httpsUrl(QStringLiteral("/")).toString().toUtf8().chopped(1));
        m_fileEnv = std::make_unique<ScopedEnv>("QOV_SIGNIN_FILE", signInFile().toUtf8());
        m_markEnv = std::make_unique<ScopedEnv>(
            "QOV_STARTUP_MARK_FILE", m_dir.filePath(QStringLiteral("marks")).toUtf8());
        AfterLoginManager::instance()->setShouldUseTest(true);
    }

    bool ok() const { return m_ok; }
    StandinServer &standin() { return m_standin; }
    QString signInFile() const { return m_dir.filePath(QStringLiteral("signin.json")); }

    // A fresh account; its token.
    QByteArray writeFile(mode_t mode = 0600)
    {
        EXPECT_EQ(qovtest::writeSignInFile(m_standin, 1, signInFile()), QString());
        ::chmod(QFile::encodeName(signInFile()).constData(), mode);
        QFile file(signInFile());
        file.open(QIODevice::ReadOnly);
        const QByteArray body = file.readAll();
        const int at = body.indexOf("\"token\":\"") + 9;
        return body.mid(at, body.indexOf('"', at) - at);
    }

    // Waits until the after-login pipeline was entered.
    bool waitForAfterLogin(int timeoutMs = 15000)
    {
        return qovtest::waitUntil(
            [] { return AfterLoginManager::instance()->loadingDialog() != nullptr; }, timeoutMs);
    }

    int requestsFor(const QString &path)
    {
        int n = 0;
        for (const StandinRequest &request : m_standin.requests())
            n += request.path == path ? 1 : 0;
        return n;
    }
    QByteArray tokenSentTo(const QString &path)
    {
        QByteArray token;
        for (const StandinRequest &request : m_standin.requests()) {
            if (request.path == path)
                token = request.header("token");
        }
        return token;
    }
    QByteArray marks() const
    {
        QFile file(m_dir.filePath(QStringLiteral("marks")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    QTemporaryDir m_dir;
    StandinServer m_standin;
    bool m_ok = false;
    std::unique_ptr<ScopedEnv> m_serverEnv;
    std::unique_ptr<ScopedEnv> m_fileEnv;
    std::unique_ptr<ScopedEnv> m_markEnv;
};

bool logged(const LogCapture &capture, const QByteArray &secret)
{
    for (const QString &message : capture.messages()) {
        if (message.contains(QString::fromLatin1(secret)))
            return true;
    }
    return false;
}

TEST(LeastSignInScenario, AStoredLoginIsRenewedThenTheProfileFetchedOnce)
{
    EXPECT_SCENARIO_PASSES(QStringLiteral("LeastSignInChild.DISABLED_StoredLogin"));
}

TEST(LeastSignInChild, DISABLED_StoredLogin)
{
    LogCapture capture;
    SignInChild child;
    ASSERT_TRUE(child.ok());
    // Signed in earlier: the token is in the store; no sign-in file this time.
    const QByteArray stored = child.writeFile();
    QFile::remove(child.signInFile());
    auto *model = new LoginTokenDataModel;
    model->setToken(QString::fromLatin1(stored));
    model->setExpiration(QStringLiteral("2099-01-01T00:00:00"));
    LoginPlugin::instance()->setTokenDataModel(model);
    child.standin().clearRequests();

    LoginManager::instance()->startLogin();
    EXPECT_FALSE(LoginManager::instance()->hasFinished());
    ASSERT_TRUE(child.waitForAfterLogin()) << qPrintable(capture.messages().join("\n"));

    EXPECT_TRUE(LoginManager::instance()->hasFinished());
    EXPECT_EQ(child.requestsFor(QStringLiteral("/api/vx/auth/token")), 1);
    EXPECT_EQ(child.requestsFor(QStringLiteral("/api/vx/user/info")), 1);
    EXPECT_TRUE(child.marks().startsWith("LoginEnd ")) << child.marks().constData();
    EXPECT_TRUE(capture.contains(QStringLiteral("LoginEnd")));
    EXPECT_FALSE(logged(capture, stored));
    // The renewed token is in use now.
    const QByteArray renewed = LoginPlugin::instance()->getToken().toLatin1();
    EXPECT_NE(renewed, stored);
    EXPECT_EQ(child.tokenSentTo(QStringLiteral("/api/vx/user/info")), renewed);
    EXPECT_FALSE(logged(capture, renewed));
}

TEST(LeastSignInScenario, ARefusedLoginFallsBackToTheSignInFile)
{
    EXPECT_SCENARIO_PASSES(QStringLiteral("LeastSignInChild.DISABLED_RefusedLogin"));
}

TEST(LeastSignInChild, DISABLED_RefusedLogin)
{
    LogCapture capture;
    SignInChild child;
    ASSERT_TRUE(child.ok());
    auto *model = new LoginTokenDataModel;
    model->setToken(QStringLiteral("forgotten-by-the-server"));
    model->setExpiration(QStringLiteral("2099-01-01T00:00:00"));
    LoginPlugin::instance()->setTokenDataModel(model);
    const QByteArray token = child.writeFile();

    LoginManager::instance()->startLogin();
    ASSERT_TRUE(child.waitForAfterLogin()) << qPrintable(capture.messages().join("\n"));

    EXPECT_FALSE(QFile::exists(child.signInFile())) << "spent";
    // The refused login was forgotten first, the file's kept.
    EXPECT_EQ(LoginPlugin::instance()->getToken().toLatin1(), token);
    EXPECT_EQ(child.tokenSentTo(QStringLiteral("/api/vx/user/info")), token);
    EXPECT_EQ(child.requestsFor(QStringLiteral("/api/vx/user/info")), 1);
    EXPECT_FALSE(logged(capture, token));
    EXPECT_TRUE(capture.contains(QStringLiteral("signing in uid 1 from the sign-in file")));
}

TEST(LeastSignInScenario, WithoutALoginTheAlertAsksToSignInFirstAndRetries)
{
    EXPECT_SCENARIO_PASSES(QStringLiteral("LeastSignInChild.DISABLED_NoLogin"));
}

TEST(LeastSignInChild, DISABLED_NoLogin)
{
    LogCapture capture;
    SignInChild child;
    ASSERT_TRUE(child.ok());
    // Readable by others: refused, and nothing else to sign in with.
    const QByteArray unsafe = child.writeFile(0644);
    {
        AlertClicker quitOrRetry(QString(), 1);
        LoginManager::instance()->startLogin();
        ASSERT_TRUE(quitOrRetry.waitClicked());
        EXPECT_EQ(quitOrRetry.title(), QStringLiteral("请先登录"));
        EXPECT_EQ(quitOrRetry.buttonTexts(), (QStringList {"退出程序", "重试"}));
    }
    EXPECT_TRUE(capture.contains(QStringLiteral("open to other users")));
    EXPECT_FALSE(LoginManager::instance()->hasFinished());
    // The retry found the same unsafe file: asked again, this time with a good one there.
    {
        AlertClicker retry(QString(), 1);
        ASSERT_TRUE(retry.waitClicked());
    }
    const QByteArray token = child.writeFile();
    {
        AlertClicker retry(QString(), 1);
        ASSERT_TRUE(retry.waitClicked());
    }
    ASSERT_TRUE(child.waitForAfterLogin()) << qPrintable(capture.messages().join("\n"));
    EXPECT_EQ(LoginPlugin::instance()->getToken().toLatin1(), token);
    EXPECT_FALSE(logged(capture, unsafe));
    EXPECT_FALSE(logged(capture, token));
}

} // namespace
