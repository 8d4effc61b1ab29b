// The piano roll of the running program after its project changed, on an X server of the test's
// own (the xvfb-run entry sets QOV_TEST_OWN_X_SERVER; elsewhere the test is skipped), against
// the stand-in server. A song whose sing pattern starts at the caret opens with that pattern
// shown; then File > 新建工程, File > 打开最近工程 with another song, or 退出登录 followed by
// a sign-in of another account in the browser. What the piano roll's scene holds is read from
// the program's log, where the scene names what it shows each time it is rebuilt; the last such
// line before the studio has finished taking the next project must name no pattern. Menus are
// worked with xdotool's pointer and keys, as a user would.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

#include "Component/Application/StudioProcess.h"
#include "Component/Application/XdoTool.h"
#include "Component/Application/XdoToolTest.h"
#include "Component/Project/SingTrackInfo.h"
#include "Feature/Create/CreateConfig.h"
#include "support/ProjectFiles.h"
#include "support/QtWaiters.h"
#include "support/StandinServer.h"
#include "support/TestFiles.h"

using studiotest::clickUntil;
using studiotest::geometryOf;
using studiotest::Studio;
using studiotest::windowTitled;
using studiotest::xdotool;

namespace {

constexpr int kStartUpMs = 90000;
// What the scene logs when it is rebuilt, and what the studio logs once it has taken a project
// (after its editors reloaded).
const QByteArray kShows = "piano roll shows ";
const QByteArray kShowsNothing = "piano roll shows no pattern";
const QByteArray kTaken = "export audio manager reload.";
const QString kLoginTitle = QStringLiteral("登录");
const QString kGoogleEmail = QStringLiteral("google-user@qovstudio.example");

// A song of one sing track whose pattern, posTick into the song, holds `notes` notes.
bool writeSong(const QString &path, int notes, int posTick)
{
    ProjectInfo info = qovtest::bareProjectInfo();
    info.tracks.append(qovtest::singTrackOfOnePattern(
        QStringLiteral("voice"), QStringLiteral("verse"), notes, posTick));
    return qovtest::writeProjectFile(path, info);
}

int countOf(const QList<QByteArray> &records, const QByteArray &text)
{
    int n = 0;
    for (const QByteArray &record : records)
        n += record.contains(text) ? 1 : 0;
    return n;
}

// What the piano roll's scene last said it shows before the studio had taken its nth project;
// empty when it said nothing.
QByteArray shownWhenTaken(const QList<QByteArray> &records, int nth)
{
    QByteArray shown;
    int taken = 0;
    for (const QByteArray &record : records) {
        if (record.contains(kTaken) && ++taken == nth)
            return shown;
        if (const int at = record.indexOf(kShows); at >= 0)
            shown = record.mid(at).trimmed();
    }
    return {};
}

class EditorsShowOnlyTheirProjectProcessTest : public studiotest::XdoToolTest
{
protected:
    EditorsShowOnlyTheirProjectProcessTest()
        : XdoToolTest("QOV_SHELL_PROCESS_DIR")
    { }

    void SetUp() override
    {
        XdoToolTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(m_scratch.isValid());
        // Song A opens with its pattern shown (it starts where the caret stands); song B's
        // pattern lies later, so B opens with none shown.
        m_songA = m_home.home() + QStringLiteral("/A/A.qovp");
        m_songB = m_home.home() + QStringLiteral("/B/B.qovp");
        ASSERT_TRUE(writeSong(m_songA, 3, 0));
        ASSERT_TRUE(writeSong(m_songB, 2, 1920));
        // B's folder makes it a project of its own, which the recent list keeps.
        ASSERT_TRUE(QDir().mkpath(m_home.home() + QStringLiteral("/B/autosave")));
    }

    // Starts the studio with the song and waits until it has taken it.
    void startWith(const QString &song)
    {
        m_running = std::make_unique<studiotest::StandinStudio>(QStringList {song});
        const QString problem = m_running->start();
        ASSERT_TRUE(problem.isEmpty()) << qPrintable(problem);
        ASSERT_NO_FATAL_FAILURE(waitUntilTaken(song));
    }

    // Waits until the studio has taken the song (logged its path, then finished); the number of
    // projects it had taken then.
    void waitUntilTaken(const QString &song, int *nth = nullptr)
    {
        const QByteArray path = "change path: " + song.toUtf8();
        int found = 0;
        ASSERT_TRUE(qovtest::waitUntil(
            [&] {
                int taken = 0;
                bool opened = false;
                for (const QByteArray &record : studio().records()) {
                    opened = opened || record.contains(path);
                    if (record.contains(kTaken)) {
                        ++taken;
                        if (opened) {
                            found = taken;
                            return true;
                        }
                    }
                }
                return false;
            },
            kStartUpMs))
            << "the studio did not take " << qPrintable(song) << "; "
            << qPrintable(studio().describe());
        if (nth)
            *nth = found;
    }

