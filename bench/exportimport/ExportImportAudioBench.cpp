// exportimport_audio: the audio export command's road, from the options dialog's "导出" to
// the end of the export, on the real engine in plug-in render mode (no sound card). The
// project: 16 audio tracks of 4 minutes, a 48 kHz stereo tone each, written before timing.
// Each round first lets the engine export the same files straight from a context of its own,
// as engine_export does (the figure the command is held to). Then the studio's road: the
// project loads (the audio model decodes every file into the engine, as when the user opens
// it) and the command exports the whole song as a 48 kHz 16-bit stereo master; the project
// loads again and the command exports 16 stems; last `sox -m` mixes the 16 files. The user
// exports a project that is already open, so a job's figure is its export; the loads are
// printed beside it (opening a project is measured by the project benchmarks). The engine's
// and the command's master exports each run kExports times in a row on their loaded project,
// and the median counts: the two sides lie seconds apart with a load between them, and one
// export of memory-bound mixing swung by a quarter with what ran on the other cores meanwhile.
//
// The goals are stated for one core: run it pinned, as run-all does. Times are CPU seconds of
// the whole process (every thread, user and system; sox's own for sox), the job's own time on
// the pinned core, which a load sharing that core cannot inflate; wall times are printed too.
// Prints the medians over QOV_BENCH_ROUNDS rounds (3) of each round's ratios: the command's
// master rtf over the engine's (target >= 0.9), sox's time over the master's (target >= 5)
// and the stems' over the master's (target <= 16).
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Base/SingletonDefine/SingletonHelper.h"
#include "Base/UIKit/FileDialog/FileDialogs.h"
#include "Base/UIKit/ProgressDialog/CommonProgressDialog.h"
#include "Component/AudioModel/RIRAudioGraphModel.h"
#include "Component/Project/AudioPatternInfo.h"
#include "Component/Project/AudioTrackInfo.h"
#include "Component/Project/Pattern/AudioPattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/TempoInfo.h"
#include "Component/Project/Track/AudioTrack.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGlobalState.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"
#include "Feature/Export/Audio/ConfigDialog/ExportAudioConfigDialog.h"
#include "Feature/Export/Audio/ExportAudioConfig.h"
#include "Feature/Export/Audio/ExportAudioManager.h"
#include "support/EngineRender.h"
#include "support/QtWaiters.h"
#include "support/ToastPage.h"
#include "support/WavWriter.h"
#include "../support/BenchStart.h"
#include "../support/BenchStats.h"
#include "../support/BenchToneExport.h"

namespace {

using namespace BenchToneExport;
using BenchStats::median;

constexpr int kRounds = 3;
constexpr int kExports = 3;
constexpr int kExportTimeoutMs = 300000;

std::vector<std::string> toStd(const QStringList &paths)
{
    std::vector<std::string> out;
    for (const QString &path : paths)
        out.push_back(path.toStdString());
    return out;
}

// Seconds of 48 kHz 16-bit stereo WAV in the file, 0 when it is anything else.
double wavSeconds(const QString &path)
{
    const qovtest::ProbedAudio probed = qovtest::probeAudio(path.toStdString());
    if (!probed.found || probed.codecName != "pcm_s16le" || probed.channelCount != 2
        || probed.sampleRate != int(kRate) || probed.durationTs <= 0)
        return 0.0;
    return double(probed.durationTs) / kRate;
}

QStringList writeToneFiles(const QDir &folder)
{
    QStringList files;
    const auto frames = static_cast<std::int64_t>(kSeconds * kRate);
    for (int t = 0; t < kTracks; ++t) {
        std::vector<std::vector<float>> channels(2, std::vector<float>(size_t(frames)));
        for (std::int64_t i = 0; i < frames; ++i) {
            channels[0][size_t(i)] = toneSample(toneFrequency(t), i, 0);
            channels[1][size_t(i)] = toneSample(toneFrequency(t), i, 1);
        }
        const QString path = folder.filePath(QStringLiteral("tone%1.wav").arg(t));
        if (!writeWav(path, channels, int(kRate), WavFormat::Pcm16)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return {};
        }
        files.append(path);
    }
    return files;
}

// The cost of median CPU time among runs, failed when any failed.
template <typename Run>
Cost medianOf(int runs, Run run)
{
    std::vector<Cost> costs;
    for (int i = 0; i < runs; ++i) {
        costs.push_back(run());
        if (!costs.back().valid())
            return Cost::failed();
    }
    std::sort(
        costs.begin(), costs.end(), [](const Cost &a, const Cost &b) { return a.cpu < b.cpu; });
    return costs[costs.size() / 2];
}

// The engine's own job on the files, as engine_export does it: what its load (the decode)
// and its export cost; failed when either failed. Needs the engine without any other context.
bool engineExport(const QStringList &files, const QDir &folder, Cost &load, Cost &exported)
{
    DirectExport direct;
    load = direct.load(toStd(files));
    if (!load.valid()) {
        std::fprintf(stderr, "the engine refused the tone files\n");
        return false;
    }
    const std::string out = folder.filePath(QStringLiteral("engine.wav")).toStdString();
    exported = medianOf(kExports, [&] { return direct.exportOnce(out); });
    if (!exported.valid()) {
        std::fprintf(stderr, "the engine's own export failed\n");
        return false;
    }
    return true;
}

// The project as the studio holds it, one audio track per file, mirrored into the engine by
// the audio model on each load; and the command, its save dialog answered by the bench.
class CommandRoad
{
public:
    explicit CommandRoad(const QStringList &files)
        : m_manager(ExportAudioManager::instance())
        , m_files(files)
    {
        FileDialogs::setAnswerer([this](const FileDialogs::Request &) { return m_answer; });
        Project::instance()->setTempoInfo({std::make_shared<TempoInfo>(0, 120.0, false)});
        Q_EMIT TimelineGlobalState::instance()->tempoChanged();
    }

