// The whole road in a fresh home: the program installs the plug-in bundle and its launcher
// link, a lilv host (lv2host, a process of its own as a DAW is) loads the plug-in from
// "~/.lv2", the plug-in starts the real program through the link, and the host plays blocks
// that wait for the program's audio; the state the host saves afterwards is the program's
// project, and a project handed over as the host's state plays in the host.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <cmath>
#include <csignal>
#include <memory>
#include <vector>

#include "Component/Application/StudioProcess.h"
#include "Component/Project/AudioPatternInfo.h"
#include "Component/Project/AudioTrackInfo.h"
#include "Component/Project/ProjectFileIO/ProjectFileIO.h"
#include "Component/Project/ProjectInfo.h"
#include "Component/Service/QOVBridge/QOVBridgeService.h"
#include "support/QtWaiters.h"
#include "support/ScopedEnv.h"
#include "support/StandinServer.h"
#include "support/StandinSignIn.h"
#include "support/TempHome.h"
#include "support/WavWriter.h"

namespace {

#ifdef QOV_LV2HOST
constexpr int kChannels = 34; // 17 stereo output buses
constexpr qint64 kRampFrames = 48000;
constexpr double kRampStep = 1.0 / 131072.0;
// The ramp's second on the default timeline (120 beats a minute, 480 ticks a beat).
constexpr int kRampTicks = 960;

// The ramp file's sample t, or silence outside it.
float rampAt(qint64 t)
{
    return t < 0 || t >= kRampFrames ? 0.0f : float(double(t + 1) * kRampStep);
}
#endif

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

#ifdef QOV_LV2HOST
    // The program started from here talks to the stand-in, signed in, offscreen; the bundle is
    // installed by the program's own installer and the launcher link leads to the program.
    void prepare()
    {
        ASSERT_TRUE(QFileInfo::exists(QStringLiteral(QOV_BRIDGE_LV2_BUNDLE))) << "not built";
        ASSERT_TRUE(m_standin.start()) << qPrintable(m_standin.errorString());
        m_pointed = std::make_unique<studiotest::StandinPointedEnv>(m_standin);
        m_work = m_home.home() + QStringLiteral("/work");
        ASSERT_TRUE(QDir().mkpath(m_work));
        const QString signInError = qovtest::storeLogin(m_standin);
        ASSERT_TRUE(signInError.isEmpty()) << qPrintable(signInError);
        m_platform = std::make_unique<ScopedEnv>("QT_QPA_PLATFORM", "offscreen");

        // The program points the link at itself; here "itself" is this test, so the link then
        // goes to the program, as the installed program leaves it.
        QOVBridgeService service;
        service.setBundledVstPath(QStringLiteral(QOV_BRIDGE_LV2_BUNDLE));
        ASSERT_TRUE(service.installVst());
        ASSERT_TRUE(QFileInfo::exists(QOVBridgeService::installedVstPath()));
        const QString link = QOVBridgeService::launcherLinkPath();
        ASSERT_TRUE(QFile::remove(link));
        ASSERT_TRUE(QFile::link(studiotest::programPath(), link));
    }

    QString work(const char *name) const { return m_work + QLatin1Char('/') + QLatin1String(name); }

    // Stopped blocks until the test has seen the program take the link, then the script's
    // playing steps, then the host saves its document into work("saved").
    void startHost(
        const QByteArray &steps, const QStringList &extra = {}, bool waitForProject = false)
    {
        QFile script(work("script"));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("idle-until %1 120\n").arg(work("ready")).toUtf8() + steps);
        script.close();
        m_host.setProcessChannelMode(QProcess::MergedChannels);
        m_host.start(QStringLiteral(QOV_LV2HOST),
            QStringList {QStringLiteral("--script"), script.fileName(), QStringLiteral("--log"),
                work("log"), QStringLiteral("--save-text"), work("saved")}
                + extra);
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
        // A project in the host's state: the program opens it before anything plays.
        if (waitForProject) {
            ASSERT_TRUE(qovtest::waitUntil([&] { return projectOpenedAfterHandOver(); }, 30000))
                << "the program did not open the project";
        }
        QFile(work("ready")).open(QIODevice::WriteOnly);
        ASSERT_TRUE(m_host.waitForFinished(120000));
        ASSERT_EQ(m_host.exitCode(), 0) << m_host.readAll().toStdString();
    }

    // The program opened the project the plug-in handed over, its audio decoded.
    bool projectOpenedAfterHandOver() const
    {
        bool handedOver = false;
        for (const QString &file : studiotest::logFiles(m_home.dataFolder())) {
            for (const QByteArray &record : studiotest::logRecords(file)) {
                if (record.contains("Plugin send project data preset."))
                    handedOver = true;
                else if (handedOver && record.contains("audio pattern loaded:"))
                    return true;
            }
        }
        return false;
    }

    struct Block
    {
        qint64 position = 0;
        int frames = 0;
        bool playing = false;
        int latency = 0;
    };
    std::vector<Block> blocks() const
    {
        std::vector<Block> result;
        QFile log(work("log"));
        if (!log.open(QIODevice::ReadOnly))
            return result;
        for (const QByteArray &line : log.readAll().split('\n')) {
            const QList<QByteArray> words = line.split(' ');
            if (words.size() >= 6)
                result.push_back({words[1].toLongLong(), words[2].toInt(), words[3] == "1",
                    words[4].toInt()});
        }
        return result;
    }

    ProjectInfo savedProject() const
    {
        QFile text(work("saved"));
        ProjectFileIO::Error error = ProjectFileIO::NoError;
        const ProjectInfo project = text.open(QIODevice::ReadOnly)
            ? ProjectFileIO::parseProject(text.readAll(), QString(), &error)
            : ProjectInfo();
        EXPECT_EQ(error, ProjectFileIO::NoError);
        return project;
    }
