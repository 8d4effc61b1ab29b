// The whole road in a fresh home: the program installs the plug-in bundle and its launcher
// link, a lilv host (lv2host, a process of its own as a DAW is) loads the plug-in from
// "~/.lv2", the plug-in starts the real program through the link, and the host plays blocks
// that wait for the program's audio; the state the host saves afterwards is the program's
// project.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <csignal>

#include "Component/Application/StudioProcess.h"
#include "Component/Project/ProjectFileIO/ProjectFileIO.h"
#include "Component/Service/QOVBridge/QOVBridgeService.h"
#include "support/QtWaiters.h"
#include "support/ScopedEnv.h"
#include "support/StandinServer.h"
#include "support/StandinSignIn.h"
#include "support/TempHome.h"

namespace {

class PluginHostProcessTest : public TempHomeTest
{
protected:
    void TearDown() override
    {
        if (m_host.state() != QProcess::NotRunning) {
            m_host.kill();
            m_host.waitForFinished();
        }
        // The program the plug-in started stays up after the host has gone, as it does for a
        // user; it is ended here: the one started in this test's home.
        const QByteArray home = "HOME=" + m_home.home().toUtf8();
        for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            bool number = false;
            const qint64 value = pid.toLongLong(&number);
            if (!number || value == QCoreApplication::applicationPid())
                continue;
            QFile environment(QStringLiteral("/proc/%1/environ").arg(pid));
            QFile command(QStringLiteral("/proc/%1/cmdline").arg(pid));
            if (!environment.open(QIODevice::ReadOnly) || !command.open(QIODevice::ReadOnly))
                continue;
            const QList<QByteArray> variables = environment.readAll().split('\0');
            if (variables.contains(home)
                && command.readAll().startsWith(studiotest::programPath().toUtf8()))
                ::kill(pid_t(value), SIGKILL);
        }
    }

    QProcess m_host;
};

TEST_F(PluginHostProcessTest, TheInstalledPlugInStartsTheProgramWhichStreamsAndGivesItsProject)
{
#ifndef QOV_LV2HOST
    GTEST_SKIP() << "built without the plug-in";
#else
    ASSERT_TRUE(QFileInfo::exists(QStringLiteral(QOV_BRIDGE_LV2_BUNDLE))) << "not built";
    StandinServer standin;
    ASSERT_TRUE(standin.start()) << qPrintable(standin.errorString());
    studiotest::StandinPointedEnv pointed(standin);
    const QString work = m_home.home() + QStringLiteral("/work");
    ASSERT_TRUE(QDir().mkpath(work));
    const QString signIn = work + QStringLiteral("/signin");
    const QString signInError = studiotest::writeSignInFile(standin, 1, signIn);
    ASSERT_TRUE(signInError.isEmpty()) << qPrintable(signInError);
    ScopedEnv signInEnv("QOV_SIGNIN_FILE", signIn.toUtf8());
    ScopedEnv platform("QT_QPA_PLATFORM", "offscreen");

    // The program installs the bundle and points the link at itself; here "itself" is this
    // test, so the link then goes to the program, as the installed program leaves it.
    QOVBridgeService service;
    service.setBundledVstPath(QStringLiteral(QOV_BRIDGE_LV2_BUNDLE));
    ASSERT_TRUE(service.installVst());
    ASSERT_TRUE(QFileInfo::exists(QOVBridgeService::installedVstPath()));
    const QString link = QOVBridgeService::launcherLinkPath();
    ASSERT_TRUE(QFile::remove(link));
    ASSERT_TRUE(QFile::link(studiotest::programPath(), link));

    // Stopped blocks until the program is linked up; then 200 playing blocks, each waiting
    // for the program's audio; then the host saves its document.
    const QString ready = work + QStringLiteral("/ready");
    QFile script(work + QStringLiteral("/script"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("idle-until %1 120\nplay 512 0\n").arg(ready).toUtf8());
    for (int i = 0; i < 199; ++i)
        script.write("play 512 -1\n");
    script.close();
    const QString log = work + QStringLiteral("/log");
    const QString saved = work + QStringLiteral("/saved");
    m_host.setProcessChannelMode(QProcess::MergedChannels);
    m_host.start(QStringLiteral(QOV_LV2HOST),
        {QStringLiteral("--script"), script.fileName(), QStringLiteral("--log"), log,
            QStringLiteral("--save-text"), saved});
    ASSERT_TRUE(m_host.waitForStarted());

    const QString dataFolder = m_home.dataFolder();
    ASSERT_TRUE(qovtest::waitUntil(
        [&] { return studiotest::logsContain(dataFolder, "Connected to VstHost!"); }, 90000))
        << m_host.readAll().toStdString();
    // The plug-in asks for audio only once the program has prepared: it answers
    // studio_prepared with its project text, which the program logs.
    ASSERT_TRUE(qovtest::waitUntil(
        [&] { return studiotest::logsContain(dataFolder, "Plugin send project data preset."); },
        30000))
        << "the program never prepared the link";
    QFile(ready).open(QIODevice::WriteOnly);

    ASSERT_TRUE(m_host.waitForFinished(120000));
    ASSERT_EQ(m_host.exitCode(), 0) << m_host.readAll().toStdString();

    // Every playing block was answered in time (a block left waiting drops the link, and
    // the save below would find no program).
    QFile blocks(log);
    ASSERT_TRUE(blocks.open(QIODevice::ReadOnly));
    int playing = 0;
    qint64 next = 0;
    for (const QByteArray &line : blocks.readAll().split('\n')) {
        const QList<QByteArray> words = line.split(' ');
        if (words.size() != 6 || words[3] != "1")
            continue;
        EXPECT_EQ(words[1].toLongLong(), next) << "the host's blocks are contiguous";
        next = words[1].toLongLong() + words[2].toLongLong();
        ++playing;
    }
    EXPECT_EQ(playing, 200);

    QFile text(saved);
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    ProjectFileIO::Error error = ProjectFileIO::NoError;
    const ProjectInfo project = ProjectFileIO::parseProject(text.readAll(), QString(), &error);
    EXPECT_EQ(error, ProjectFileIO::NoError);
    EXPECT_FALSE(project.tracks.isEmpty());
#endif
}

} // namespace
