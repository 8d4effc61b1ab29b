// The browser sign-in in the running program, on an X server of the test's own (the xvfb-run
// entry sets QOV_TEST_OWN_X_SERVER; elsewhere the test is skipped): from a fresh home the
// agreement is ticked and the Google button pressed as a user would; the "browser" is a curl
// script the program finds through $BROWSER (or, where xdg-open is installed, through the
// https handler of the test home), which follows the stand-in's page to the program's
// loopback callback. The studio opens, the code was exchanged with its verifier, and no
// secret of the round reached the output or the log folder.
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

#include "Base/Core/UserDefaults/UserDefaults.h"
#include "Component/Application/StudioProcess.h"
#include "Component/Application/XdoTool.h"
#include "Component/Application/XdoToolTest.h"
#include "Component/Plugin/Login/LoginPlugin.h"
#include "support/QtWaiters.h"
#include "support/ScopedEnv.h"
#include "support/StandinServer.h"

using studiotest::clickUntil;
using studiotest::Studio;
using studiotest::windowTitled;
using studiotest::xdotool;

namespace {

const QString kLoginTitle = QStringLiteral("登录");
const QString kGoogleEmail = QStringLiteral("google-user@qovstudio.example");

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).absolutePath()) && file.open(QIODevice::WriteOnly)
        && file.write(content) == content.size();
}