#endif

    QProcess m_host;
#ifdef QOV_LV2HOST
    StandinServer m_standin;
    std::unique_ptr<studiotest::StandinPointedEnv> m_pointed;
    std::unique_ptr<ScopedEnv> m_platform;
    QString m_work;
#endif
};

TEST_F(PluginHostProcessTest, TheInstalledPlugInStartsTheProgramWhichStreamsAndGivesItsProject)
{
#ifndef QOV_LV2HOST
    GTEST_SKIP() << "built without the plug-in";
#else
    prepare();
    QByteArray steps = "play 512 0\n";
    for (int i = 0; i < 199; ++i)
        steps += "play 512 -1\n";
    startHost(steps);

    // Every playing block was answered in time (a block left waiting drops the link, and
    // the save afterwards would find no program).
    int playing = 0;
    qint64 next = 0;
    for (const Block &block : blocks()) {
        if (!block.playing)
            continue;
        EXPECT_EQ(block.position, next) << "the host's blocks are contiguous";
        next = block.position + block.frames;
        ++playing;
    }
    EXPECT_EQ(playing, 200);
    EXPECT_FALSE(savedProject().tracks.isEmpty());
#endif
}

// A project with a ramp on an audio track, handed to the plug-in as the host's saved state:
// the program opens it and the host hears the ramp sample for sample, behind the latency
// the plug-in reports.
TEST_F(PluginHostProcessTest, AProjectRestoredThroughTheStatePlaysSampleExact)
{
#ifndef QOV_LV2HOST
    GTEST_SKIP() << "built without the plug-in";
#else
    prepare();
    std::vector<float> ramp(static_cast<std::size_t>(kRampFrames));
    for (qint64 t = 0; t < kRampFrames; ++t)
        ramp[std::size_t(t)] = rampAt(t);
    const QString rampPath = work("ramp.wav");
    ASSERT_TRUE(writeWav(rampPath, {ramp}, 48000, WavFormat::Float32));
    ProjectInfo info = defaultProjectInfo();
    auto track = std::make_shared<AudioTrackInfo>(QStringLiteral("#B17EF3"));
    track->patterns.append(std::make_shared<AudioPatternInfo>(rampPath, 0, kRampTicks, 0.0f));
    info.tracks.append(track);
    QByteArray text;
    ProjectFileIO::Error error = ProjectFileIO::NoError;
    ProjectFileIO::composeProject(info, text, QString(), &error);
    ASSERT_EQ(error, ProjectFileIO::NoError);
    QFile state(work("state"));
    ASSERT_TRUE(state.open(QIODevice::WriteOnly) && state.write(text) == text.size());
    state.close();

    // Three passes over the ramp's second from 0: the last one is checked, the first ones
    // may meet the program still opening the project.
    QByteArray steps;
    for (int pass = 0; pass < 3; ++pass) {
        steps += "play 512 0\n";
        for (int i = 1; i < 100; ++i)
            steps += "play 512 -1\n";
        steps += "stop 512 -1\n";
    }
    // Rendered offline: only there does a block wait for the program's audio; a real-time
    // block that finds none plays silence.
    startHost(steps,
        {QStringLiteral("--freewheel"), QStringLiteral("--restore-text"), state.fileName(),
            QStringLiteral("--raw"), work("raw")},
        true);

    QFile rawFile(work("raw"));
    ASSERT_TRUE(rawFile.open(QIODevice::ReadOnly));
    const QByteArray raw = rawFile.readAll();
    const std::vector<Block> all = blocks();
    qsizetype at = 0;
    std::vector<std::pair<Block, qsizetype>> placed;
    for (const Block &block : all) {
        placed.push_back({block, at});
        at += qsizetype(sizeof(float)) * kChannels * block.frames;
    }
    ASSERT_LE(at, raw.size());
    ASSERT_GE(placed.size(), std::size_t(101));
    // The last pass: its 100 playing blocks before the closing stop.
    const std::size_t first = placed.size() - 101;
    int wrong = 0;
    for (std::size_t b = first; b < first + 100; ++b) {
        const Block &block = placed[b].first;
        ASSERT_TRUE(block.playing);
        const float *samples = reinterpret_cast<const float *>(raw.constData() + placed[b].second);
        for (int c = 0; c < 2; ++c) {
            for (int j = 0; j < block.frames; ++j) {
                const float expected = rampAt(block.position - block.latency + j);
                const float got = samples[std::size_t(c) * std::size_t(block.frames) + std::size_t(j)];
                if (std::fabs(got - expected) > float(kRampStep / 10.0) && wrong++ < 5)
                    ADD_FAILURE() << "block at " << block.position << " channel " << c
                                  << " sample " << j << ": " << got << " for " << expected;
            }
        }
    }
    EXPECT_EQ(wrong, 0);
    // What the program holds is the restored project: its audio track and ramp.
    const ProjectInfo saved = savedProject();
    ASSERT_FALSE(saved.tracks.isEmpty());
#endif
}

} // namespace
