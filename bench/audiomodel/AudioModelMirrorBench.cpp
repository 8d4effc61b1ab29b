// Mirroring a project into the real engine: 16 tracks (8 sing tracks with a pattern each, 8
// audio tracks with a 1-minute stereo 48 kHz WAV each) from projectLoaded to the last
// audioPatternLoadComplete, against the same engine calls made directly through
// qov::ContextBridge on 16 threads, in the same run. Plug-in render mode, no sound card.
//
// Prints the ratio of the medians (target <= 1.2) and the longest pause of the GUI event
// loop during the model's run over the decode time of one file (target <= 0.5).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include "Base/Core/QString/QStringHelper.h"
#include "Component/AudioModel/RIRAudioGraphModel.h"
#include "Component/Project/AudioPatternInfo.h"
#include "Component/Project/AudioTrackInfo.h"
#include "Component/Project/Pattern/AudioPattern.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/SingTrackInfo.h"
#include "Component/Project/TempoInfo.h"
#include "Component/Project/Track/AudioTrack.h"
#include "Component/Project/Track/SingTrack.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGlobalState.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "Feature/Create/CreateManager.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"
#include "QOVAudioSDK/AudioTool.h"
#include "QOVAudioSDK/ContextBridge.h"
#include "support/EngineRender.h"
#include "support/TempHome.h"
#include "support/WavWriter.h"
#include "../support/BenchStats.h"

namespace {

constexpr int kTracksEach = 8;
constexpr double kFileSeconds = 60.0;
constexpr int kTicksPerSecond = 960; // at 120 bpm

QStringList g_files;
std::vector<double> g_modelMs;
std::vector<double> g_directMs;
std::vector<double> g_pauseMs;
std::vector<double> g_announceMs; // the projectLoaded handlers alone
std::atomic<bool> g_failed {false}; // set by the direct threads too

using BenchStats::median;

struct ProjectContent
{
    std::vector<std::shared_ptr<BaseTrack>> tracks;
};

ProjectContent buildProject()
{
    ProjectContent content;
    for (int i = 0; i < kTracksEach; ++i) {
        auto track = std::make_shared<SingTrack>(
            std::make_shared<SingTrackInfo>(QStringLiteral("#B17EF3"), SingerMixInfo()));
        track->appendPattern(std::make_shared<SingPattern>(
            std::make_shared<SingPatternInfo>(i * kTicksPerSecond, 4 * kTicksPerSecond)));
        content.tracks.push_back(track);
    }
    for (int i = 0; i < kTracksEach; ++i) {
        auto track = std::make_shared<AudioTrack>(std::make_shared<AudioTrackInfo>());
        track->appendPattern(std::make_shared<AudioPattern>(std::make_shared<AudioPatternInfo>(
            g_files[i], 0, int(kFileSeconds * kTicksPerSecond), 0.0f)));
        content.tracks.push_back(track);
    }
    for (const auto &track : content.tracks)
        Project::instance()->addTrack(track);
    return content;
}

void removeProject(const ProjectContent &content)
{
    for (const auto &track : content.tracks)
        Project::instance()->deleteTrack(track);
}

// The model's way: the project IO signal, the arrangement state's announcements, the model's
// loads on its pool. The event loop keeps running; a 1 ms timer measures its pauses.
void BM_ModelMirror(benchmark::State &state)
{
    RIRAudioGraphModel *model = RIRAudioGraphModel::instance();
    for (auto _ : state) {
        state.PauseTiming();
        const ProjectContent content = buildProject();
        int complete = 0;
        int succeeded = 0;
        QEventLoop loop;
        const auto connection
            = QObject::connect(model, &RIRAudioGraphModel::audioPatternLoadComplete, &loop,
                [&](std::shared_ptr<AudioPattern>, bool success) {
                    succeeded += success ? 1 : 0;
                    if (++complete == kTracksEach)
                        loop.quit();
                });
        QElapsedTimer clock;
        qint64 lastTickNs = 0;
        qint64 longestPauseNs = 0;
        QTimer ticker;
        ticker.setTimerType(Qt::PreciseTimer);
        ticker.setInterval(1);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            longestPauseNs = std::max(longestPauseNs, now - lastTickNs);
            lastTickNs = now;
        });
        QTimer::singleShot(120000, &loop, &QEventLoop::quit);
        ticker.start();
        state.ResumeTiming();

        clock.start();
        emit RIRProjectIO::instance()->projectLoaded();
        g_announceMs.push_back(double(clock.nsecsElapsed()) / 1e6);
        if (complete < kTracksEach)
            loop.exec();
        const qint64 elapsedNs = clock.nsecsElapsed();

        state.PauseTiming();
        ticker.stop();
        longestPauseNs = std::max(longestPauseNs, elapsedNs - lastTickNs);
        QObject::disconnect(connection);
        if (succeeded != kTracksEach) {
            std::fprintf(stderr, "model: %d of %d audio patterns loaded\n", succeeded, kTracksEach);
            g_failed = true;
        }
        state.SetIterationTime(double(elapsedNs) / 1e9);
        g_modelMs.push_back(double(elapsedNs) / 1e6);
        g_pauseMs.push_back(double(longestPauseNs) / 1e6);
        emit RIRProjectIO::instance()->projectUnloaded();
        removeProject(content);
        state.ResumeTiming();
    }
}

