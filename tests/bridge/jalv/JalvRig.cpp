/*
 * Runs a private JACK server, a recorder, the jalv host and a peer process inside a temporary
 * home, then compares the recorded audio with a known ramp. start() brings the children up in
 * dependency order and reports the first step that fails; transport() writes commands to the
 * recorder and waits for a numbered acknowledgement. poll() turns the growing capture file into
 * m_cycles, which waitForCycle() searches, while check() judges a list of cycles against rampAt().
 * stop() ends the processes in a fixed order and collects the last records; the destructor calls
 * it too.
 */
#include "JalvRig.h"

#include "support/QtWaiters.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cmath>
#include <csignal>
#include <cstring>
#include <ctime>
#include <sstream>
#include <unistd.h>

namespace {

// jackcapture's record header, as its tool writes it.
struct RecordHeader
{
    std::uint32_t magic;
    std::uint32_t frames;
    std::uint32_t channels;
    std::uint32_t state;
    std::int64_t transportFrame;
    std::uint64_t cycle;
    std::int64_t cycleStartUs;
    std::int64_t callbackUs;
    std::int64_t monotonicUs;
    std::uint32_t xruns;
    std::uint32_t dropped;
};
// Four 4-byte fields, five 8-byte ones and two more 4-byte ones give 16 + 40 + 8 = 64, so the
// struct has no padding and poll() can copy it straight from the file's bytes.
static_assert(sizeof(RecordHeader) == 64, "jackcapture writes 64-byte headers");
constexpr std::uint32_t kRecordMagic = 0x3143'4a51;
constexpr std::uint32_t kTransportRolling = 1; // JackTransportRolling

// Tells apart several rigs within one process: with process id 1234 the first server is
// qovtest1234_0, the next qovtest1234_1.
std::atomic<int> rigCount {0};

// The exit code means something only after a normal exit, so a crash is reported as a signal
// instead. A process that was never started reads as "exit 0".
QString describe(const QProcess &process)
{
    if (process.state() != QProcess::NotRunning)
        return QStringLiteral("running");
    return process.exitStatus() == QProcess::CrashExit
        ? QStringLiteral("signal")
        : QStringLiteral("exit %1").arg(process.exitCode());
}

} // namespace

// The value at transport frame t. The first ramp frame is one step, not zero, so every frame
// inside the ramp differs from silence; before and after the ramp the result is exactly 0.
float JalvRig::rampAt(std::int64_t t)
{
    const std::int64_t frame = t - kRampOffset;
    return frame >= 0 && frame < kRampFrames ? float(double(frame + 1) * kRampStep) : 0.0f;
}

JalvRig::JalvRig(int period, bool synchronous)
    : m_period(period)
    , m_synchronous(synchronous)
    // Never the default server: parallel tests and a real JACK must not meet.
    , m_server(QStringLiteral("qovtest%1_%2").arg(::getpid()).arg(rigCount.fetch_add(1)))
    // JACK names a client's socket after the client alone, whatever its server: the names
    // must be as unique as the server's.
    , m_jalvClient(m_server + QStringLiteral("_jalv"))
    , m_captureClient(m_server + QStringLiteral("_capture"))
{
    // path() builds on m_work, so this has to be set before the folders below are made.
    m_work = m_home.home() + QStringLiteral("/work");
    QDir().mkpath(m_work);
    QDir().mkpath(path("peer"));
    // With standard error merged in, one readAll() per process yields the whole output for the
    // waits and for diagnostics().
    for (QProcess *process : {&m_jackd, &m_capture, &m_jalv})
        process->setProcessChannelMode(QProcess::MergedChannels);
}

JalvRig::~JalvRig()
{
    stop();
}

QString JalvRig::path(const char *name) const
{
    return m_work + QLatin1Char('/') + QLatin1String(name);
}

