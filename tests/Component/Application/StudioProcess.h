#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

#include <gtest/gtest.h>

#include "support/ScopedEnv.h"
#include "support/StandinServer.h"
#include "support/StandinSignIn.h"
#include "support/TempHome.h"

class StandinServer;

// Runs the real program ("QOV Studio" from the build's bin folder) as a child, under the
// offscreen platform unless told otherwise, in the home and runtime folders of the calling test
// (TempHome). No analytics sink is configured there, so nothing is sent.
namespace studiotest {

QString programPath();
QString restarterPath();

// The log records of one log file, decrypted, in file order.
QList<QByteArray> logRecords(const QString &logFilePath);
// The "*.qovlog" files of the log folder of the data folder, oldest first.
QStringList logFiles(const QString &dataFolder);
// Whether some record of some log file contains the text.
bool logsContain(const QString &dataFolder, const QByteArray &text);

using qovtest::Guides;
using qovtest::storeLogin;

// For its scope, a program started from here talks to the stand-in (its server, certificate
// and DNS) and plays on the virtual audio device; each Studio started meanwhile signs in on it.
class StandinPointedEnv
{
public:
    explicit StandinPointedEnv(const StandinServer &standin);
    ~StandinPointedEnv();

    // The stand-in of the innermost live StandinPointedEnv; null when none.
    static const StandinServer *current();

private:
    const StandinServer *m_previous = nullptr;
    ScopedEnv m_server;
    ScopedEnv m_ca;
    ScopedEnv m_doh;
    ScopedEnv m_device;
};

// For its scope, the script is the web browser of a program started from here: named by
// $BROWSER and, where xdg-open is installed, the https handler of the current home's desktop
// files. The script takes the link as its first argument.
class BrowserScriptEnv
{
public:
    explicit BrowserScriptEnv(const QString &script);

    // Empty when the home's handler files were written; else what failed.
    QString error() const { return m_error; }

private:
    ScopedEnv m_browser;
    ScopedEnv m_defaultBrowser;
    QString m_error;
};

// Every child talks to the stand-in of the StandinPointedEnv in scope, or else to a stand-in
// it starts for itself. With SignIn::Stored it starts signed in: a stand-in account (uid 1)
// with a complete profile, its login stored in the caller's home as the program keeps it.
// The child never sees a session bus, so no credential store of the machine is touched.
// Unless told otherwise the guides for new users count as confirmed in the home (either way of
// signing in), so their windows stay away.
class Studio
{
public:
    enum class SignIn {
        Stored, // the login stored before the start: the studio opens
        None, // nothing stored (beyond what the home holds): the login windows show
    };

    // platform: the child's QT_QPA_PLATFORM ("xcb" puts it on the display of DISPLAY).
    explicit Studio(const QStringList &arguments = {},
        const QString &platform = QStringLiteral("offscreen"), SignIn signIn = SignIn::Stored,
        Guides guides = Guides::Confirmed);
    ~Studio(); // kills a child still running

    bool started() const;
    bool isRunning() const;
    qint64 pid() const;
    // Waits until the child has built its studio window (the end of start-up).
    bool waitUntilReady(int timeoutMs = 30000);
    // Waits until the child wrote the start-up mark ("LaunchEnd", "LoginEnd",
    // "AfterLoginEnd", "StudioShown") to its mark file (QOV_STARTUP_MARK_FILE: the caller's,
    // else one of its own).
    bool waitForMark(const QByteArray &name, int timeoutMs = 30000) const;
    // This child's log file (the one naming its pid in its lines is not possible, so the
    // file that appeared after it started); empty until there is one.
    QString logFile() const;
    QList<QByteArray> records() const;
    bool logContains(const QByteArray &text) const;
    bool waitForLog(const QByteArray &text, int timeoutMs = 15000) const;

    // Waits for the child to end by itself.
    bool waitForExit(int timeoutMs = 30000);
    int exitCode() const;
    QProcess::ExitStatus exitStatus() const;
    QByteArray output() const; // standard output and error, merged
    void kill();
    QString describe() const;

    // The stand-in this child talks to when it started one for itself; else null.
    StandinServer *ownStandin() const { return m_ownStandin.get(); }

private:
    std::unique_ptr<StandinServer> m_ownStandin;
    QTemporaryDir m_workDir;
    QString m_setupError;
    QString m_markFile;
    std::unique_ptr<QProcess> m_process;
    QStringList m_logFilesBefore;
    mutable QString m_logFile;
    mutable QByteArray m_output;
};

// The studio on the display of DISPLAY (the xcb platform), talking to a stand-in of its own:
// how the tests that drive its windows with xdotool start it.
class StandinStudio
{
public:
    // arguments: the studio's command line, e.g. a project file to open.
    explicit StandinStudio(const QStringList &arguments = {}, Guides guides = Guides::Confirmed);
    ~StandinStudio(); // the studio ends first, the stand-in last

    // Starts the stand-in, then the studio, and waits until the studio has built its
    // arrangement view and shows its window; empty then, else what failed.
    QString start();
    // After start().
    Studio &studio() { return *m_studio; }
    // The studio window's X id; empty until start() has found it.
    QString window() const { return m_window; }
    StandinServer &standin() { return *m_standin; }

private:
    QStringList m_arguments;
    Guides m_guides = Guides::Confirmed;
    std::unique_ptr<StandinServer> m_standin;
    std::unique_ptr<StandinPointedEnv> m_pointed;
    std::unique_ptr<Studio> m_studio;
    QString m_window;
};

// The start-up marks of a mark file (QOV_STARTUP_MARK_FILE): name and CLOCK_MONOTONIC
// nanoseconds, in file order.
QList<QPair<QByteArray, qint64>> startupMarksIn(const QString &path);

// A temporary home, a stand-in that every studio started meanwhile talks to, and a start-up
// mark file for them to write.
class StandinMarksTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_standin.start()) << qPrintable(m_standin.errorString());
        m_pointed = std::make_unique<StandinPointedEnv>(m_standin);
        m_marks = std::make_unique<ScopedEnv>("QOV_STARTUP_MARK_FILE", marksPath().toUtf8());
    }

    QString marksPath() const { return m_dir.filePath(QStringLiteral("marks")); }

    QTemporaryDir m_dir;
    StandinServer m_standin;
    std::unique_ptr<StandinPointedEnv> m_pointed;
    std::unique_ptr<ScopedEnv> m_marks;
};

} // namespace studiotest