// The same engine calls, one thread per track.
void mirrorDirectly(int index)
{
    using qov::ContextBridge;
    const std::int64_t track = ContextBridge::addTrack();
    ContextBridge::setTrackVolume(track, 1.0f);
    ContextBridge::setPanorama(track, 0.0f);
    ContextBridge::setTrackMute(track, false);
    const std::int64_t pattern = ContextBridge::addPattern(track);
    if (index < kTracksEach) {
        const double start = index;
        ContextBridge::setPatternRange(track, pattern, start, start + 4.0, start, start + 4.0);
        ContextBridge::setPatternMute(track, pattern, false);
        return;
    }
    ContextBridge::setPatternRange(track, pattern, 0.0, kFileSeconds, 0.0, kFileSeconds);
    ContextBridge::setPatternMute(track, pattern, false);
    const std::int64_t segment = ContextBridge::addSegment(track, pattern);
    if (!ContextBridge::setSegment(track, pattern, segment,
            QStringHelper::toAudioBackendStr(g_files[index - kTracksEach]))) {
        std::fprintf(stderr, "direct: setSegment failed\n");
        g_failed = true;
    }
    // The model reads the decoded length back and fits the segment to it.
    const qov::AudioInfo info = ContextBridge::getSegmentAudioInfo(track, pattern, segment);
    const double seconds = info.frameCount > 0 && info.sampleRate > 0.0
        ? double(info.frameCount) / info.sampleRate
        : 0.0;
    ContextBridge::setSegmentRange(track, pattern, segment, 0.0, seconds);
    ContextBridge::setSegmentVolume(track, pattern, segment, 1.0f);
}

void BM_DirectCalls(benchmark::State &state)
{
    for (auto _ : state) {
        // The context is made inside the clock, as the model makes its own on projectLoaded.
        QElapsedTimer clock;
        clock.start();
        qov::ContextBridge::createAudioContext();
        std::vector<std::thread> threads;
        for (int i = 0; i < 2 * kTracksEach; ++i)
            threads.emplace_back(mirrorDirectly, i);
        for (auto &thread : threads)
            thread.join();
        const qint64 elapsedNs = clock.nsecsElapsed();

        state.PauseTiming();
        state.SetIterationTime(double(elapsedNs) / 1e9);
        g_directMs.push_back(double(elapsedNs) / 1e6);
        qov::ContextBridge::releaseAudioContext();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_DirectCalls)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_ModelMirror)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// On a thread of its own, as the model's pool decodes: the main thread's heap is warm from
// the runs above, and whether a decode reuses freed memory or faults in fresh pages changes
// its time threefold.
double decodeOneFileMs()
{
    std::vector<double> times;
    for (int i = 0; i < 3; ++i) {
        double ms = 0.0;
        std::thread decoder([&ms] {
            QElapsedTimer clock;
            clock.start();
            qov::AudioTool tool;
            if (tool.setInputAudioFile(QStringHelper::toAudioBackendStr(g_files.first())))
                ms = double(clock.nsecsElapsed()) / 1e6;
        });
        decoder.join();
        if (ms <= 0.0)
            return 0.0;
        times.push_back(ms);
    }
    return median(times);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QOV_AUDIO_DEVICE_TYPE", "Virtual");
    TempHome home; // never the real home folder
    QApplication app(argc, argv);

    const QDir dir(home.tempDir());
    for (int i = 0; i < kTracksEach; ++i) {
        const QString path = dir.filePath(QStringLiteral("clip%1.wav").arg(i));
        // Different content per file, so that nothing can be shared between them.
        if (!writeSineWav(path, SineSpec {220.0 + 55.0 * i, 0.5, kFileSeconds, 48000, 2})) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        g_files.append(path);
    }

    Project::instance()->setTempoInfo({std::make_shared<TempoInfo>(0, 120.0, false)});
    Q_EMIT TimelineGlobalState::instance()->tempoChanged();
    // The arrangement state wired to the model as the studio window wires it.
    TrackViewState trackState;
    Q_EMIT CreateManager::instance()->mainStudioWidgetConstructed();
    EngineRender render(false); // plug-in mode; the contexts are made by each side

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const double decodeMs = decodeOneFileMs();
    if (!g_modelMs.empty() && !g_directMs.empty()) {
        const double ratio = median(g_modelMs) / median(g_directMs);
        std::printf("model %.1f ms, direct %.1f ms (medians): ratio %.2f (target <= 1.2) %s\n",
            median(g_modelMs), median(g_directMs), ratio, ratio <= 1.2 ? "met" : "MISSED");
    }
    if (!g_pauseMs.empty() && decodeMs > 0.0) {
        const double longest = *std::max_element(g_pauseMs.begin(), g_pauseMs.end());
        const double ratio = longest / decodeMs;
        std::printf("longest GUI pause %.1f ms, one file's decode %.1f ms: ratio %.2f (target <= "
                    "0.5) %s\n",
            longest, decodeMs, ratio, ratio <= 0.5 ? "met" : "MISSED");
        std::printf(
            "of which the projectLoaded handlers alone: median %.1f ms\n", median(g_announceMs));
    }
    return g_failed ? 1 : 0;
}
