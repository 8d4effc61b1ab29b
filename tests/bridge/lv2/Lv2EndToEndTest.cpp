// The built LV2 bundle in the lilv host (lv2host, a process of its own as a DAW is), from a
// fresh home whose launcher link names qov_bridge_peer: the plug-in starts the real service
// and engine, which render a mono ramp from timeline sample kOffset. Rendering offline
// (freewheeling), the host's output pair 0 must be that ramp at the host's position less the
// reported latency, sample for sample, through block-size changes, a jump, a stop and a
// restart, in every form hosts send their position, and from the first sample when the
// studio connects late; the other pairs stay silent. In real time a stopped studio costs no
// block more than its length.

#include "support/QtWaiters.h"
#include "support/TempHome.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstring>
#include <sstream>
#include <sys/types.h>
#include <unistd.h>

namespace {

constexpr std::int64_t kOffset = 3000;
constexpr std::int64_t kFrames = 96000;
constexpr int kChannels = 34;
constexpr double kStep = 1.0 / 131072.0;
constexpr float kExact = float(kStep / 10.0);

// What the peer's engine renders at timeline sample t.
float rampAt(std::int64_t t, std::int64_t offset = kOffset)
{
    const std::int64_t frame = t - offset;
    return frame >= 0 && frame < kFrames ? float(double(frame + 1) * kStep) : 0.0f;
}

// The state letter of /proc/<pid>/stat ('T' once stopped), or 0 when it cannot be read.
char processState(pid_t pid)
{
    const QByteArray stat = qovtest::readFile(QStringLiteral("/proc/%1/stat").arg(pid));
    // The name in parentheses may hold spaces; the state follows its closing one.
    const qsizetype close = stat.lastIndexOf(')');
    return close >= 0 && close + 2 < stat.size() ? stat[close + 2] : 0;
}

struct Block
{
    std::int64_t position = 0;
    int frames = 0;
    bool playing = false;
    int latency = 0;
    double ms = 0;
    double cpuMs = 0; // on the host's thread
    long waits = 0; // voluntary context switches
    std::vector<float> channels; // kChannels x frames
};

class Lv2EndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        ASSERT_TRUE(QFileInfo::exists(QStringLiteral(QOV_BRIDGE_LV2_BUNDLE))) << "not built";
        m_work = m_home.home() + QStringLiteral("/work");
        m_report = m_home.home() + QStringLiteral("/peer");
        ASSERT_TRUE(QDir().mkpath(m_work) && QDir().mkpath(m_report));
        qputenv("QOV_PEER_REPORT", m_report.toUtf8());
        qputenv("QOV_PEER_OFFSET", QByteArray::number(kOffset));
        qputenv("QOV_PEER_FRAMES", QByteArray::number(kFrames));
        qputenv("QOV_AUDIO_DEVICE_TYPE", "Virtual");
    }

    void TearDown() override
    {
        if (m_host.state() != QProcess::NotRunning) {
            m_host.kill();
            m_host.waitForFinished();
        }
        // The peer leaves once the link closes; one that hangs is ended here.
        const pid_t pid = peerPid();
        if (pid > 0 && !qovtest::waitUntil([pid] { return ::kill(pid, 0) != 0; }, 10000))
            ::kill(pid, SIGKILL);
        qunsetenv("QOV_PEER_REPORT");
    }

    void linkPeer()
    {
        const QString bin = m_home.dataFolder() + QStringLiteral("/bin");
        ASSERT_TRUE(QDir().mkpath(bin));
        ASSERT_TRUE(
            QFile::link(QStringLiteral(QOV_BRIDGE_PEER), bin + QStringLiteral("/QOV Studio")));
    }

    QString work(const char *name) const { return m_work + QLatin1Char('/') + QLatin1String(name); }
    QString reportPath(const char *name) const
    {
        return m_report + QLatin1Char('/') + QLatin1String(name);
    }
    pid_t peerPid() const { return pid_t(qovtest::readFile(reportPath("pid")).toLongLong()); }

    // The first script line: until the studio has prepared the link (the plug-in sends the
    // project only after it took studio_prepared), the host keeps running stopped blocks.
    QString untilPrepared() const
    {
        return QStringLiteral("idle-until %1 30\n").arg(reportPath("opened_project"));
    }

    void startHost(const QString &script, QStringList arguments = {})
    {
        QFile file(work("script"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(script.toUtf8());
        file.close();
        arguments << QStringLiteral("--bundle") << QStringLiteral(QOV_BRIDGE_LV2_BUNDLE)
                  << QStringLiteral("--block-size") << QStringLiteral("4096")
                  << QStringLiteral("--script") << work("script") << QStringLiteral("--raw")
                  << work("raw") << QStringLiteral("--log") << work("log");
        m_host.start(QStringLiteral(QOV_LV2HOST), arguments);
        ASSERT_TRUE(m_host.waitForStarted());
    }

    void finishHost()
    {
        ASSERT_TRUE(m_host.waitForFinished(120000));
        ASSERT_EQ(m_host.exitStatus(), QProcess::NormalExit);
        ASSERT_EQ(m_host.exitCode(), 0)
            << m_host.readAllStandardError().toStdString()
            << "peer events: " << qovtest::readFile(reportPath("events")).toStdString();
    }

    // The blocks the host played, with their samples.
    std::vector<Block> blocks() const
    {
        std::vector<Block> result;
        const QByteArray raw = qovtest::readFile(work("raw"));
        qsizetype at = 0;
        for (const QByteArray &line : qovtest::readFile(work("log")).split('\n')) {
            const QList<QByteArray> words = line.split(' ');
            if (words.size() != 8)
                continue;
            Block block {words[1].toLongLong(), words[2].toInt(), words[3] == "1",
                words[4].toInt(), words[5].toDouble(), words[6].toDouble(), words[7].toLong(),
                {}};
            const qsizetype bytes = qsizetype(sizeof(float)) * kChannels * block.frames;
            if (at + bytes > raw.size())
                break;
            block.channels.resize(std::size_t(kChannels) * std::size_t(block.frames));
            std::memcpy(block.channels.data(), raw.constData() + at, std::size_t(bytes));
            at += bytes;
            result.push_back(std::move(block));
        }
        return result;
    }

    // Every sample: pair 0 the ramp at the position less the latency while playing, the
    // rest silent.
    static ::testing::AssertionResult isRamp(const Block &block, std::int64_t offset = kOffset)
    {
        std::ostringstream wrong;
        int count = 0;
        for (int c = 0; c < kChannels; ++c) {
            for (int j = 0; j < block.frames; ++j) {
                const float expected = c < 2 && block.playing
                    ? rampAt(block.position - block.latency + j, offset)
                    : 0.0f;
                const float got = block.channels[std::size_t(c) * std::size_t(block.frames) + std::size_t(j)];
                if (std::fabs(got - expected) > kExact && count++ < 3)
                    wrong << " channel " << c << " sample " << j << ": " << got << " for "
                          << expected << ";";
            }
        }
        if (count == 0)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
            << count << " wrong samples in the block at " << block.position << " ("
            << block.frames << ", " << (block.playing ? "playing" : "stopped") << ", latency "
            << block.latency << "):" << wrong.str();
    }

    TempHome m_home;
    QString m_work;
    QString m_report;
    QProcess m_host;
};

class Lv2Transport : public Lv2EndToEnd, public ::testing::WithParamInterface<bool>
{
};

// Offline: every block has its audio.
TEST_P(Lv2Transport, PairZeroIsTheRampAtTheHostPositionThroughJumpStopAndRestart)
{
    linkPeer();
    const QString steps = QStringLiteral(
        "play 512 0\n" // starts before the ramp: silence, then its first frames
        "play 512 -1\n"
        "play 2048 -1\n" // the ramp begins inside this block (3000)
        "play 128 -1\n"
        "play 1000 -1\n"
        "play 4096 -1\n"
        "play 37 -1\n"
        "play 512 40000\n" // a jump forward
        "play 300 -1\n"
        "play 512 1500\n" // and back, before the ramp's start
        "play 2048 -1\n"
        "stop 512 60000\n" // stop: silence while the host stands
        "stop 512 60000\n"
        "play 256 60000\n" // restart where it stood
        "play 1024 -1\n"
        "play 4096 95000\n" // across the ramp's end
        "play 512 -1\n");
    QStringList arguments {QStringLiteral("--freewheel")};
    if (GetParam())
        arguments << QStringLiteral("--position-on-change");
    startHost(untilPrepared() + QStringLiteral("touch %1\n").arg(work("prepared")) + steps,
        arguments);
    finishHost();
    const std::vector<Block> played = blocks();
    // The blocks after the studio prepared the link are the steps.
    ASSERT_GE(played.size(), 17u);
    for (std::size_t i = played.size() - 17; i < played.size(); ++i)
        EXPECT_TRUE(isRamp(played[i])) << "step " << i - (played.size() - 17);
}

INSTANTIATE_TEST_SUITE_P(Positions, Lv2Transport, ::testing::Bool(),
    [](const auto &info) { return info.param ? "OnChange" : "EveryBlock"; });

TEST_F(Lv2EndToEnd, SavedStateIsTheStudiosProjectText)
{
    linkPeer();
    startHost(untilPrepared() + QStringLiteral("play 512 0\n"),
        {QStringLiteral("--save-text"), work("saved")});
    finishHost();
    // The peer notes what its service sent as it goes out; the save may return first.
    ASSERT_TRUE(qovtest::waitUntil(
        [this] { return QFileInfo::exists(reportPath("sent_project")); }, 10000));
    const QByteArray sent = qovtest::readFile(reportPath("sent_project"));
    EXPECT_FALSE(sent.isEmpty());
    EXPECT_EQ(qovtest::readFile(work("saved")).toStdString(), sent.toStdString());
}

// Offline a block waits for its audio; a studio that dies ends the wait at once.
TEST_F(Lv2EndToEnd, KillingTheStudioEndsTheWaitingBlockAtOnce)
{
    linkPeer();
    startHost(untilPrepared()
            + QStringLiteral("play 512 4000\nplay 512 -1\ntouch %1\nwait-until %2 30\n"
                             "play 512 50000\nplay 512 -1\n")
                  .arg(work("ready"), work("go")),
        {QStringLiteral("--freewheel")});
    ASSERT_TRUE(qovtest::waitUntil([this] { return QFileInfo::exists(work("ready")); }, 60000))
        << m_host.readAllStandardError().toStdString();
    const pid_t pid = peerPid();
    ASSERT_GT(pid, 0);
    // A frozen studio renders nothing: the jump's block waits for audio that cannot come.
    ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    // The stop is only requested by kill(); on a loaded machine the peer could still answer
    // the jump's block before it takes hold.
    ASSERT_TRUE(qovtest::waitUntil([pid] { return processState(pid) == 'T'; }, 10000))
        << "peer state " << processState(pid);
    QFile(work("go")).open(QIODevice::WriteOnly);
    // Whether the kill lands before or during the wait, the block must not sit out the
    // plug-in's 10-second audio limit.
    QProcess::execute(QStringLiteral("sleep"), {QStringLiteral("0.3")});
    ASSERT_EQ(::kill(pid, SIGKILL), 0);
    finishHost();
    const std::vector<Block> played = blocks();
    ASSERT_GE(played.size(), 4u);
    const Block &waiting = played[played.size() - 2];
    const Block &after = played.back();
    EXPECT_EQ(waiting.position, 50000);
    EXPECT_LT(waiting.ms, 5000.0);
    EXPECT_LT(after.ms, 5000.0);
    EXPECT_TRUE(isRamp(played[played.size() - 4]));
    EXPECT_TRUE(isRamp(played[played.size() - 3]));
    // No audio came for either: silence, the link gone.
    for (const Block *block : {&waiting, &after})
        EXPECT_TRUE(std::all_of(block->channels.begin(), block->channels.end(),
            [](float v) { return v == 0.0f; }))
            << "block at " << block->position << " after " << block->ms << " ms; peer "
            << pid << " events: " << qovtest::readFile(reportPath("events")).toStdString();
}

// Without a studio (no launcher link) the host's state goes through the plug-in unchanged,
// non-ASCII text included.
TEST_F(Lv2EndToEnd, StateTextComesBackUnchangedWithoutTheStudio)
{
    const QByteArray text = QStringLiteral("{\"name\":\"合唱 – Ünïcode\",\"tracks\":[]}").toUtf8();
    QFile file(work("restore"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();
    startHost(QStringLiteral("stop 512 0\n"),
        {QStringLiteral("--restore-text"), work("restore"), QStringLiteral("--save-text"),
            work("saved")});
    finishHost();
    EXPECT_EQ(qovtest::readFile(work("saved")), text);
}

// An export right after the session opens: the host renders offline at once, the studio
// starts meanwhile; the first block waits for it, so the render is the ramp from its first
// sample, and the studio opened the project the host restored before it rendered.
TEST_F(Lv2EndToEnd, OfflineRenderWithALateStudioIsExactFromTheFirstSample)
{
    linkPeer();
    qputenv("QOV_PEER_OFFSET", "0");
    const QByteArray text = QStringLiteral("{\"name\":\"导出\",\"tracks\":[]}").toUtf8();
    QFile file(work("restore"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();
    QString script = QStringLiteral("play 512 0\n");
    for (int i = 0; i < 60; ++i)
        script += QStringLiteral("play 512 -1\n");
    startHost(script,
        {QStringLiteral("--freewheel"), QStringLiteral("--restore-text"), work("restore")});
    finishHost();
    const std::vector<Block> played = blocks();
    ASSERT_EQ(played.size(), 61u);
    EXPECT_EQ(played.front().position, 0);
    for (std::size_t i = 0; i < played.size(); ++i)
        EXPECT_TRUE(isRamp(played[i], 0)) << "block " << i;
    EXPECT_EQ(qovtest::readFile(reportPath("opened_project")), text);
}

namespace {

struct FormRow
{
    const char *name;
    QStringList arguments;
    bool untilPrepared; // the steps start once the studio has prepared the link
    QString steps;
    std::size_t leadingSilent; // blocks at the start that may stand (no speed yet)
};

void PrintTo(const FormRow &row, std::ostream *out)
{
    *out << row.name;
}

QString repeated(const QString &line, int times)
{
    QString text;
    for (int i = 0; i < times; ++i)
        text += line;
    return text;
}

class Lv2PositionForms : public Lv2EndToEnd, public ::testing::WithParamInterface<FormRow>
{
};

} // namespace

// The forms in which hosts tell their transport, rendered offline so that every block that
// plays has its audio: pair 0 follows the host in each.
TEST_P(Lv2PositionForms, PairZeroFollowsTheHost)
{
    linkPeer();
    QStringList arguments {QStringLiteral("--freewheel")};
    arguments << GetParam().arguments;
    startHost((GetParam().untilPrepared ? untilPrepared() : QString())
            + QStringLiteral("touch %1\n").arg(work("steps")) + GetParam().steps,
        arguments);
    finishHost();
    const std::vector<Block> played = blocks();
    const std::size_t steps = std::size_t(GetParam().steps.count(QLatin1String("play ")));
    ASSERT_GE(played.size(), steps);
    const std::size_t first = played.size() - steps;
    for (std::size_t i = first; i < played.size(); ++i) {
        Block block = played[i];
        if (i - first < GetParam().leadingSilent)
            block.playing = false;
        EXPECT_TRUE(isRamp(block)) << "step " << i - first;
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, Lv2PositionForms,
    ::testing::Values(
        // Ardour on a MIDI track, jalv: a position only when the transport changes, here
        // while the studio is still starting.
        FormRow {"OnChangeFromBeforeTheStudio", {QStringLiteral("--position"), QStringLiteral("on-change")},
            false, QStringLiteral("play 512 2000\n") + repeated(QStringLiteral("play 512 -1\n"), 30), 0},
        // Ardour on a MIDI track also sends a tempo change at its frame inside a cycle.
        FormRow {"TempoChangesInsideBlocks", {QStringLiteral("--position"), QStringLiteral("on-change")},
            true,
            QStringLiteral("play 512 2000\n")
                + repeated(QStringLiteral("mark 100 140\nplay 512 -1\nplay 512 -1\n"), 10),
            0},
        // Ardour on an audio track: the plug-in's input gets positions only if it takes no
        // MIDI.
        FormRow {"AudioTrack", {QStringLiteral("--position"), QStringLiteral("audio-track")}, false,
            QStringLiteral("play 512 2000\n") + repeated(QStringLiteral("play 512 -1\n"), 30), 0},
        // A host that sends frames and no speed: the first block stands, then its frames roll.
        FormRow {"FramesWithoutSpeed", {QStringLiteral("--no-speed")}, false,
            QStringLiteral("play 512 2000\n") + repeated(QStringLiteral("play 512 -1\n"), 30), 1}),
    [](const auto &info) { return std::string(info.param.name); });

// Real time, paced as a sound card would: with the studio stopped (SIGSTOP) no block takes
// longer than its own length, and the plug-in lets the link go while the host still runs.
TEST_F(Lv2EndToEnd, StoppedStudioCostsNoBlockMoreThanItsLength)
{
    linkPeer();
    constexpr int kStalledBlocks = 141; // 12 s of 4096-sample blocks: past the 10 s limit
    startHost(untilPrepared()
            + QStringLiteral("play 4096 4000\n%1touch %2\nwait-until %3 60\n%4touch %5\n"
                             "wait-until %6 60\nplay 4096 -1\n")
                  .arg(repeated(QStringLiteral("play 4096 -1\n"), 3), work("ready"), work("go"),
                      repeated(QStringLiteral("play 4096 -1\n"), kStalledBlocks), work("stalled"),
                      work("end")),
        {QStringLiteral("--pace")});
    ASSERT_TRUE(qovtest::waitUntil([this] { return QFileInfo::exists(work("ready")); }, 60000))
        << m_host.readAllStandardError().toStdString();
    const pid_t pid = peerPid();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    ASSERT_TRUE(qovtest::waitUntil([pid] { return processState(pid) == 'T'; }, 10000));
    const std::size_t before = blocks().size();
    QFile(work("go")).open(QIODevice::WriteOnly);
    ASSERT_TRUE(qovtest::waitUntil([this] { return QFileInfo::exists(work("stalled")); }, 60000));
    // The host is still there: a link that closed now was closed by the plug-in, and the
    // studio, let go on, sees it.
    ::kill(pid, SIGCONT);
    const bool letGo = qovtest::waitUntil([pid] { return ::kill(pid, 0) != 0; }, 20000);
    QFile(work("end")).open(QIODevice::WriteOnly);
    finishHost();
    if (!letGo)
        ::kill(pid, SIGKILL);
    EXPECT_TRUE(letGo) << "peer events: " << qovtest::readFile(reportPath("events")).toStdString();

    const std::vector<Block> played = blocks();
    ASSERT_GE(played.size(), before + kStalledBlocks);
    // A loaded machine may hold a block's thread past its length; the plug-in itself must
    // neither wait (a voluntary switch) nor work that long.
    const double budget = 4096.0 / 48000.0 * 1000.0;
    for (std::size_t i = before; i < before + kStalledBlocks; ++i) {
        SCOPED_TRACE(testing::Message() << "stalled block " << i - before);
        EXPECT_LT(played[i].cpuMs, budget);
        EXPECT_TRUE(played[i].ms < budget || played[i].waits == 0)
            << played[i].ms << " ms with " << played[i].waits << " waits";
    }
}

} // namespace