    // As waitUntilTaken; then the piano roll shows the song's three notes.
    void waitUntilShown(const QString &song)
    {
        int nth = 0;
        ASSERT_NO_FATAL_FAILURE(waitUntilTaken(song, &nth));
        ASSERT_EQ(shownWhenTaken(studio().records(), nth).toStdString(),
            "piano roll shows pattern 0 of track 0 with 3 note items")
            << qPrintable(studio().describe());
    }

    Studio &studio() { return m_running->studio(); }
    int taken() { return countOf(studio().records(), kTaken); }

    // Opens the menu under the top bar's title (0 文件, 3 帮助) and sends the keys to it, until
    // done holds. A try that did not act closes the menus and starts again from the title, so
    // the keys always begin at the top of a fresh menu.
    void useMenu(int title, const QStringList &keys, const std::function<bool()> &done)
    {
        const QString window = studiotest::mainWindowOf(studio().pid());
        QList<QRect> titles;
        ASSERT_TRUE(qovtest::waitUntil(
            [&] {
                const QImage grab = studiotest::grabXWindow(window);
                titles = grab.isNull() ? QList<QRect>() : studiotest::menuTitlesIn(grab);
                return titles.size() == 4;
            },
            20000))
            << "no four menu titles in the top bar; " << qPrintable(studio().describe());
        const QPoint at = geometryOf(window).topLeft() + titles.at(title).center();
        QString menu;
        const auto menuOpen = [&] {
            menu = studiotest::windowBelow(studio().pid(), window, titles.at(title));
            return !menu.isEmpty();
        };
        const auto painted = [&] {
            const QImage grab = studiotest::grabXWindow(menu);
            return !grab.isNull() && studiotest::countIn(grab, grab.rect(), [](QColor c) {
                return c.lightness() > 120;
            }) > 0;
        };
        ASSERT_TRUE(qovtest::waitUntil(
            [&] {
                if (done())
                    return true;
                while (menuOpen()) {
                    xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
                    qovtest::waitUntil([&] { return !menuOpen(); }, 1000);
                }
                if (!clickUntil([&] { return at; }, menuOpen, 10000)
                    || !qovtest::waitUntil(painted, 5000))
                    return false;
                xdotool(QStringList {
                            QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("150")}
                    + keys);
                return qovtest::waitUntil(done, 15000);
            },
            60000))
            << "the menu entry did not act; " << qPrintable(studio().describe());
    }

    // The piano roll's word once the studio has taken the next project after `before` ones.
    void expectNothingShownWhenTaken(int before)
    {
        ASSERT_TRUE(qovtest::waitUntil([&] { return taken() > before; }, kStartUpMs))
            << "no project was taken; " << qPrintable(studio().describe());
        const QByteArray shown = shownWhenTaken(studio().records(), before + 1);
        EXPECT_EQ(shown.toStdString(), kShowsNothing.toStdString())
            << qPrintable(studio().describe());
    }

    // Another account of the stand-in, the one its Google page signs in (by its address), as a
    // returning user's: signed in once before (no newbie), with a complete profile, so the
    // studio follows its sign-in.
    void prepareSecondAccount()
    {
        StandinServer &standin = m_running->standin();
        QByteArray reply;
        ASSERT_TRUE(standin.control("POST", QStringLiteral("/__standin/account/accounts"),
            QJsonDocument(QJsonObject {{"email", kGoogleEmail}, {"password", "unused-2"}}).toJson(),
            201, &reply))
            << qPrintable(standin.errorString());
        const qint64 uid = QJsonDocument::fromJson(reply).object().value("uid").toInteger();
        ASSERT_NE(uid, 1);
        ASSERT_TRUE(standin.control("POST", QStringLiteral("/__standin/user/profile"),
            QJsonDocument(QJsonObject {{"uid", uid}, {"region", "CN"}, {"email", kGoogleEmail}})
                .toJson(),
            200))
            << qPrintable(standin.errorString());
        const studiotest::ToolRun run = studiotest::earlierGoogleSignIn(standin);
        ASSERT_EQ(run.output.trimmed().toStdString(), "302") << "the earlier Google sign-in";
    }

    // In the login window: the agreement ticked and the Google button pressed; the browser
    // does the rest.
    void signInWithGoogle(const QString &login)
    {
        const QImage grab = studiotest::grabWithGoogleButton(login);
        ASSERT_FALSE(grab.isNull())
            << "no Google button in the login window; " << qPrintable(studio().describe());
        const QPoint google = *studiotest::googleButtonIn(grab);
        keep(grab, QStringLiteral("editors_login.png"));
        const QPoint origin = geometryOf(login).topLeft();
        const auto isTicked = [&] { return studiotest::agreementTicked(login); };
        if (!isTicked()) {
            const std::optional<QPoint> box = studiotest::untickedAgreementBoxIn(grab);
            ASSERT_TRUE(box.has_value()) << "no agreement box in the footer";
            ASSERT_TRUE(clickUntil([&] { return origin + *box; }, isTicked))
                << "the agreement box did not tick; " << qPrintable(studio().describe());
        }
        const auto pageAsked = [&] {
            for (const StandinRequest &request : m_running->standin().requests()) {
                if (request.path == QLatin1String("/login/google"))
                    return true;
            }
            return false;
        };
        ASSERT_TRUE(m_running->standin().clearRequests());
        ASSERT_TRUE(clickUntil([&] { return origin + google; }, pageAsked))
            << "the Google button opened no page; " << qPrintable(studio().describe());
    }

