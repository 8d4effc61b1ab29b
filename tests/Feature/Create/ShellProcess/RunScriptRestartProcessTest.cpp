// The run command across a restart from the interface, on the X server of the xvfb-run entry
// (elsewhere skipped): scripts/serve-studio.sh runs this build's program against a stand-in of
// its own from a fresh home, as `bash scripts/run.sh` does after its build. As a user would,
// with xdotool, the demo account the script prints signs in through the login window, the
// interface language is changed in the settings and the alert's Restart chosen. The restarted
// program (a new process, "-restart", through the restarter) opens the studio without a second
// sign-in while the stand-in still answers; when it ends, the script ends and stops the
// stand-in, and when the script is stopped instead, the restarted program ends with it.
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTimer>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <optional>

#include "Component/Application/StudioProcess.h"
#include "Component/Application/XdoTool.h"
#include "Component/Application/XdoToolTest.h"
#include "TestPaths.h"
#include "support/ColourProbe.h"
#include "support/QtWaiters.h"
#include "support/StandinServer.h"
#include "support/StandinSignIn.h"

using studiotest::clickUntil;
using studiotest::geometryOf;
using studiotest::windowsOf;
using studiotest::windowTitled;
using studiotest::xdotool;

namespace {

// A loaded machine starts the program slowly; these waits end as soon as their condition holds.
constexpr int kStartUpMs = 90000;

const QString kLoginTitle = QStringLiteral("登录");
const QString kSettingsTitle = QStringLiteral("设置");
const QString kEmailSignIn = QStringLiteral("/api/vx/auth/email/login");
// The login window: its e-mail fields and its footer share one fill; the footer holds the
// agreement box; the continue button is the primary one.
const QColor kFieldFill(0x29, 0x2C, 0x32);
const QColor kChecked(0x2B, 0xC8, 0xA1);
const QColor kPrimaryFill(0x90, 0x87, 0xF6);
constexpr int kFooterHeight = 60;
// The settings page's combo boxes (240 x 28) and the alert's secondary button.
const QColor kComboFill(0x20, 0x22, 0x26);
const QColor kSecondaryFill(0x64, 0x68, 0x76);

QByteArray readProcFile(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    QByteArray bytes;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
        bytes.append(buffer, int(n));
    ::close(fd);
    return bytes;
}

struct RunProcess
{
    qint64 pid = 0;
    QString executable;
    QList<QByteArray> arguments;
};

// The processes whose environment, as they were started with it, holds the entry; a zombie
// has no executable left and does not count.
QList<RunProcess> processesWith(const QByteArray &entry)
{
    QList<RunProcess> found;
    // An environment's last entry splits off an empty one.
    if (!entry.contains('='))
        return found;
    for (const QString &name : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = name.toLongLong(&number);
        if (!number || pid == QCoreApplication::applicationPid())
            continue;
        const QString folder = QStringLiteral("/proc/") + name;
        if (!readProcFile(folder + QStringLiteral("/environ")).split('\0').contains(entry))
            continue;
        char target[PATH_MAX];
        const ssize_t length = ::readlink(
            QFile::encodeName(folder + QStringLiteral("/exe")).constData(), target, sizeof target);
        if (length <= 0)
            continue;
        QList<QByteArray> arguments = readProcFile(folder + QStringLiteral("/cmdline")).split('\0');
        if (!arguments.isEmpty() && arguments.last().isEmpty())
            arguments.removeLast();
        found.append({pid, QFile::decodeName(QByteArray(target, int(length))), arguments});
    }
    return found;
}

QString canonical(const QString &path)
{
    return QFileInfo(path).canonicalFilePath();
}

bool bright(QColor c)
{
    return c.lightness() > 120;
}

bool isColour(QColor c, const QColor &want)
{
    return qovtest::channelDistance(c, want) <= 2;
}

// Bands of whole rows of the area in which at least minCount pixels pass the test, top to bottom.
QList<QRect> bandsIn(
    const QImage &grab, const QRect &area, const std::function<bool(QColor)> &test, int minCount)
{
    QList<QRect> bands;
    const QRect rect = area & grab.rect();
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        const QRect line(rect.left(), y, rect.width(), 1);
        if (studiotest::countIn(grab, line, test) < minCount)
            continue;
        const QRect box = studiotest::boxOf(grab, line, test);
        if (!bands.isEmpty() && bands.last().bottom() == y - 1)
            bands.last() |= box;
        else
            bands.append(box);
    }
    return bands;
}

