// lv2host [options] [<out.wav>]: plays an LV2 plug-in and writes output channels 0 and 1.
//   --uri URI             the plug-in (default: the bridge plug-in)
//   --bundle DIR          its bundle folder (default: the LV2 search path; "built": this build's)
//   --blocks N            blocks to play (default 1000)
//   --block-size N        samples per block (default 512; with --script: the longest block)
//   --rate HZ             sample rate (default 48000)
//   --start FRAME         the host's position at the first block (default 0)
//   --stopped             the host's transport stands still
//   --position MODE       how positions reach the plug-in: every-block (default), on-change
//                         (only when the transport changes) or audio-track (as Ardour on an
//                         audio track: none to an input that takes MIDI)
//   --position-on-change  the same as --position on-change
//   --no-speed            positions without time:speed
//   --no-frame            positions without time:frame
//   --freewheel           render faster than real time: the plug-in's freeWheeling input on
//   --pace                real time: each block starts once the one before would have played
//   --restore-text FILE   hand the plug-in this text as its saved state first (JUCE's form)
//   --save-text FILE      afterwards, save the plug-in's state and write its text there
//   --script FILE         play the script's steps instead of --blocks, one per line:
//                           play N POS | stop N POS   a block of N at POS (-1: where the
//                                                     last block left the host)
//                           idle-until PATH SECONDS   stopped blocks in real time until PATH
//                                                     exists
//                           play-until PATH SECONDS   playing blocks in real time, on from
//                                                     where the host stands, until PATH exists
//                           mark OFFSET BPM           the next block also brings a position
//                                                     at that frame of it with a new tempo
//                           wait-until PATH SECONDS   no blocks until PATH exists
//                           touch PATH                create PATH
//   --raw FILE            with --script: every block's channels, one after another (floats)
//   --log FILE            with --script: a line per block: index position frames playing
//                         latency milliseconds, then the block's CPU milliseconds on this
//                         thread and its voluntary context switches (waits)
// The host runs in a process of its own: a plug-in with protobuf messages of its own must not
// meet another copy of the same messages in the host process.

#include "support/Lv2Host.h"
#include "support/WavWriter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QThread>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>
#include <vector>

#include <time.h>

#ifndef QOV_BRIDGE_LV2_URI
#define QOV_BRIDGE_LV2_URI ""
#define QOV_BRIDGE_LV2_BUNDLE ""
#endif

namespace {

int usage(const char *message)
{
    std::fprintf(stderr,
        "lv2host: %s\nusage: lv2host [--uri URI] [--bundle DIR|built] [--blocks N] "
        "[--block-size N] [--rate HZ] [--start FRAME] [--stopped] "
        "[--position every-block|on-change|audio-track] [--position-on-change] [--no-speed] "
        "[--no-frame] [--freewheel] [--pace] [--restore-text FILE] [--save-text FILE] "
        "[--script FILE [--raw FILE] [--log FILE]] [<out.wav>]\n",
        message);
    return 2;
}

std::string stateKey(const std::string &uri)
{
    return uri + ":StateString";
}

bool readFile(const QString &path, QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bytes = file.readAll();
    return true;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool waitForFile(const QString &path, double seconds, const std::function<void()> &step)
{
    QElapsedTimer clock;
    clock.start();
    while (!QFileInfo::exists(path)) {
        if (clock.elapsed() > qint64(seconds * 1000.0))
            return false;
        if (step)
            step();
        else
            QThread::msleep(5);
    }
    return true;
}

// The CPU time this thread has used.
double threadCpuMs()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Real time for --pace: a block starts once the one before would have played, never
// earlier, without catching up after a pause.
class Pacer
{
public:
    Pacer(bool on, int rate)
        : m_on(on)
        , m_rate(rate)
    {
    }
    void beforeBlock(int frames)
    {
        if (!m_on)
            return;
        const auto now = std::chrono::steady_clock::now();
        if (m_next > now)
            std::this_thread::sleep_until(m_next);
        m_next = std::max(now, m_next)
            + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                std::chrono::duration<double>(double(frames) / m_rate));
    }

private:
    bool m_on;
    double m_rate;
    std::chrono::steady_clock::time_point m_next {};
};

struct Script
{
    Lv2Host &host;
    int maxBlock;
    QFile raw;
    QFile log;
    Lv2Host::Transport transport;
    Pacer pacer;
    // The blocks of idle-until and play-until come in real time, as from a sound card, also
    // when freewheeling: a host waits on something else meanwhile.
    Pacer waiting;
    long long index = 0;

