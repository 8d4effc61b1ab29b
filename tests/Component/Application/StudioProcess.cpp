#include "Component/Application/StudioProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

#include "Base/Utils/Crypto/SegmentCrypto.h"
#include "Component/Application/XdoTool.h"
#include "support/QtWaiters.h"
#include "support/StandinServer.h"
#include "support/TestFiles.h"

namespace studiotest {

namespace {

const StandinServer *s_pointedStandin = nullptr;

QByteArray serverUrlOf(const StandinServer &standin)
{
    return standin.httpsUrl(QStringLiteral("/")).toString().toUtf8().chopped(1);
}

QByteArray dohUrlOf(const StandinServer &standin)
{
    return standin.httpsUrl(QStringLiteral("/dns-query")).toString().toUtf8();
}

} // namespace

StandinPointedEnv::StandinPointedEnv(const StandinServer &standin)
    : m_previous(s_pointedStandin)
    , m_server("QOV_SERVER_URL", serverUrlOf(standin))
    , m_ca("QOV_STANDIN_CA", standin.caPath().toUtf8())
    , m_doh("QOV_DOH_ENDPOINTS", dohUrlOf(standin))
    , m_device("QOV_AUDIO_DEVICE_TYPE", "Virtual")
{
    s_pointedStandin = &standin;
}

StandinPointedEnv::~StandinPointedEnv()
{
    s_pointedStandin = m_previous;
}

const StandinServer *StandinPointedEnv::current()
{
    return s_pointedStandin;
}

BrowserScriptEnv::BrowserScriptEnv(const QString &script)
    : m_browser("BROWSER", script.toUtf8())
    , m_defaultBrowser("DEFAULT_BROWSER", QByteArray())
{
    const QString home = QDir::homePath();
    const QString desktopFile
        = home + QStringLiteral("/.local/share/applications/qov-test-browser.desktop");
    const QString mimeApps = home + QStringLiteral("/.config/mimeapps.list");
    if (!qovtest::writeFile(desktopFile,
            "[Desktop Entry]\nType=Application\nName=Test browser\nNoDisplay=true\nExec="
                + script.toUtf8()
                + " %u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;\n"))
        m_error = QStringLiteral("cannot write ") + desktopFile;
    else if (!qovtest::writeFile(mimeApps,
                 "[Default Applications]\nx-scheme-handler/https=qov-test-browser.desktop\n"
                 "x-scheme-handler/http=qov-test-browser.desktop\n"))
        m_error = QStringLiteral("cannot write ") + mimeApps;
}

QString programPath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("QOV Studio"));
}

QString restarterPath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("restarter"));
}