    QTemporaryDir m_scratch;
    QString m_songA;
    QString m_songB;
    std::unique_ptr<studiotest::BrowserScriptEnv> m_browser;
    std::unique_ptr<studiotest::StandinStudio> m_running;
};

TEST_F(EditorsShowOnlyTheirProjectProcessTest, ANewProjectShowsNothingOfTheSongBefore)
{
    ASSERT_NO_FATAL_FAILURE(startWith(m_songA));
    ASSERT_NO_FATAL_FAILURE(waitUntilShown(m_songA));
    const int before = taken();

    // 新建工程, the File menu's first entry.
    ASSERT_NO_FATAL_FAILURE(useMenu(
        0, {QStringLiteral("Down"), QStringLiteral("Return")}, [&] { return taken() > before; }));
    expectNothingShownWhenTaken(before);
}

TEST_F(EditorsShowOnlyTheirProjectProcessTest, ARecentSongShowsNothingOfTheSongBefore)
{
    // B is the one recent project; A, handed over by a later launch as a second instance does,
    // opens from a folder of no project and stays out of the list.
    ASSERT_NO_FATAL_FAILURE(startWith(m_songB));
    CreateConfig::writeQuickOpenLinkToUserDefaults(m_songA);
    ASSERT_NO_FATAL_FAILURE(waitUntilShown(m_songA));
    const int before = taken();

    // 打开最近工程 is the fifth entry of the File menu; its first entry is B.
    QStringList keys(5, QStringLiteral("Down"));
    keys << QStringLiteral("Right") << QStringLiteral("Return");
    ASSERT_NO_FATAL_FAILURE(useMenu(0, keys, [&] { return taken() > before; }));
    expectNothingShownWhenTaken(before);
    EXPECT_GE(countOf(studio().records(), "change path: " + m_songB.toUtf8()), 2)
        << qPrintable(studio().describe());
}

TEST_F(EditorsShowOnlyTheirProjectProcessTest, TheNextAccountSeesNothingOfTheLastOnesSong)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("curl")).isEmpty())
        << "curl is missing (Debian package curl)";
    // The browser follows the stand-in's sign-in page back to the program's callback.
    const QString report = m_scratch.filePath(QStringLiteral("browser.report"));
    const QString script = m_scratch.filePath(QStringLiteral("browser.sh"));
    ASSERT_TRUE(qovtest::writeFile(script,
        "#!/bin/sh\nexec curl -sS -L --max-redirs 5 --cacert \"$QOV_STANDIN_CA\" -o /dev/null "
        "-w '%{http_code} %{num_redirects}\\n' \"$1\" >>'"
            + report.toUtf8() + "' 2>&1\n"));
    ASSERT_TRUE(
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    m_browser = std::make_unique<studiotest::BrowserScriptEnv>(script);
    ASSERT_TRUE(m_browser->error().isEmpty()) << qPrintable(m_browser->error());
    ASSERT_NO_FATAL_FAILURE(startWith(m_songA));
    ASSERT_NO_FATAL_FAILURE(waitUntilShown(m_songA));
    ASSERT_NO_FATAL_FAILURE(prepareSecondAccount());
    const int before = taken();

    // 退出登录, the Help menu's last entry; then the confirmation's right-hand button, 确认.
    QString login;
    const auto loginShown = [&] {
        login = windowTitled(studio().pid(), kLoginTitle);
        return !login.isEmpty();
    };
    ASSERT_NO_FATAL_FAILURE(useMenu(3, {QStringLiteral("Up"), QStringLiteral("Return")}, [&] {
        return loginShown()
            || !studiotest::dialogsOf(studio().pid(), studiotest::mainWindowOf(studio().pid()))
                    .isEmpty();
    }));
    ASSERT_TRUE(qovtest::waitUntil(
        [&] {
            if (loginShown())
                return true;
            const QString main = studiotest::mainWindowOf(studio().pid());
            for (const QString &dialog : studiotest::dialogsOf(studio().pid(), main)) {
                const QRect question = geometryOf(dialog);
                xdotool({QStringLiteral("mousemove"),
                    QString::number(question.left() + question.width() - 80),
                    QString::number(question.bottom() - 38), QStringLiteral("click"),
                    QStringLiteral("1")});
            }
            return qovtest::waitUntil(loginShown, 3000);
        },
        60000))
        << "no login window after 退出登录; " << qPrintable(studio().describe());

    ASSERT_NO_FATAL_FAILURE(signInWithGoogle(login));
    expectNothingShownWhenTaken(before);
}

} // namespace