QByteArray s256(const QByteArray &verifier)
{
    return QCryptographicHash::hash(verifier, QCryptographicHash::Sha256)
        .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

class BrowserSignInProcessTest : public studiotest::XdoToolTest
{
protected:
    BrowserSignInProcessTest()
        : XdoToolTest("QOV_ACCOUNT_PROCESS_DIR")
    { }

    void SetUp() override
    {
        XdoToolTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("curl")).isEmpty())
            << "curl is missing (Debian package curl)";
        ASSERT_TRUE(m_scratch.isValid());
        ASSERT_TRUE(m_standin.start()) << qPrintable(m_standin.errorString());
        m_pointed = std::make_unique<studiotest::StandinPointedEnv>(m_standin);
        ASSERT_NO_FATAL_FAILURE(installBrowser());
    }

    // A shell script standing in for the web browser: it follows the page's redirect to the
    // program's callback. Its curl report goes to a file of its own, never to the program's
    // output, which is searched for secrets.
    void installBrowser()
    {
        m_browserReport = m_scratch.filePath(QStringLiteral("browser.report"));
        const QString script = m_scratch.filePath(QStringLiteral("browser.sh"));
        const QByteArray text = "#!/bin/sh\nexec curl -sS -L --max-redirs 5 --cacert '"
            + m_standin.caPath().toUtf8() + "' -o /dev/null -w '%{http_code} %{num_redirects}\\n' "
            + "\"$1\" >>'" + m_browserReport.toUtf8() + "' 2>&1\n";
        ASSERT_TRUE(writeFile(script, text));
        ASSERT_TRUE(
            QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        m_browser = std::make_unique<ScopedEnv>("BROWSER", script.toUtf8());
        m_defaultBrowser = std::make_unique<ScopedEnv>("DEFAULT_BROWSER", QByteArray());
        // xdg-open, where installed, asks the https handler of the home's desktop files.
        const QString home = QDir::homePath();
        ASSERT_TRUE(
            writeFile(home + QStringLiteral("/.local/share/applications/qov-test-browser.desktop"),
                "[Desktop Entry]\nType=Application\nName=Test browser\nNoDisplay=true\nExec="
                    + script.toUtf8()
                    + " %u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;\n"));
        ASSERT_TRUE(writeFile(home + QStringLiteral("/.config/mimeapps.list"),
            "[Default Applications]\nx-scheme-handler/https=qov-test-browser.desktop\n"
            "x-scheme-handler/http=qov-test-browser.desktop\n"));
    }

    // The stand-in's Google account as a returning user's: signed in once before, so no
    // newbie, with a complete profile, so the studio follows the sign-in.
    QString prepareReturningGoogleUser()
    {
        QByteArray reply;
        if (!m_standin.control("POST", QStringLiteral("/__standin/account/accounts"),
                QJsonDocument(QJsonObject {{"email", kGoogleEmail}, {"password", "unused-1"}})
                    .toJson(),
                201, &reply))
            return m_standin.errorString();
        const qint64 uid = QJsonDocument::fromJson(reply).object().value("uid").toInteger();
        if (!m_standin.control("POST", QStringLiteral("/__standin/user/profile"),
                QJsonDocument(QJsonObject {{"uid", uid}, {"region", "CN"}, {"email", kGoogleEmail}})
                    .toJson(),
                200))
            return m_standin.errorString();
        const studiotest::ToolRun run = studiotest::earlierGoogleSignIn(m_standin);
        if (run.output.trimmed() != QLatin1String("302"))
            return QStringLiteral("the earlier Google sign-in failed: ") + run.output;
        return m_standin.clearRequests() ? QString() : m_standin.errorString();
    }

    QList<StandinRequest> requestsFor(const QString &path)
    {
        QList<StandinRequest> found;
        for (const StandinRequest &request : m_standin.requests()) {
            if (request.path == path)
                found.append(request);
        }
        return found;
    }

    QString browserReport() const
    {
        QFile file(m_browserReport);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    void expectNotLogged(const Studio &studio, const char *what, const QByteArray &secret)
    {
        ASSERT_FALSE(secret.isEmpty()) << what;
        EXPECT_FALSE(studiotest::logsContain(m_home.dataFolder(), secret)) << what;
        EXPECT_FALSE(studio.output().contains(secret)) << what;
    }

    QTemporaryDir m_scratch;
    QString m_browserReport;
    StandinServer m_standin;
    std::unique_ptr<studiotest::StandinPointedEnv> m_pointed;
    std::unique_ptr<ScopedEnv> m_browser;
    std::unique_ptr<ScopedEnv> m_defaultBrowser;
};

TEST_F(BrowserSignInProcessTest, GoogleInTheBrowserOpensTheStudio)
{
    ASSERT_EQ(prepareReturningGoogleUser(), QString());
    Studio studio({}, QStringLiteral("xcb"), Studio::SignIn::None);
    QString login;
    ASSERT_TRUE(qovtest::waitUntil(
        [&] {
            login = windowTitled(studio.pid(), kLoginTitle);
            return !login.isEmpty();
        },
        30000))
        << qPrintable(studio.describe());

    const QImage grab = studiotest::grabWithGoogleButton(login);
    ASSERT_FALSE(grab.isNull()) << "no Google button in the login window; "
                                << qPrintable(studio.describe());
    const QPoint google = *studiotest::googleButtonIn(grab);
    keep(grab, QStringLiteral("browser_options.png"));
    const QPoint origin = studiotest::geometryOf(login).topLeft();
    const std::optional<QPoint> box = studiotest::untickedAgreementBoxIn(grab);
    ASSERT_TRUE(box.has_value()) << "no agreement box in the footer";

    ASSERT_TRUE(clickUntil(
        [&] { return origin + *box; }, [&] { return studiotest::agreementTicked(login); }))
        << "the agreement box did not tick; " << qPrintable(studio.describe());
    ASSERT_TRUE(clickUntil([&] { return origin + google; },
        [&] { return !requestsFor(QStringLiteral("/login/google")).isEmpty(); }))
        << "the Google button opened no page; " << qPrintable(studio.describe());

    ASSERT_TRUE(studio.waitUntilReady(60000))
        << qPrintable(studio.describe()) << "\nbrowser: " << qPrintable(browserReport());
    EXPECT_TRUE(qovtest::waitUntil(
        [&] { return windowTitled(studio.pid(), kLoginTitle).isEmpty(); }, 10000));
    EXPECT_TRUE(browserReport().startsWith(QLatin1String("200 1"))) << qPrintable(browserReport());

    // One page, one exchange: the page's challenge is the S256 of the exchanged verifier, and
    // the code went back to the callback the page was given.
    const QList<StandinRequest> pages = requestsFor(QStringLiteral("/login/google"));
    const QList<StandinRequest> exchanges = requestsFor(QStringLiteral("/api/vx/auth/web/token"));
    ASSERT_EQ(pages.size(), 1);
    ASSERT_EQ(exchanges.size(), 1);
    EXPECT_EQ(exchanges.first().method, QByteArray("POST"));
    const QUrlQuery page(pages.first().query);
    const QJsonObject exchange = QJsonDocument::fromJson(exchanges.first().body).object();
    const QByteArray verifier = exchange.value("code_verifier").toString().toLatin1();
    const QByteArray code = exchange.value("code").toString().toLatin1();
    const QByteArray state
        = page.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded).toLatin1();
    const QString redirect = exchange.value("redirect_uri").toString();
    EXPECT_GE(verifier.size(), 43);
    EXPECT_EQ(s256(verifier),
        page.queryItemValue(QStringLiteral("code_challenge"), QUrl::FullyDecoded).toLatin1());
    EXPECT_EQ(page.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded), redirect);
    const QUrl callback(redirect);
    EXPECT_EQ(callback.scheme(), QStringLiteral("http"));
    EXPECT_EQ(callback.host(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(callback.path(), QStringLiteral("/callback"));

    const QByteArray token
        = QJsonDocument::fromJson(UserDefaults::getString(LoginPlugin::settingsFilePath(),
                                      LoginPlugin::kTokenGroup, LoginPlugin::kTokenKey)
                                      .toUtf8())
              .object()
              .value("token")
              .toString()
              .toUtf8();
    const QList<StandinRequest> profiles = requestsFor(QStringLiteral("/api/vx/user/info"));
    ASSERT_FALSE(profiles.isEmpty());
    EXPECT_EQ(profiles.first().header("token"), token);

    expectNotLogged(studio, "token", token);
    expectNotLogged(studio, "state", state);
    expectNotLogged(studio, "code", code);
    expectNotLogged(studio, "verifier", verifier);
}

} // namespace