QList<QByteArray> logRecords(const QString &logFilePath)
{
    QFile file(logFilePath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> records;
    for (const QByteArray &segment : file.readAll().split('\n')) {
        if (!segment.isEmpty())
            records << SegmentCrypto::decryptSegment(segment);
    }
    return records;
}

QStringList logFiles(const QString &dataFolder)
{
    const QDir folder(dataFolder + QStringLiteral("/log"));
    QStringList paths;
    for (const QString &name :
        folder.entryList({QStringLiteral("*.qovlog")}, QDir::Files, QDir::Name))
        paths << folder.filePath(name);
    return paths;
}

bool logsContain(const QString &dataFolder, const QByteArray &text)
{
    for (const QString &path : logFiles(dataFolder)) {
        for (const QByteArray &record : logRecords(path)) {
            if (record.contains(text))
                return true;
        }
    }
    return false;
}

namespace {

QString dataFolder()
{
    return QDir::homePath() + QStringLiteral("/QOV_Studio");
}

} // namespace

Studio::Studio(const QStringList &arguments, const QString &platform, SignIn signIn, Guides guides)
    : m_process(std::make_unique<QProcess>())
{
    m_logFilesBefore = logFiles(dataFolder());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    // The session bus leads to the machine's keyring.
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    const StandinServer *standin = StandinPointedEnv::current();
    if (!standin) {
        m_ownStandin = std::make_unique<StandinServer>();
        if (m_ownStandin->start()) {
            standin = m_ownStandin.get();
            environment.insert(
                QStringLiteral("QOV_SERVER_URL"), QString::fromUtf8(serverUrlOf(*standin)));
            environment.insert(QStringLiteral("QOV_STANDIN_CA"), standin->caPath());
            environment.insert(
                QStringLiteral("QOV_DOH_ENDPOINTS"), QString::fromUtf8(dohUrlOf(*standin)));
            environment.insert(QStringLiteral("QOV_AUDIO_DEVICE_TYPE"), QStringLiteral("Virtual"));
        } else {
            m_setupError
                = QStringLiteral("the stand-in did not start: ") + m_ownStandin->errorString();
        }
    }
    if (standin && signIn == SignIn::Stored)
        m_setupError = storeLogin(*standin, 1, nullptr, guides);
    else if (m_setupError.isEmpty())
        m_setupError = qovtest::setGuides(guides);
    m_markFile = environment.value(QStringLiteral("QOV_STARTUP_MARK_FILE"));
    if (m_markFile.isEmpty()) {
        m_markFile = m_workDir.filePath(QStringLiteral("marks"));
        environment.insert(QStringLiteral("QOV_STARTUP_MARK_FILE"), m_markFile);
    }
    m_process->setProcessEnvironment(environment);
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    m_process->start(programPath(), arguments);
    m_process->waitForStarted(10000);
}

Studio::~Studio()
{
    kill();
}

bool Studio::started() const
{
    return m_process->processId() != 0 || m_process->state() != QProcess::NotRunning
        || m_process->exitStatus() == QProcess::NormalExit;
}

bool Studio::isRunning() const
{
    return m_process->state() == QProcess::Running;
}

qint64 Studio::pid() const
{
    return m_process->processId();
}

bool Studio::waitForMark(const QByteArray &name, int timeoutMs) const
{
    return qovtest::waitUntil(
        [&] {
            QFile file(m_markFile);
            if (!file.open(QIODevice::ReadOnly))
                return false;
            for (const QByteArray &line : file.readAll().split('\n')) {
                if (line.startsWith(name + ' '))
                    return true;
            }
            return false;
        },
        timeoutMs);
}

bool Studio::waitUntilReady(int timeoutMs)
{
    // Signed in, sound set up: what is left is the window and the first project.
    if (!waitForMark("AfterLoginEnd", timeoutMs))
        return false;
    // The first project is in place once the studio window has been told of it (and is
    // about to show); the temporary project's folder is made much earlier, with the session.
    return waitForLog("initNewProject", timeoutMs) && waitForLog("switch main screen.", timeoutMs)
        && qovtest::waitUntil(
            [] { return QFileInfo(dataFolder() + QStringLiteral("/project")).isDir(); }, timeoutMs);
}

QString Studio::logFile() const
{
    if (m_logFile.isEmpty()) {
        for (const QString &path : logFiles(dataFolder())) {
            if (!m_logFilesBefore.contains(path)) {
                m_logFile = path;
                break;
            }
        }
    }
    return m_logFile;
}

QList<QByteArray> Studio::records() const
{
    const QString path = logFile();
    return path.isEmpty() ? QList<QByteArray>() : logRecords(path);
}

bool Studio::logContains(const QByteArray &text) const
{
    for (const QByteArray &record : records()) {
        if (record.contains(text))
            return true;
    }
    return false;
}

bool Studio::waitForLog(const QByteArray &text, int timeoutMs) const
{
    return qovtest::waitUntil([&] { return logContains(text); }, timeoutMs);
}

bool Studio::waitForExit(int timeoutMs)
{
    if (m_process->state() == QProcess::NotRunning)
        return true;
    return m_process->waitForFinished(timeoutMs);
}

int Studio::exitCode() const
{
    return m_process->exitCode();
}

QProcess::ExitStatus Studio::exitStatus() const
{
    return m_process->exitStatus();
}

QByteArray Studio::output() const
{
    m_output += m_process->readAll();
    return m_output;
}

void Studio::kill()
{
    if (m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        m_process->waitForFinished(10000);
    }
}

QString Studio::describe() const
{
    QStringList lines;
    if (!m_setupError.isEmpty())
        lines << QStringLiteral("set-up: ") + m_setupError;
    lines << QStringLiteral("state=%1 exitStatus=%2 exitCode=%3")
                 .arg(m_process->state())
                 .arg(m_process->exitStatus())
                 .arg(m_process->exitCode());
    lines << QStringLiteral("--- output") << QString::fromLocal8Bit(output());
    lines << QStringLiteral("--- log %1").arg(logFile());
    for (const QByteArray &record : records())
        lines << QString::fromUtf8(record).trimmed();
    return lines.join(QLatin1Char('\n'));
}

namespace {

// Whether the window has painted the pixel at (x, y): a window that has not drawn there since
// it grew reads as black.
bool paintedAt(const QString &windowId, int x, int y)
{
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return false;
    }
    xcb_get_image_reply_t *reply = xcb_get_image_reply(connection,
        xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, windowId.toUInt(), int16_t(x),
            int16_t(y), 1, 1, ~0u),
        nullptr);
    bool painted = false;
    if (reply && xcb_get_image_data_length(reply) >= 4) {
        quint32 pixel = 0;
        std::memcpy(&pixel, xcb_get_image_data(reply), 4);
        painted = (pixel & 0xFFFFFFu) != 0;
    }
    std::free(reply);
    xcb_disconnect(connection);
    return painted;
}

} // namespace