// The lines of text of an open menu or drop-down, top to bottom (a separator is too thin and
// too dim to count).
QList<QRect> textRowsIn(const QImage &grab)
{
    QList<QRect> rows;
    int lastInked = -1000;
    for (int y = 0; y < grab.height(); ++y) {
        const QRect ink = studiotest::boxOf(grab, QRect(0, y, grab.width(), 1), bright);
        if (ink.isEmpty())
            continue;
        if (!rows.isEmpty() && y - lastInked <= 3)
            rows.last() |= ink;
        else
            rows.append(ink);
        lastInked = y;
    }
    rows.removeIf([](const QRect &row) { return row.height() < 6; });
    return rows;
}

// The login window's address and password fields (their fill, above the footer that shares
// it) and its continue button below them; none until all three show.
struct LoginForm
{
    QRect address;
    QRect password;
    QRect continueButton;
};

std::optional<LoginForm> loginFormIn(const QImage &grab)
{
    const QRect above(0, 0, grab.width(), grab.height() - kFooterHeight);
    QList<QRect> fields = bandsIn(
        grab, above, [](QColor c) { return isColour(c, kFieldFill); }, 200);
    fields.removeIf([](const QRect &band) { return band.height() < 30; });
    if (fields.size() < 2)
        return std::nullopt;
    const QRect below(
        0, fields.at(1).bottom() + 1, grab.width(), above.bottom() - fields.at(1).bottom());
    const QList<QRect> buttons = bandsIn(
        grab, below, [](QColor c) { return isColour(c, kPrimaryFill); }, 200);
    if (buttons.isEmpty() || buttons.first().height() < 20)
        return std::nullopt;
    return LoginForm {fields.at(0), fields.at(1), buttons.first()};
}

// A focused field draws its 1 px border white.
bool fieldFocused(const QImage &grab, const QRect &field)
{
    const QRect border(field.left() + 4, field.top() - 1, field.width() - 8, 1);
    return studiotest::countIn(grab, border, [](QColor c) { return isColour(c, Qt::white); })
        >= border.width() / 2;
}

// The centre of the agreement box at the left of the footer, drawn in the colour.
std::optional<QPoint> agreementBoxIn(const QImage &grab, const QColor &colour)
{
    const QRect footer(0, grab.height() - kFooterHeight, 80, kFooterHeight);
    const auto test = [&colour](QColor c) { return qovtest::channelDistance(c, colour) <= 12; };
    if (studiotest::countIn(grab, footer, test) < 10)
        return std::nullopt;
    return studiotest::boxOf(grab, footer, test).center();
}

// The first combo box of the settings page from the top (the interface language's): the first
// row with a long run of its fill.
std::optional<QRect> firstComboIn(const QImage &grab)
{
    for (int y = 0; y < grab.height(); ++y) {
        int run = 0;
        for (int x = 0; x < grab.width(); ++x) {
            run = grab.pixelColor(x, y).rgb() == kComboFill.rgb() ? run + 1 : 0;
            if (run >= 200)
                return QRect(x - run + 1, y, run, 20);
        }
    }
    return std::nullopt;
}

class RunScriptRestartProcessTest : public studiotest::XdoToolTest
{
protected:
    RunScriptRestartProcessTest()
        : XdoToolTest("QOV_RUN_SCRIPT_PROCESS_DIR")
    { }

    void SetUp() override
    {
        XdoToolTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(m_scratch.isValid());
        m_homeEntry = "HOME=" + QFile::encodeName(m_home.home());
        m_program = canonical(studiotest::programPath());
        m_restarter = canonical(studiotest::restarterPath());
        m_standin = canonical(StandinServer::executablePath());
        for (const QString &file : {m_program, m_restarter, m_standin})
            ASSERT_TRUE(QFileInfo(file).isExecutable()) << "not built: " << qPrintable(file);
        // A returning user's home: the guides for new users stay away.
        ASSERT_EQ(qovtest::setGuides(qovtest::Guides::Confirmed), QString());
    }