std::int64_t JalvRig::monotonicUs()
{
    // The cast comes before the multiplication so that the product is 64 bits wide. 12 s and
    // 345678901 ns give 12345678 µs.
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

QProcessEnvironment JalvRig::environment() const
{
    // TempHome has pointed HOME and the XDG folders at the fresh home.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // jalv gets no server argument in start(); this variable is what leads it to the rig's server.
    env.insert(QStringLiteral("JACK_DEFAULT_SERVER"), m_server);
    // Keeps the JACK library from launching a server of its own when a client finds none.
    env.insert(QStringLiteral("JACK_NO_START_SERVER"), QStringLiteral("1"));
    // Restricts the plug-in search to the copy made by installBundle(), so a bundle installed on
    // the machine is not picked up.
    env.insert(QStringLiteral("LV2_PATH"), m_home.home() + QStringLiteral("/.lv2"));
    env.insert(QStringLiteral("QOV_PEER_REPORT"), path("peer"));
    // The same two constants that rampAt() computes with, so the peer's settings and the expected
    // signal change together.
    env.insert(QStringLiteral("QOV_PEER_OFFSET"), QString::number(kRampOffset));
    env.insert(QStringLiteral("QOV_PEER_FRAMES"), QString::number(kRampFrames));
    env.insert(QStringLiteral("QOV_AUDIO_DEVICE_TYPE"), QStringLiteral("Virtual"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

// A copy, as an installer leaves it: a rebuild that replaces the build's bundle cannot
// change it under the running host.
bool JalvRig::installBundle() const
{
    const QDir source(QStringLiteral(QOV_BRIDGE_LV2_BUNDLE));
    const QString target = m_home.home() + QStringLiteral("/.lv2/") + source.dirName();
    if (!QDir().mkpath(target))
        return false;
    // Plain files of the top folder only; a subfolder in the bundle would not be copied.
    const QStringList files = source.entryList(QDir::Files);
    for (const QString &file : files) {
        // QFile::copy() refuses to overwrite, so installing twice into the same home fails.
        if (!QFile::copy(source.filePath(file), target + QLatin1Char('/') + file))
            return false;
    }
    // An LV2 host discovers a bundle through its manifest. A missing or empty source folder copies
    // nothing without an error and is caught here.
    return files.contains(QStringLiteral("manifest.ttl"));
}

::testing::AssertionResult JalvRig::start()
{
    // A failed step returns at once and leaves the children started so far running; stop() or the
    // destructor ends them.
    if (!m_home.isValid())
        return ::testing::AssertionFailure() << "no temporary home";
    if (!installBundle())
        return ::testing::AssertionFailure() << "cannot install " << QOV_BRIDGE_LV2_BUNDLE;
    const QString bin = m_home.dataFolder() + QStringLiteral("/bin");
    if (!QDir().mkpath(bin)
        || !QFile::link(QStringLiteral(QOV_BRIDGE_PEER), bin + QStringLiteral("/QOV Studio")))
        return ::testing::AssertionFailure() << "cannot make the launcher link";

    // QProcess hands over its environment at launch, so all three must have it before the first
    // start() below.
    const QProcessEnvironment env = environment();
    for (QProcess *process : {&m_jackd, &m_capture, &m_jalv})
        process->setProcessEnvironment(env);
    // Without realtime scheduling or locked memory: nothing here needs privileges.
    QStringList server {QStringLiteral("--name"), m_server, QStringLiteral("--no-realtime")};
    if (m_synchronous)
        server << QStringLiteral("--sync");
    // What follows -d and the driver's name is read as driver options, so server options such as
    // --sync must come before it.
    server << QStringLiteral("-d") << QStringLiteral("dummy") << QStringLiteral("--rate")
           << QString::number(kRate) << QStringLiteral("--period") << QString::number(m_period);
    m_jackd.start(QStringLiteral(QOV_JACKD), server);
    if (!m_jackd.waitForStarted())
        return ::testing::AssertionFailure() << "jackd does not start";
    // The recorder waits for the server and then for jalv's ports itself.
    m_capture.start(QStringLiteral(QOV_JACKCAPTURE),
        {QStringLiteral("--server"), m_server, QStringLiteral("--name"), m_captureClient,
            QStringLiteral("--out"), path("capture"), QStringLiteral("--xruns"), path("xruns"),
            QStringLiteral("--wait-ms"), QStringLiteral("60000"), QStringLiteral("--connect"),
            m_jalvClient + QStringLiteral(":audio_out_1"), QStringLiteral("--connect"),
            m_jalvClient + QStringLiteral(":audio_out_2")});
    if (!m_capture.waitForStarted())
        return ::testing::AssertionFailure() << "jackcapture does not start";
    // Also proves that the server is up before jalv, which is not allowed to start one, tries to
    // connect.
    if (!waitForCaptureLine("active\n"))
        return ::testing::AssertionFailure() << "the JACK server never answered\n" << diagnostics();
    // The console jalv reads commands on its standard input, which stays open; -x: the
    // exact client name or none.
    m_jalv.start(QStringLiteral(QOV_JALV),
        {QStringLiteral("-n"), m_jalvClient, QStringLiteral("-x"),
            QStringLiteral(QOV_BRIDGE_LV2_URI)});
    if (!m_jalv.waitForStarted())
        return ::testing::AssertionFailure() << "jalv does not start";
    // From here on a jalv that is not running ends the waits early; before this point that is its
    // normal state.
    m_jalvStarted = true;

    if (!waitForCaptureLine("connected\n"))
        return ::testing::AssertionFailure() << "the recorder never listened to jalv\n"
                                             << diagnostics();
    // The plug-in sends the host's project once the studio has prepared the link.
    const QString prepared = path("peer") + QStringLiteral("/opened_project");
    // The wait also ends when jalv dies, so the file is checked once more to tell success from an
    // early end or a timeout.
    if (!qovtest::waitUntil(
            [&] { return QFileInfo::exists(prepared) || m_jalv.state() != QProcess::Running; },
            90000)
        || !QFileInfo::exists(prepared))
        return ::testing::AssertionFailure() << "the studio never prepared the link\n"
                                             << diagnostics();
    return ::testing::AssertionSuccess();
}

bool JalvRig::waitForCaptureLine(const char *line)
{
    // Searches the whole log gathered so far, so a line that arrived before this call still
    // counts. The wait gives up early when a needed process has ended; the final search alone
    // decides the result.
    qovtest::waitUntil(
        [&] {
            m_captureLog += m_capture.readAll();
            return m_captureLog.contains(line) || m_capture.state() != QProcess::Running
                || m_jackd.state() != QProcess::Running
                || (m_jalvStarted && m_jalv.state() == QProcess::NotRunning);
        },
        90000);
    return m_captureLog.contains(line);
}

::testing::AssertionResult JalvRig::transport(const QString &command)
{
    m_capture.write(command.toUtf8() + '\n');
    // The recorder's replies are matched by number, so every command must go through here to keep
    // m_commands in step. The newline in the pattern keeps "done 1" from matching "done 12".
    const QByteArray done = "done " + QByteArray::number(++m_commands) + '\n';
    if (!waitForCaptureLine(done.constData()))
        return ::testing::AssertionFailure()
            << "the transport command \"" << command.toStdString() << "\" was not taken\n"
            << diagnostics();
    return ::testing::AssertionSuccess();
}

const std::vector<JalvRig::Cycle> &JalvRig::poll()
{
    // m_captureOffset is the file position of the first record not yet parsed, so each call reads
    // only what was added. The returned reference stays valid, but a later call may move the
    // cycles inside it.
    QFile file(path("capture"));
    if (!file.open(QIODevice::ReadOnly) || !file.seek(m_captureOffset))
        return m_cycles;
    const QByteArray bytes = file.readAll();
    qsizetype at = 0;
    // Only whole records: the recorder may be half-way through the last one.
    while (at + qsizetype(sizeof(RecordHeader)) <= bytes.size()) {
        RecordHeader header {};
        std::memcpy(&header, bytes.constData() + at, sizeof(header));
        // The frame limit also bounds the size computed below, so a damaged header cannot ask for
        // a huge buffer.
        if (header.magic != kRecordMagic || header.channels != 2 || header.frames == 0
            || header.frames > 65536) {
            ADD_FAILURE() << "jackcapture's file is corrupt at " << m_captureOffset + at;
            // Skips everything present now, so the next call does not report the same bytes again.
            // Cycles parsed earlier stay in m_cycles.
            m_captureOffset = file.size();
            return m_cycles;
        }
        const qsizetype samples = qsizetype(header.frames);
        // The header is followed by the whole left channel, then the whole right one. 1024 frames
        // take 64 + 2 * 1024 * 4 = 8256 bytes.
        const qsizetype size = qsizetype(sizeof(header)) + 2 * samples * qsizetype(sizeof(float));
        if (at + size > bytes.size())
            break;
        Cycle cycle;
        cycle.cycle = header.cycle;
        cycle.frames = int(header.frames);
        cycle.rolling = header.state == kTransportRolling;
        cycle.transportFrame = header.transportFrame;
        // How long after the start of its cycle the callback ran, in microseconds.
        cycle.lateUs = header.callbackUs - header.cycleStartUs;
        cycle.monotonicUs = header.monotonicUs;
        cycle.xruns = header.xruns;
        cycle.dropped = header.dropped;
        const char *data = bytes.constData() + at + sizeof(header);
        cycle.left.resize(std::size_t(samples));
        cycle.right.resize(std::size_t(samples));
        std::memcpy(cycle.left.data(), data, std::size_t(samples) * sizeof(float));
        std::memcpy(cycle.right.data(), data + samples * qsizetype(sizeof(float)),
            std::size_t(samples) * sizeof(float));
        m_cycles.push_back(std::move(cycle));
        at += size;
    }
    // Advances past complete records only; a partial one is read again from its header next time.
    m_captureOffset += at;
    return m_cycles;
}

std::int64_t JalvRig::waitForCycle(
    std::size_t from, const std::function<bool(const Cycle &)> &condition, int timeoutMs)
{
    std::int64_t found = -1;
    // Kept across polls, so the condition sees each cycle once. The result is an index into
    // m_cycles, or -1 on timeout or when the recorder has ended without a match.
    std::size_t next = from;
    qovtest::waitUntil(
        [&] {
            poll();
            for (; next < m_cycles.size(); ++next) {
                if (condition(m_cycles[next])) {
                    found = std::int64_t(next);
                    return true;
                }
            }
            return m_capture.state() == QProcess::NotRunning;
        },
        timeoutMs);
    return found;
}

pid_t JalvRig::peerPid() const
{
    // Empty or non-numeric text converts to 0, which endPeer() takes as no peer.
    return pid_t(qovtest::readFile(m_work + QStringLiteral("/peer/pid")).toLongLong());
}

std::vector<std::int64_t> JalvRig::xrunTimes() const
{
    std::vector<std::int64_t> times;
    for (const QByteArray &line : qovtest::readFile(path("xruns")).split('\n')) {
        bool ok = false;
        // The empty piece after the last newline fails to convert and is dropped, like any other
        // line that is not a number.
        const std::int64_t at = line.toLongLong(&ok);
        if (ok)
            times.push_back(at);
    }
    return times;
}

void JalvRig::endChild(QProcess &process, const char *name, int termMs)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(termMs)) {
        // Debian's jalv and jackd may never finish their exit with this many ports.
        m_endings += QByteArray(name) + " needed SIGKILL; ";
        process.kill();
        process.waitForFinished(10000);
    }
}

void JalvRig::endPeer()
{
    // kill() treats 0 and negative ids as process groups or as every reachable process, so such a
    // value must never get further.
    const pid_t pid = peerPid();
    if (pid <= 0)
        return;
    // Not our child: once jalv is gone the link closes and the peer leaves by itself.
    const auto gone = [pid] { return ::kill(pid, 0) != 0; };
    ::kill(pid, SIGCONT);
    // The SIGCONT before this wait lets a suspended peer run again; while stopped it could neither
    // leave nor act on SIGTERM. Signal 0 in gone only probes whether the process can still be
    // signalled.
    if (qovtest::waitUntil(gone, 10000))
        return;
    ::kill(pid, SIGTERM);
    if (qovtest::waitUntil(gone, 5000))
        return;
    m_endings += "the peer needed SIGKILL; ";
    ::kill(pid, SIGKILL);
    qovtest::waitUntil(gone, 10000);
}

void JalvRig::stop()
{
    // Makes a second call harmless, as when a test stops the rig itself and the destructor
    // follows.
    if (m_stopped)
        return;
    m_stopped = true;
    // The recorder first: on SIGTERM it writes out what it still holds.
    endChild(m_capture, "jackcapture", 10000);
    m_captureLog += m_capture.readAll();
    // Picks up the records written during the recorder's exit, so m_cycles is complete once stop()
    // returns.
    poll();
    endChild(m_jalv, "jalv", 3000);
    m_jalvLog += m_jalv.readAll();
    endPeer();
    // The server goes last, so its clients do not lose it while they are still shutting down.
    endChild(m_jackd, "jackd", 5000);
    m_jackdLog += m_jackd.readAll();
}

std::string JalvRig::diagnostics()
{
    // readAll() empties the process buffers, so the output is appended to the logs; a later
    // waitForCaptureLine() still finds lines that were drained here. Only the tail of each log is
    // printed.
    m_jackdLog += m_jackd.readAll();
    m_captureLog += m_capture.readAll();
    m_jalvLog += m_jalv.readAll();
    return ("jackd (" + describe(m_jackd) + "): " + QString::fromLocal8Bit(m_jackdLog.right(4000))
        + "\njackcapture (" + describe(m_capture)
        + "): " + QString::fromLocal8Bit(m_captureLog.right(2000)) + "\njalv (" + describe(m_jalv)
        + "): " + QString::fromLocal8Bit(m_jalvLog.right(4000)) + "\npeer events: "
        + QString::fromUtf8(qovtest::readFile(m_work + QStringLiteral("/peer/events")))
        + "\nendings: " + QString::fromLatin1(m_endings))
        .toStdString();
}

// Sorts each cycle into matching, permitted silence, unknown or wrong. A run is a stretch of
// rolling cycles whose transport frames follow on without a gap; graceFrames is how long a run may
// stay silent at its start, and mute may permit silence elsewhere.
JalvRig::Verdict JalvRig::check(const std::vector<Cycle> &cycles, std::int64_t graceFrames,
    const std::function<bool(const Cycle &)> &mute, bool overrunsUnknown)
{
    // The ramp's steps are 2^-17; a tenth of one tells a sample from its neighbours.
    constexpr float kExact = float(kRampStep / 10.0);
    Verdict verdict;
    std::ostringstream faults;
    const auto fault = [&](const Cycle &cycle, const std::string &what) {
        // Counts every wrong cycle but describes only the first five.
        if (verdict.wrongCycles++ < 5)
            faults << "cycle " << cycle.cycle << " at frame " << cycle.transportFrame << " ("
                   << (cycle.rolling ? "rolling" : "stopped") << ", " << cycle.frames
                   << " frames): " << what << "\n";
    };
    bool running = false;
    std::int64_t runStart = 0;
    std::int64_t expectedFrame = 0;
    bool runHeard = false;
    for (std::size_t i = 0; i < cycles.size(); ++i) {
        const Cycle &cycle = cycles[i];
        // A change in the overrun count makes the cycles on both sides of it unknown: with counts
        // 0, 0, 1, 1 the second and third are skipped. Clearing running makes the next rolling
        // cycle open a new run, with a new grace period.
        if (overrunsUnknown
            && ((i > 0 && cycles[i - 1].xruns != cycle.xruns)
                || (i + 1 < cycles.size() && cycles[i + 1].xruns != cycle.xruns))) {
            ++verdict.unknownCycles;
            running = false;
            continue;
        }
        // After a 256-frame cycle at 1024 the next must be at 1280; any other position is a jump
        // and starts a new run.
        if (cycle.rolling && (!running || cycle.transportFrame != expectedFrame)) {
            ++verdict.runs;
            runStart = cycle.transportFrame;
            runHeard = false;
        }
        running = cycle.rolling;
        expectedFrame = cycle.transportFrame + cycle.frames;

        bool sounds = false;
        bool silent = true;
        int mismatches = 0;
        std::ostringstream first;
        for (int j = 0; j < cycle.frames; ++j) {
            const float expected = cycle.rolling ? rampAt(cycle.transportFrame + j) : 0.0f;
            // True once the ramp is due in this cycle. Rolling outside the ramp expects silence,
            // just as a stopped transport does.
            sounds = sounds || expected != 0.0f;
            for (const std::vector<float> *side : {&cycle.left, &cycle.right}) {
                const float got = (*side)[std::size_t(j)];
                silent = silent && got == 0.0f;
                // Counts per channel, so a 256-frame cycle can reach 512, while the text shows
                // just the first two.
                if (std::fabs(got - expected) > kExact && mismatches++ < 2)
                    first << " sample " << j << " " << got << " for " << expected << ";";
            }
        }
        if (sounds)
            ++verdict.rampCycles;
        // Silence cannot pass for the ramp here, since even its first value, one full step, is ten
        // times the tolerance.
        if (mismatches == 0) {
            if (sounds) {
                ++verdict.audioCycles;
                runHeard = true;
            }
            continue;
        }
        if (silent && cycle.rolling) {
            // With a run starting at 48000 and a grace of 4800, silence is accepted at 52799 but
            // not at 52800. The grace counts from the start of the run, not from the start of the
            // ramp, and ends as soon as the run has been heard.
            const bool starting = !runHeard && cycle.transportFrame - runStart < graceFrames;
            if (starting || (mute && mute(cycle))) {
                ++verdict.silentCycles;
                continue;
            }
            fault(cycle,
                "silent " + std::to_string(cycle.transportFrame - runStart) + " frames into its run"
                    + (runHeard ? ", after audio" : ""));
            continue;
        }
        // Wrong audio still counts as heard, so silence later in this run is no longer excused as
        // a slow start.
        if (!silent)
            runHeard = true;
        fault(cycle, std::to_string(mismatches) + " wrong samples:" + first.str());
    }
    verdict.faults = faults.str();
    return verdict;
}