StandinStudio::StandinStudio(const QStringList &arguments, Guides guides)
    : m_arguments(arguments)
    , m_guides(guides)
    , m_standin(std::make_unique<StandinServer>())
{ }

StandinStudio::~StandinStudio() = default;

QString StandinStudio::start()
{
    if (!m_standin->start())
        return QStringLiteral("the stand-in did not start: ") + m_standin->errorString();
    m_pointed = std::make_unique<StandinPointedEnv>(*m_standin);
    m_studio = std::make_unique<Studio>(
        m_arguments, QStringLiteral("xcb"), Studio::SignIn::Stored, m_guides);
    if (!m_studio->waitUntilReady() || !m_studio->waitForLog("building the arrangement view"))
        return QStringLiteral("the studio did not get ready\n") + m_studio->describe();
    QString window;
    if (!qovtest::waitUntil([&] {
            window = mainWindowOf(m_studio->pid());
            return !window.isEmpty() && geometryOf(window).height() > 300;
        }))
        return QStringLiteral("no studio window\n") + m_studio->describe();
    // The studio opens maximised, which takes a window manager; the tests' X server has none,
    // so the screen is given to the window as a window manager would.
    const QStringList screen = xdotool({QStringLiteral("getdisplaygeometry")})
                                   .output.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (screen.size() == 2) {
        const QSize size(screen.at(0).trimmed().toInt(), screen.at(1).trimmed().toInt());
        xdotool({QStringLiteral("windowmove"), QStringLiteral("--sync"), window,
            QStringLiteral("0"), QStringLiteral("0")});
        xdotool({QStringLiteral("windowsize"), QStringLiteral("--sync"), window,
            QString::number(size.width()), QString::number(size.height())});
        // Laid out and painted again at the new size.
        if (!qovtest::waitUntil([&] {
                return geometryOf(window).size() == size
                    && paintedAt(window, size.width() - 20, size.height() - 20);
            }))
            return QStringLiteral("the studio window does not take the screen\n")
                + m_studio->describe();
    }
    m_window = window;
    return QString();
}

QList<QPair<QByteArray, qint64>> startupMarksIn(const QString &path)
{
    QFile file(path);
    QList<QPair<QByteArray, qint64>> marks;
    if (!file.open(QIODevice::ReadOnly))
        return marks;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() == 2)
            marks.append({parts.at(0), parts.at(1).toLongLong()});
    }
    return marks;
}

} // namespace studiotest