    void TearDown() override
    {
        if (m_homeEntry.isEmpty())
            return;
        // Whatever of this run is left, the script first.
        if (m_script.state() != QProcess::NotRunning)
            m_script.kill();
        for (const RunProcess &process : processesWith(m_homeEntry))
            ::kill(pid_t(process.pid), SIGKILL);
        m_script.waitForFinished(10000);
    }

    QString marksPath() const { return m_scratch.filePath(QStringLiteral("marks")); }

    int marksNamed(const QByteArray &name) const
    {
        int count = 0;
        for (const auto &mark : studiotest::startupMarksIn(marksPath()))
            count += mark.first == name ? 1 : 0;
        return count;
    }

    // The script on this build, as the run command starts it, from the test's home; the program
    // speaks Chinese, as on a Chinese desktop.
    void startScript()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The session bus leads to the machine's keyring.
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        for (const char *name :
            {"QOV_SERVER_URL", "QOV_STANDIN_CA", "QOV_DOH_ENDPOINTS", "QOV_STANDIN_TOKEN"})
            environment.remove(QString::fromLatin1(name));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("LANGUAGE"), QStringLiteral("zh_CN"));
        environment.insert(QStringLiteral("QOV_AUDIO_DEVICE_TYPE"), QStringLiteral("Virtual"));
        environment.insert(QStringLiteral("QOV_STARTUP_MARK_FILE"), marksPath());
        m_script.setProcessEnvironment(environment);
        m_script.setProcessChannelMode(QProcess::MergedChannels);
        m_script.start(QStringLiteral("bash"),
            {QStringLiteral(QOV_TEST_FIXTURES_DIR "/../scripts/serve-studio.sh"),
                QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/.."))});
        m_script.waitForStarted(10000);
    }

    QString scriptOutput()
    {
        m_output += m_script.readAll();
        return QString::fromUtf8(m_output);
    }

    QString describe()
    {
        QString marks;
        for (const auto &mark : studiotest::startupMarksIn(marksPath()))
            marks += QString::fromLatin1(mark.first) + QLatin1Char(' ');
        return QStringLiteral("script state %1, exit code %2\nmarks: %3\n--- script output\n%4")
            .arg(m_script.state())
            .arg(m_script.exitCode())
            .arg(marks, scriptOutput());
    }

    // The first capture of the pattern in the script's output, once it shows.
    QString waitForOutput(const QString &pattern)
    {
        const QRegularExpression expression(pattern);
        QString captured;
        qovtest::waitUntil(
            [&] {
                const QRegularExpressionMatch match = expression.match(scriptOutput());
                captured = match.hasMatch() ? match.captured(1) : QString();
                return !captured.isEmpty() || m_script.state() == QProcess::NotRunning;
            },
            30000);
        return captured;
    }

    // The running programs of this run (the restarter turns into one in place).
    QList<RunProcess> programs()
    {
        QList<RunProcess> found = processesWith(m_homeEntry);
        found.removeIf([this](const RunProcess &p) { return p.executable != m_program; });
        return found;
    }

    bool standinRuns()
    {
        for (const RunProcess &process : processesWith(m_homeEntry)) {
            if (process.executable == m_standin)
                return true;
        }
        return false;
    }

    // One call to the script's stand-in's control API; false unless it answers 200.
    bool control(const QByteArray &verb, const QString &path, QByteArray *body = nullptr)
    {
        QNetworkAccessManager network;
        QNetworkRequest request(
            QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path)));
        request.setRawHeader(StandinServer::controlTokenHeader(), m_token);
        QNetworkReply *reply = network.sendCustomRequest(request, verb);
        QEventLoop loop;
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        if (!reply->isFinished())
            loop.exec();
        const std::unique_ptr<QNetworkReply> owner(reply);
        if (!reply->isFinished()) {
            reply->abort();
            return false;
        }
        if (body)
            *body = reply->readAll();
        return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200;
    }

    // The e-mail sign-ins the stand-in has seen; -1 when it does not answer.
    int emailSignIns()
    {
        QByteArray body;
        if (!control("GET", QStringLiteral("/__standin/requests"), &body))
            return -1;
        int count = 0;
        for (const QJsonValue &value :
            QJsonDocument::fromJson(body).object().value(QStringLiteral("requests")).toArray()) {
            const QJsonObject request = value.toObject();
            count += request.value(QStringLiteral("method")).toString() == QLatin1String("POST")
                    && request.value(QStringLiteral("path")).toString() == kEmailSignIn
                ? 1
                : 0;
        }
        return count;
    }

    // Signs the account in through the login window of the program, as a user types it.
    void signIn(qint64 pid, const QString &email, const QString &password)
    {
        QString login;
        ASSERT_TRUE(qovtest::waitUntil(
            [&] {
                login = windowTitled(pid, kLoginTitle);
                return !login.isEmpty();
            },
            kStartUpMs))
            << "no login window; " << qPrintable(describe());
        QImage grab;
        std::optional<LoginForm> form;
        ASSERT_TRUE(qovtest::waitUntil(
            [&] {
                grab = studiotest::grabXWindow(login);
                form = grab.isNull() ? std::nullopt : loginFormIn(grab);
                return form.has_value();
            },
            20000))
            << "no e-mail fields in the login window; " << qPrintable(describe());
        keep(grab, QStringLiteral("login.png"));
        const QPoint origin = geometryOf(login).topLeft();
        const auto focus = [&](const QRect &field) {
            return clickUntil([&] { return origin + field.center(); },
                [&] {
                    const QImage now = studiotest::grabXWindow(login);
                    return !now.isNull() && fieldFocused(now, field);
                });
        };
        const auto type = [](const QString &text) {
            xdotool(
                {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text});
        };
        ASSERT_TRUE(focus(form->address)) << "the address field took no focus";
        type(email);
        ASSERT_TRUE(focus(form->password)) << "the password field took no focus";
        type(password);
        const std::optional<QPoint> box
            = agreementBoxIn(grab, qovtest::over(Qt::white, 0.5, kFieldFill));
        ASSERT_TRUE(box.has_value()) << "no agreement box in the footer";
        ASSERT_TRUE(clickUntil([&] { return origin + *box; },
            [&] {
                const QImage now = studiotest::grabXWindow(login);
                return !now.isNull() && agreementBoxIn(now, kChecked).has_value();
            }))
            << "the agreement box did not tick; " << qPrintable(describe());
        ASSERT_TRUE(clickUntil([&] { return origin + form->continueButton.center(); },
            [&] { return emailSignIns() > 0; }))
            << "the continue button sent no sign-in; " << qPrintable(describe());
    }

    // Opens the settings from the studio's File menu (its last entry); the settings window.
    void openSettings(qint64 pid, QString *settings)
    {
        QString studio;
        QList<QRect> titles;
        // The bar is laid out a moment after the window shows.
        ASSERT_TRUE(qovtest::waitUntil(
            [&] {
                studio = studiotest::mainWindowOf(pid);
                const QImage grab = studio.isEmpty() ? QImage() : studiotest::grabXWindow(studio);
                titles = grab.isNull() ? QList<QRect>() : studiotest::menuTitlesIn(grab);
                return titles.size() == 4;
            },
            30000))
            << "no menu titles in the studio's top bar; " << qPrintable(describe());
        const QPoint origin = geometryOf(studio).topLeft();
        QString menu;
        ASSERT_TRUE(clickUntil([&] { return origin + titles.first().center(); },
            [&] {
                menu = studiotest::windowBelow(pid, studio, titles.first());
                return !menu.isEmpty();
            }))
            << "the File menu did not open; " << qPrintable(describe());
        QImage grab;
        QList<QRect> rows;
        ASSERT_TRUE(qovtest::waitUntil([&] {
            grab = studiotest::grabXWindow(menu);
            rows = grab.isNull() ? QList<QRect>() : textRowsIn(grab);
            return !rows.isEmpty();
        })) << "the File menu shows no entries";
        keep(grab, QStringLiteral("file_menu.png"));
        const QPoint entry
            = geometryOf(menu).topLeft() + QPoint(grab.width() / 3, rows.last().center().y());
        ASSERT_TRUE(clickUntil([&] { return entry; },
            [&] {
                *settings = windowTitled(pid, kSettingsTitle);
                return !settings->isEmpty() || !windowsOf(pid).contains(menu);
            }))
            << "the preferences entry was not taken; " << qPrintable(describe());
        ASSERT_TRUE(qovtest::waitUntil(
            [&] {
                *settings = windowTitled(pid, kSettingsTitle);
                return !settings->isEmpty();
            },
            30000))
            << "no settings window; " << qPrintable(describe());
    }

    // Chooses the second interface language; the alert that follows.
    void changeInterfaceLanguage(qint64 pid, const QString &settings, QString *alert)
    {
        QImage grab;
        std::optional<QRect> combo;
        ASSERT_TRUE(qovtest::waitUntil([&] {
            grab = studiotest::grabXWindow(settings);
            combo = grab.isNull() ? std::nullopt : firstComboIn(grab);
            return combo.has_value();
        })) << "no combo box in the settings window";
        keep(grab, QStringLiteral("settings.png"));
        const QPoint origin = geometryOf(settings).topLeft();
        QString dropdown;
        ASSERT_TRUE(clickUntil([&] { return origin + combo->center(); },
            [&] {
                dropdown = studiotest::windowBelow(pid, settings, *combo);
                return !dropdown.isEmpty();
            }))
            << "the language box did not open; " << qPrintable(describe());
        QList<QRect> rows;
        ASSERT_TRUE(qovtest::waitUntil([&] {
            grab = studiotest::grabXWindow(dropdown);
            rows = grab.isNull() ? QList<QRect>() : textRowsIn(grab);
            return rows.size() == 3;
        })) << "the language box does not list three languages";
        keep(grab, QStringLiteral("languages.png"));
        const QPoint english
            = geometryOf(dropdown).topLeft() + QPoint(grab.width() / 2, rows.at(1).center().y());
        const QString studio = studiotest::mainWindowOf(pid);
        const auto findAlert = [&] {
            for (const QString &dialog : studiotest::dialogsOf(pid, studio)) {
                if (dialog != settings)
                    *alert = dialog;
            }
            return !alert->isEmpty();
        };
        ASSERT_TRUE(clickUntil([&] { return english; },
            [&] { return findAlert() || !windowsOf(pid).contains(dropdown); }))
            << "the language was not taken; " << qPrintable(describe());
        ASSERT_TRUE(qovtest::waitUntil(findAlert, 30000))
            << "no alert after the language change; " << qPrintable(describe());
    }

    // Starts the script, signs its demo account in, changes the interface language and
    // chooses Restart; the restarted program, once it shows its studio.
    void restartFromTheSettings(RunProcess *restarted)
    {
        startScript();
        m_port = waitForOutput(QStringLiteral("stand-in server: http://127\\.0\\.0\\.1:(\\d+)"))
                     .toInt();
        m_token = waitForOutput(QStringLiteral("X-Standin-Token: ([0-9a-f]+)")).toLatin1();
        const QString email = waitForOutput(QStringLiteral("demo account: e-mail (\\S+)"));
        const QString password
            = waitForOutput(QStringLiteral("demo account: e-mail \\S+  password (\\S+)"));
        ASSERT_TRUE(m_port > 0 && !m_token.isEmpty() && !email.isEmpty() && !password.isEmpty())
            << qPrintable(describe());

        qint64 first = 0;
        ASSERT_TRUE(qovtest::waitUntil(
            [&] {
                const QList<RunProcess> running = programs();
                first = running.size() == 1 ? running.first().pid : 0;
                return first != 0;
            },
            30000))
            << "the script started no program; " << qPrintable(describe());
        ASSERT_NO_FATAL_FAILURE(signIn(first, email, password));
        ASSERT_TRUE(qovtest::waitUntil([&] { return marksNamed("StudioShown") == 1; }, kStartUpMs))
            << "the signed-in program shows no studio; " << qPrintable(describe());

        QString settings;
        ASSERT_NO_FATAL_FAILURE(openSettings(first, &settings));
        QString alert;
        ASSERT_NO_FATAL_FAILURE(changeInterfaceLanguage(first, settings, &alert));

        // Restart is the alert's secondary button.
        QImage grab;
        QRect restart;
        ASSERT_TRUE(qovtest::waitUntil([&] {
            grab = studiotest::grabXWindow(alert);
            restart = grab.isNull() ? QRect() : studiotest::boxOf(grab, grab.rect(), [](QColor c) {
                return isColour(c, kSecondaryFill);
            });
            return restart.width() >= 60 && restart.height() >= 20;
        })) << "no Restart button in the alert";
        keep(grab, QStringLiteral("alert.png"));
        const QPoint restartAt = geometryOf(alert).topLeft() + restart.center();
        const auto firstEnded = [&] {
            for (const RunProcess &process : programs()) {
                if (process.pid == first)
                    return false;
            }
            return true;
        };
        // Clicked again only while the alert shows: what lies below it is the settings page.
        ASSERT_TRUE(clickUntil([&] { return restartAt; },
            [&] { return firstEnded() || !windowsOf(first).contains(alert); }))
            << "the alert did not take Restart; " << qPrintable(describe());
        ASSERT_TRUE(qovtest::waitUntil(firstEnded, kStartUpMs))
            << "Restart did not end the program; " << qPrintable(describe());

        // The restarter starts the program again in a process of its own.
        ASSERT_TRUE(qovtest::waitUntil(
            [&] {
                for (const RunProcess &process : programs()) {
                    if (process.pid != first && process.arguments.size() == 2
                        && process.arguments.at(1) == "-restart")
                        *restarted = process;
                }
                return restarted->pid != 0;
            },
            30000))
            << "no restarted program; " << qPrintable(describe());
        EXPECT_TRUE(standinRuns()) << qPrintable(describe());
        ASSERT_EQ(m_script.state(), QProcess::Running)
            << "the script ended with the first program; " << qPrintable(describe());
        ASSERT_TRUE(qovtest::waitUntil([&] { return marksNamed("StudioShown") == 2; }, kStartUpMs))
            << "the restarted program shows no studio; " << qPrintable(describe());
        // The restarter takes a zombie for ended; once the script has reaped the first program
        // it has seen its child end.
        ASSERT_TRUE(qovtest::waitUntil(
            [&] { return !QFileInfo::exists(QStringLiteral("/proc/%1").arg(first)); }, 30000))
            << "the first program was not reaped; " << qPrintable(describe());
    }

    QTemporaryDir m_scratch;
    QByteArray m_homeEntry;
    QString m_program;
    QString m_restarter;
    QString m_standin;
    QProcess m_script;
    QByteArray m_output;
    int m_port = 0;
    QByteArray m_token;
};