    ~CommandRoad()
    {
        unload();
        FileDialogs::setAnswerer({});
        deleteTracks();
    }

    // Announces the project loaded and waits until the model has new tracks of the files in
    // the engine, their audio decoded; empty then, with what that cost in cost, else what
    // failed.
    QString load(Cost &cost)
    {
        // A pattern is loaded once: every context gets tracks of its own.
        deleteTracks();
        settleDisk();
        const CostClock clock;
        const int ticks = int(std::lround(Project::instance()->time2Pos(kSeconds)));
        for (int t = 0; t < m_files.size(); ++t) {
            auto track = std::make_shared<AudioTrack>(std::make_shared<AudioTrackInfo>());
            track->setName(QStringLiteral("Tone %1").arg(t + 1));
            auto pattern = std::make_shared<AudioPattern>(
                std::make_shared<AudioPatternInfo>(m_files[t], 0, ticks, 0.0f));
            track->appendPattern(pattern);
            Project::instance()->addTrack(track);
            m_tracks.push_back({track, pattern});
        }
        RIRAudioGraphModel *model = RIRAudioGraphModel::instance();
        Q_EMIT RIRProjectIO::instance()->projectLoaded();
        m_loaded = true;
        if (!model->available())
            return QStringLiteral("the engine has no audio context");
        if (!qovtest::waitUntil([model] { return !model->projectBackendReloading(); }, 30000))
            return QStringLiteral("the audio model is still building the engine's project");
        int loaded = 0;
        int failed = 0;
        QEventLoop loop;
        QObject::connect(model, &RIRAudioGraphModel::audioPatternLoadComplete, &loop,
            [&](std::shared_ptr<AudioPattern>, bool success) {
                ++(success ? loaded : failed);
                if (loaded + failed == int(m_tracks.size()))
                    loop.quit();
            });
        for (const auto &[track, pattern] : m_tracks) {
            if (!model->addTrack(track) || !model->addPattern(track, pattern))
                return QStringLiteral("the model refused a track or its audio pattern");
        }
        QTimer::singleShot(120000, &loop, &QEventLoop::quit);
        if (loaded + failed < int(m_tracks.size()))
            loop.exec();
        if (loaded != int(m_tracks.size()))
            return QStringLiteral("%1 of %2 audio patterns loaded").arg(loaded).arg(m_tracks.size());
        for (const auto &[track, pattern] : m_tracks)
            model->updateTrack(track);
        model->applyAllTrackSoloMuteState();
        cost = clock.elapsed();
        return QString();
    }

    // The model lets the engine's context go.
    void unload()
    {
        if (std::exchange(m_loaded, false))
            Q_EMIT RIRProjectIO::instance()->projectUnloaded();
    }