    bool block(int frames, long long position, bool playing)
    {
        if (frames < 1 || frames > maxBlock)
            return false;
        if (position >= 0)
            transport.frame = position;
        transport.playing = playing;
        pacer.beforeBlock(frames);
        rusage before {};
        getrusage(RUSAGE_THREAD, &before);
        const double cpuBefore = threadCpuMs();
        QElapsedTimer clock;
        clock.start();
        if (!host.run(frames, transport))
            return false;
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        const double cpuMs = threadCpuMs() - cpuBefore;
        rusage after {};
        getrusage(RUSAGE_THREAD, &after);
        if (raw.isOpen())
            for (int c = 0; c < host.audioOutputCount(); ++c)
                raw.write(reinterpret_cast<const char *>(host.output(c)),
                    qint64(sizeof(float)) * frames);
        if (log.isOpen())
            log.write(QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8\n")
                          .arg(index)
                          .arg(transport.frame)
                          .arg(frames)
                          .arg(playing ? 1 : 0)
                          .arg(host.latency())
                          .arg(ms, 0, 'f', 3)
                          .arg(cpuMs, 0, 'f', 3)
                          .arg(after.ru_nvcsw - before.ru_nvcsw)
                          .toUtf8());
        ++index;
        if (playing)
            transport.frame += frames;
        return true;
    }

    // False with a message on the first step that cannot run.
    bool run(const QStringList &lines)
    {
        for (int n = 0; n < lines.size(); ++n) {
            const QStringList words = lines[n].split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (words.isEmpty() || words[0].startsWith(QLatin1Char('#')))
                continue;
            const QString &verb = words[0];
            bool ok = words.size() == 3;
            if (ok && (verb == QLatin1String("play") || verb == QLatin1String("stop"))) {
                bool framesOk = false;
                bool positionOk = false;
                const int frames = words[1].toInt(&framesOk);
                const long long position = words[2].toLongLong(&positionOk);
                ok = framesOk && positionOk && position >= -1
                    && block(frames, position, verb == QLatin1String("play"));
            } else if (ok && verb == QLatin1String("idle-until")) {
                ok = waitForFile(words[1], words[2].toDouble(), [this] {
                    waiting.beforeBlock(std::min(256, maxBlock));
                    block(std::min(256, maxBlock), -1, false);
                });
            } else if (ok && verb == QLatin1String("play-until")) {
                ok = waitForFile(words[1], words[2].toDouble(), [this] {
                    waiting.beforeBlock(std::min(512, maxBlock));
                    block(std::min(512, maxBlock), -1, true);
                });
            } else if (ok && verb == QLatin1String("mark")) {
                bool offsetOk = false;
                bool tempoOk = false;
                const int offset = words[1].toInt(&offsetOk);
                const double tempo = words[2].toDouble(&tempoOk);
                ok = offsetOk && tempoOk && offset >= 0 && tempo > 0.0;
                if (ok)
                    host.addPositionInsideNextBlock(offset, tempo);
            } else if (ok && verb == QLatin1String("wait-until")) {
                ok = waitForFile(words[1], words[2].toDouble(), nullptr);
            } else if (words.size() == 2 && verb == QLatin1String("touch")) {
                raw.flush();
                log.flush();
                ok = writeFile(words[1], QByteArray());
            } else {
                ok = false;
            }
            if (!ok) {
                std::fprintf(stderr, "lv2host: script line %d failed: %s\n", n + 1,
                    qPrintable(lines[n]));
                return false;
            }
        }
        return true;
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    std::string uri = QOV_BRIDGE_LV2_URI;
    std::string bundle;
    long long blocks = 1000;
    int blockSize = 512;
    int rate = 48000;
    long long start = 0;
    bool playing = true;
    Lv2Host::PositionMode positionMode = Lv2Host::PositionMode::EveryBlock;
    Lv2Host::PositionFields fields;
    bool freewheel = false;
    bool pace = false;
    QString out;
    QString restoreText;
    QString saveText;
    QString scriptPath;
    QString rawPath;
    QString logPath;
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        const bool hasValue = i + 1 < args.size();
        bool ok = true;
        if (arg == QLatin1String("--stopped")) {
            playing = false;
        } else if (arg == QLatin1String("--position-on-change")) {
            positionMode = Lv2Host::PositionMode::OnChange;
        } else if (arg == QLatin1String("--no-speed")) {
            fields.speed = false;
        } else if (arg == QLatin1String("--no-frame")) {
            fields.frame = false;
        } else if (arg == QLatin1String("--freewheel")) {
            freewheel = true;
        } else if (arg == QLatin1String("--pace")) {
            pace = true;
        } else if (arg.startsWith(QLatin1String("--")) && !hasValue) {
            return usage("an option without its value");
        } else if (arg == QLatin1String("--position")) {
            const QString mode = args[++i];
            ok = mode == QLatin1String("every-block") || mode == QLatin1String("on-change")
                || mode == QLatin1String("audio-track");
            positionMode = mode == QLatin1String("on-change") ? Lv2Host::PositionMode::OnChange
                : mode == QLatin1String("audio-track")        ? Lv2Host::PositionMode::AudioTrack
                                                              : Lv2Host::PositionMode::EveryBlock;
        } else if (arg == QLatin1String("--uri")) {
            uri = args[++i].toStdString();
        } else if (arg == QLatin1String("--bundle")) {
            bundle = args[++i].toStdString();
            if (bundle == "built")
                bundle = QOV_BRIDGE_LV2_BUNDLE;
        } else if (arg == QLatin1String("--blocks")) {
            blocks = args[++i].toLongLong(&ok);
            ok = ok && blocks > 0;
        } else if (arg == QLatin1String("--block-size")) {
            blockSize = args[++i].toInt(&ok);
            ok = ok && blockSize > 0 && blockSize <= 8192;
        } else if (arg == QLatin1String("--rate")) {
            rate = args[++i].toInt(&ok);
            ok = ok && rate >= 8000 && rate <= 384000;
        } else if (arg == QLatin1String("--start")) {
            start = args[++i].toLongLong(&ok);
            ok = ok && start >= 0;
        } else if (arg == QLatin1String("--restore-text")) {
            restoreText = args[++i];
        } else if (arg == QLatin1String("--save-text")) {
            saveText = args[++i];
        } else if (arg == QLatin1String("--script")) {
            scriptPath = args[++i];
        } else if (arg == QLatin1String("--raw")) {
            rawPath = args[++i];
        } else if (arg == QLatin1String("--log")) {
            logPath = args[++i];
        } else if (out.isEmpty() && !arg.startsWith(QLatin1String("--"))) {
            out = arg;
        } else {
            return usage("unknown argument");
        }
        if (!ok)
            return usage("a value out of range");
    }
    if (out.isEmpty() && scriptPath.isEmpty())
        return usage("no output file");
    if (uri.empty())
        return usage("no plug-in URI");
    if (scriptPath.isEmpty() && blocks * blockSize > 60LL * 60 * rate)
        return usage("more than an hour of audio");