TEST_F(RunScriptRestartProcessTest, TheRestartedProgramKeepsTheStandinAndItsLogin)
{
    RunProcess restarted;
    ASSERT_NO_FATAL_FAILURE(restartFromTheSettings(&restarted));
    ASSERT_EQ(m_script.state(), QProcess::Running)
        << "the script ended with the first program; " << qPrintable(describe());
    // The stand-in answers; the restarted program signed in by the login it stored: one e-mail
    // sign-in in all.
    EXPECT_EQ(emailSignIns(), 1) << qPrintable(describe());
    EXPECT_EQ(marksNamed("LoginEnd"), 2);
    EXPECT_EQ(programs().size(), 1);

    ASSERT_EQ(::kill(pid_t(restarted.pid), SIGTERM), 0);
    ASSERT_TRUE(m_script.waitForFinished(30000))
        << "the script outlived its program; " << qPrintable(describe());
    EXPECT_EQ(m_script.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_script.exitCode(), 0) << qPrintable(describe());
    EXPECT_TRUE(qovtest::waitUntil([&] { return !standinRuns(); }, 10000))
        << "the stand-in outlived the script";
    EXPECT_EQ(emailSignIns(), -1) << "the stand-in still answers";
}

// The restarted program is no child of the script, nor in its process group: stopping the
// script (as Ctrl+C at its terminal does) must not leave it running without its server.
TEST_F(RunScriptRestartProcessTest, StoppingTheScriptEndsTheRestartedProgramWithTheStandin)
{
    RunProcess restarted;
    ASSERT_NO_FATAL_FAILURE(restartFromTheSettings(&restarted));

    m_script.terminate();
    ASSERT_TRUE(m_script.waitForFinished(30000)) << qPrintable(describe());
    EXPECT_TRUE(qovtest::waitUntil([&] { return programs().isEmpty(); }, 30000))
        << "the restarted program outlived the script";
    EXPECT_TRUE(qovtest::waitUntil([&] { return !standinRuns(); }, 10000))
        << "the stand-in outlived the script";
}

} // namespace