    // What the command cost from "导出" to the export's end, the file answered to the save
    // dialog at path; failed when the command did not get that far.
    Cost exportOnce(ExportAudioConfig::Context context, const QString &path)
    {
        ExportAudioConfig *config = m_manager->config();
        config->setContext(context);
        config->setRange(ExportAudioConfig::Range::WholeSong);
        config->setFormat(ExportAudioConfig::Format::Wav);
        config->setChannel(ExportAudioConfig::Channel::Stereo);
        config->setSampleRate(ExportAudioConfig::SampleRate::Rate48000);
        config->setBitDepth(ExportAudioConfig::BitDepth::Bits16);
        m_answer = path;
        m_manager->handleExportRequest();
        ExportAudioConfigDialog *options = m_manager->configDialog();
        auto *confirm = options
            ? options->findChild<QAbstractButton *>(QStringLiteral("confirmBtn"))
            : nullptr;
        if (!confirm || !options->isVisible()) {
            std::fprintf(stderr, "the command opened no options dialog\n");
            return Cost::failed();
        }
        QEventLoop loop;
        QTimer::singleShot(kExportTimeoutMs, &loop, &QEventLoop::quit);

        settleDisk();
        const CostClock clock;
        confirm->click();
        CommonProgressDialog *progress = m_manager->progressDialog();
        if (progress) {
            QObject::connect(progress, &QDialog::finished, &loop, &QEventLoop::quit);
            loop.exec();
        }
        const Cost cost = clock.elapsed();

        const bool ended = m_manager->progressDialog() == nullptr;
        const bool reopened = m_manager->configDialog() && m_manager->configDialog()->isVisible();
        m_manager->dismissConfigDialog();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!progress || !ended || reopened) {
            std::fprintf(stderr, "the export %s\n",
                !progress ? "was refused" : !ended ? "did not end in time" : "failed");
            return Cost::failed();
        }
        return cost;
    }

private:
    void deleteTracks()
    {
        for (const auto &[track, pattern] : m_tracks)
            Project::instance()->deleteTrack(track);
        m_tracks.clear();
    }

    struct Track
    {
        std::shared_ptr<AudioTrack> track;
        std::shared_ptr<AudioPattern> pattern;
    };

    ToastPage m_toasts;
    ExportAudioManager *m_manager;
    const QStringList m_files;
    std::vector<Track> m_tracks;
    QString m_answer;
    bool m_loaded = false;
};

// One round's costs; the engine's export is of kSeconds, the command's of the song. A job's
// figure is its export; its load is kept for the report.
struct Round
{
    Cost engineLoad;
    Cost engine;
    Cost masterLoad;
    Cost master;
    Cost stemsLoad;
    Cost stems;
    Cost sox;

    double engineJob() const { return engine.cpu; }
    double masterJob() const { return master.cpu; }
    double stemsJob() const { return stems.cpu; }
};

// Each round in the same conditions: the engine's own job, then the command's master and
// stems each on a project loaded for it, then sox.
bool oneRound(CommandRoad &road, const QStringList &files, const QDir &folder, Round &round,
    double &songSeconds)
{
    road.unload();
    if (!engineExport(files, folder, round.engineLoad, round.engine))
        return false;
    QString failed = road.load(round.masterLoad);
    if (!failed.isEmpty()) {
        std::fprintf(stderr, "set-up failed: %s\n", qPrintable(failed));
        return false;
    }

    const QString master = folder.filePath(QStringLiteral("mix.wav"));
    round.master = medianOf(kExports, [&] {
        QFile::remove(master);
        return road.exportOnce(ExportAudioConfig::Context::Master, master);
    });
    if (!round.master.valid())
        return false;
    songSeconds = wavSeconds(master);
    if (songSeconds < kSeconds) {
        std::fprintf(stderr, "the master is no 16-bit stereo 48 kHz WAV of the song\n");
        return false;
    }

    road.unload();
    failed = road.load(round.stemsLoad);
    if (!failed.isEmpty()) {
        std::fprintf(stderr, "set-up failed: %s\n", qPrintable(failed));
        return false;
    }
    QDir stems(folder.filePath(QStringLiteral("stems")));
    stems.removeRecursively();
    if (!stems.mkpath(QStringLiteral(".")))
        return false;
    round.stems = road.exportOnce(
        ExportAudioConfig::Context::AllTracks, stems.filePath(QStringLiteral("song.wav")));
    if (!round.stems.valid())
        return false;
    const QStringList written = stems.entryList(QDir::Files);
    if (written.size() != kTracks || wavSeconds(stems.filePath(written.first())) != songSeconds) {
        std::fprintf(stderr, "the stems are not %d files of the song\n", kTracks);
        return false;
    }
    // Their pages need not reach the disk.
    stems.removeRecursively();
    // The project's memory is not the yardstick's.
    road.unload();

    round.sox
        = soxMixCost(toStd(files), folder.filePath(QStringLiteral("sox.wav")).toStdString());
    if (!round.sox.valid()) {
        std::fprintf(stderr, "sox failed\n");
        return false;
    }
    return true;
}