    Lv2Host host(rate, blockSize);
    host.setPositionMode(positionMode);
    host.setPositionFields(fields);
    if (!host.load(uri, bundle)) {
        std::fprintf(stderr, "lv2host: %s\n", host.error().c_str());
        return 1;
    }
    if (freewheel && !host.setFreewheeling(true)) {
        std::fprintf(stderr, "lv2host: the plug-in has no freeWheeling input\n");
        return 1;
    }
    if (!restoreText.isEmpty()) {
        QByteArray text;
        if (!readFile(restoreText, text)) {
            std::fprintf(stderr, "lv2host: cannot read %s\n", qPrintable(restoreText));
            return 1;
        }
        const Lv2Host::State state {{stateKey(uri),
            {"http://lv2plug.in/ns/ext/atom#String",
                Lv2Host::juceBase64Encode(text.toStdString()) + '\0'}}};
        if (!host.restoreState(state)) {
            std::fprintf(stderr, "lv2host: %s\n", host.error().c_str());
            return 1;
        }
    }

    if (!scriptPath.isEmpty()) {
        QByteArray text;
        if (!readFile(scriptPath, text))
            return usage("cannot read the script");
        Script script {host, blockSize, QFile(rawPath), QFile(logPath), {start, playing},
            Pacer(pace, rate), Pacer(true, rate)};
        if ((!rawPath.isEmpty() && !script.raw.open(QIODevice::WriteOnly))
            || (!logPath.isEmpty() && !script.log.open(QIODevice::WriteOnly)))
            return usage("cannot write the block files");
        if (!script.run(QString::fromUtf8(text).split(QLatin1Char('\n'))))
            return 1;
    } else {
        const int channels = std::min(2, host.audioOutputCount());
        if (channels < 1) {
            std::fprintf(stderr, "lv2host: the plug-in has no audio output\n");
            return 1;
        }
        std::vector<std::vector<float>> audio(static_cast<std::size_t>(channels));
        Lv2Host::Transport transport {start, playing};
        Pacer pacer(pace, rate);
        for (long long b = 0; b < blocks; ++b) {
            pacer.beforeBlock(blockSize);
            host.run(blockSize, transport);
            for (int c = 0; c < channels; ++c)
                audio[std::size_t(c)].insert(
                    audio[std::size_t(c)].end(), host.output(c), host.output(c) + blockSize);
            if (playing)
                transport.frame += blockSize;
        }
        if (!writeWav(out, audio, rate, WavFormat::Float32)) {
            std::fprintf(stderr, "lv2host: cannot write %s\n", qPrintable(out));
            return 1;
        }
        std::printf("lv2host: %lld blocks of %d samples written to %s\n", blocks, blockSize,
            qPrintable(out));
    }

    if (!saveText.isEmpty()) {
        Lv2Host::State state;
        std::string text;
        const auto found = host.saveState(state) ? state.find(stateKey(uri)) : state.end();
        if (found == state.end() || !Lv2Host::juceBase64Decode(found->second.bytes, text)
            || !writeFile(saveText, QByteArray::fromStdString(text))) {
            std::fprintf(stderr, "lv2host: the plug-in's state could not be saved\n");
            return 1;
        }
    }
    host.unload();
    return 0;
}