// The ratios are taken within each round, so that a drift of the machine weighs on both sides
// of one; the medians are over the rounds.
void print(const std::vector<Round> &rounds, double songSeconds)
{
    std::vector<double> engine, master, stems, sox, rtfRatio, soxRatio, stemsRatio;
    std::vector<double> engineLoad, masterLoad, engineWall, masterWall;
    for (const Round &r : rounds) {
        engine.push_back(r.engineJob());
        master.push_back(r.masterJob());
        stems.push_back(r.stemsJob());
        sox.push_back(r.sox.cpu);
        engineLoad.push_back(r.engineLoad.cpu);
        masterLoad.push_back(r.masterLoad.cpu);
        engineWall.push_back(r.engine.wall);
        masterWall.push_back(r.master.wall);
        rtfRatio.push_back((songSeconds / r.masterJob()) / (kSeconds / r.engineJob()));
        soxRatio.push_back(r.sox.cpu / r.masterJob());
        stemsRatio.push_back(r.stemsJob() / r.masterJob());
    }
    const double rtf = median(rtfRatio);
    const double soxRatioMedian = median(soxRatio);
    const double stemsRatioMedian = median(stemsRatio);
    std::printf("engine_export: %.0f s of audio in %.3f s CPU (load %.3f s), %.3f s wall, rtf "
                "%.0f (medians of %zu rounds)\n",
        kSeconds, median(engine), median(engineLoad), median(engineWall),
        kSeconds / median(engine), rounds.size());
    std::printf("master: %.0f s of audio in %.3f s CPU (load %.3f s), %.3f s wall, rtf %.0f\n",
        songSeconds, median(master), median(masterLoad), median(masterWall),
        songSeconds / median(master));
    std::printf("stems: %d files in %.3f s CPU; sox -m: %.3f s CPU\n", kTracks,
        median(stems), median(sox));
    std::printf("master rtf / engine_export rtf: ratio %.2f (target >= 0.9) %s\n", rtf,
        BenchStats::verdict(rtf >= 0.9));
    std::printf("sox_ratio, sox / master time: ratio %.2f (target >= 5) %s\n", soxRatioMedian,
        BenchStats::verdict(soxRatioMedian >= 5.0));
    std::printf("stems / master time: ratio %.2f (target <= 16) %s\n", stemsRatioMedian,
        BenchStats::verdict(stemsRatioMedian <= 16.0));
}

int run()
{
    const int roundCount = BenchStats::positiveEnv("QOV_BENCH_ROUNDS", kRounds);
    const QDir folder(QDir::tempPath());
    const QStringList files = writeToneFiles(folder);
    if (files.isEmpty())
        return 1;
    EngineRender render(false); // plug-in mode; the contexts are made by each side
    CommandRoad road(files);
    std::vector<Round> rounds(static_cast<size_t>(roundCount));
    double songSeconds = 0.0;
    for (int i = 0; i < roundCount; ++i) {
        Round &r = rounds[static_cast<size_t>(i)];
        if (!oneRound(road, files, folder, r, songSeconds))
            return 1;
        std::printf("round %d, CPU s: engine load %.3f + export %.3f, master load %.3f + export "
                    "%.3f, stems load %.3f + export %.3f, sox %.3f\n",
            i + 1, r.engineLoad.cpu, r.engine.cpu, r.masterLoad.cpu, r.master.cpu,
            r.stemsLoad.cpu, r.stems.cpu, r.sox.cpu);
    }
    print(rounds, songSeconds);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QOV_AUDIO_DEVICE_TYPE"))
        qputenv("QOV_AUDIO_DEVICE_TYPE", "Virtual"); // never a sound card
    BenchStart bench(argc, argv);
    if (!bench.isValid())
        return 1;
    const int code = run();
    // As the program ends: the services go while the application object is still there.
    if (SingletonHelper *helper = singletonHelper())
        helper->destroyAll();
    return code;
}
