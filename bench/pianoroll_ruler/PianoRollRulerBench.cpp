// Repainting the 1600-px ruler above a piano roll once per step of the rendering-hint
// animation, as the studio does while a pattern waits for synthesis: the plain timeline ruler
// (baseline) against the piano roll's ruler with its piece bars and error icons, over a
// pattern cut into 2,000 pieces (every 20th failed) and over one of 20 pieces (one failed).
// The zoom shows about 20 pieces either way, so the large pattern costs only its searches.
//
// A frame is some 0.15 ms, shorter than one scheduler slice: timed by the wall clock, or the
// two patterns one after the other, a loaded machine's preemptions and drifts outweigh the
// cost asked about. So both patterns sit in one project, at the same place on tracks of their own,
// and the editor shows them in turn, the order swapped every round; frames are timed in the
// GUI thread's CPU time, a baseline frame and an overlay frame at a time (which goes first
// alternating), and each pair gives a ratio. Prints CPU ms per frame (medians) and the two
// ratios with their targets: overlay / baseline at most 1.5 (the median of the 2,000-piece
// pattern's pair ratios), 2,000 pieces / 20 pieces at most 1.2 (per round, the median pair
// ratio of the one pattern over the other's; the median of the rounds). Exits 0 either way.
// QOV_BENCH_ROUNDS and QOV_BENCH_FRAMES (frame pairs per pattern and round) change the work.
#include <QApplication>
#include <QImage>
#include <QJsonObject>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "../support/BenchApplication.h"
#include "../support/BenchSingProject.h"
#include "Component/Project/Singer/SingerCompositionInfo.h"
#include "Component/Project/Singer/SingerMix.h"
#include "Component/Project/Singer/SingerSeed.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSGroup.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSManager.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSPiece.h"
#include "Feature/Create/Assemble/Common/Timeline/Ruler/TimelineRulerWidget.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGlobalState.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Ruler/SingPatternEditTimelineRulerWidget.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Scene/SingPatternEditGraphicsScene.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/View/SingPatternEditView.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "../support/BenchStats.h"

namespace {

constexpr int kViewWidth = 1600;
constexpr int kViewHeight = 600;
constexpr int kPatternPos = 1920;
// A 0.5-s note every 2 s at 120 bpm: the rests part the notes into pieces of their own.
constexpr int kNoteTicks = 480;
constexpr int kNoteStride = 1920;
constexpr int kFailedEvery = 20;
constexpr int kPiecesInSight = 20;
constexpr int kSmallNotes = 20;
constexpr int kLargeNotes = 2000;
// A round of one pattern spans some 100 ms, many scheduler slices, so one frequency step or
// a neighbour's burst moves few of its pairs.
constexpr int kPairsPerRound = 400;
constexpr int kWarmUpFrames = 30;
constexpr int kRounds = 7;
constexpr double kHintSteps = 30;

using BenchStats::median;

double threadCpuMs()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

struct Subject
{
    std::shared_ptr<SingTrack> track;
    std::shared_ptr<SingPattern> pattern;
    int pieces = 0;
    int failed = 0;
    size_t icons = 0;
    // Over all rounds: CPU ms of each baseline and overlay frame, and each pair's ratio.
    std::vector<double> baseMs;
    std::vector<double> overlayMs;
    std::vector<double> pairRatios;
};

// A singer of one registered voice seed: a pattern it sings waits for synthesis, its bars
// pulse (an unvoiced track's group is disabled, its bars steady, and nothing animates).
SingerMix voicedSinger()
{
    constexpr qint64 kSeed = 101;
    SingerSeed::regist({{"id", kSeed}, {"name", QStringLiteral("bench seed")}, {"is_mix", true},
        {"is_show", true}});
    SingerMixInfo info = EmptySinger::defaultInfo();
    info.composition.append(SingerCompositionInfo(kSeed, 1.0, 1.0, false));
    return SingerMix(info);
}

void fill(const std::shared_ptr<SingPattern> &pattern, int noteCount)
{
    for (int i = 0; i < noteCount; ++i)
        pattern->addNote(BenchSingProject::makeNote(i * kNoteStride, kNoteTicks, 60));
}

class Bench
{
public:
    Bench(QApplication &app, SingPatternEditState &state, SingPatternEditView &view)
        : m_app(app)
        , m_state(state)
        , m_view(view)
        , m_ruler(qobject_cast<SingPatternEditTimelineRulerWidget *>(view.tlWidget()))
        , m_base(&state, &view)
        , m_image(m_ruler->size(), QImage::Format_ARGB32_Premultiplied)
    {
        // Shown like the piano roll's own ruler, so both paint their lanes.
        m_base.setGeometry(m_ruler->geometry());
        m_base.show();
        m_base.lower();
    }

    // The editor on the subject's pattern, about kPiecesInSight pieces across the ruler, the
    // first one at its left edge; caches warmed as the animation's earlier steps would.
    void show(Subject &subject)
    {
        m_state.setCurrPattern(subject.track, subject.pattern);
        m_app.processEvents();
        SingPatternEditGraphicsScene *scene = m_view.scene();
        const double sightTicks = double(kPiecesInSight) * kNoteStride;
        const double pixelsPerTick = scene->getPaintXForTick(1) - scene->getPaintXForTick(0);
        const double ruleWidth = m_ruler->width();
        if (pixelsPerTick > 0)
            m_view.setScaleX(
                m_view.scaleCalcX()->scaleFactor() * ruleWidth / (sightTicks * pixelsPerTick));
        m_view.alignTickToX(0, 0);
        m_app.processEvents();
        m_base.setGeometry(m_ruler->geometry());
        subject.icons = size_t(m_ruler->errorPieceViewInfos().size());
        for (int i = 0; i < kWarmUpFrames; ++i) {
            frame(m_base);
            frame(*m_ruler);
        }
    }

    // One round of the shown subject: pairs of a baseline and an overlay frame.
    double round(Subject &subject, int pairs)
    {
        std::vector<double> ratios;
        ratios.reserve(size_t(pairs));
        for (int i = 0; i < pairs; ++i) {
            // Which goes first swaps, so neither side always finds the other's cache state.
            double base = 0;
            double overlay = 0;
            if (i % 2 == 0) {
                base = frame(m_base);
                overlay = frame(*m_ruler);
            } else {
                overlay = frame(*m_ruler);
                base = frame(m_base);
            }
            subject.baseMs.push_back(base);
            subject.overlayMs.push_back(overlay);
            if (base > 0)
                ratios.push_back(overlay / base);
        }
        subject.pairRatios.insert(subject.pairRatios.end(), ratios.cbegin(), ratios.cend());
        return median(ratios);
    }

    QWidget &ruler() const { return *m_ruler; }

private:
    // CPU ms of one frame, the hint stepping before it.
    double frame(QWidget &widget)
    {
        const double start = threadCpuMs();
        TimelineGlobalState::instance()->setRenderingHintAnimatedEntity(
            (m_step++ % int(kHintSteps)) / kHintSteps);
        widget.render(&m_image);
        return threadCpuMs() - start;
    }

    QApplication &m_app;
    SingPatternEditState &m_state;
    SingPatternEditView &m_view;
    SingPatternEditTimelineRulerWidget *m_ruler;
    TimelineRulerWidget m_base;
    QImage m_image;
    int m_step = 0;
};

} // namespace

int main(int argc, char *argv[])
{
    BenchApplication bench(argc, argv);
    if (!bench.isValid())
        return 1;
    QApplication &app = bench.app();
    const int rounds = BenchSingProject::positiveEnv("QOV_BENCH_ROUNDS", kRounds);
    const int pairs = BenchSingProject::positiveEnv("QOV_BENCH_FRAMES", kPairsPerRound);

    // The studio always has an arrangement state; the editor asks it about selections.
    TrackViewState trackState;

    const BenchSingProject::Sing sing
        = BenchSingProject::makePattern(app, kPatternPos, kLargeNotes * kNoteStride);
    Subject large;
    large.track = sing.track;
    large.pattern = sing.pattern;
    Subject small;
    small.track = std::make_shared<SingTrack>(std::make_shared<SingTrackInfo>(
        QStringLiteral("#3fa9f5"), EmptySinger::defaultInfo(), LanguageNS::Language::CHN));
    large.track->setSinger(voicedSinger());
    small.track->setSinger(voicedSinger());
    Project::instance()->addTrack(small.track);
    const int smallDuration = kSmallNotes * kNoteStride;
    small.pattern = std::make_shared<SingPattern>(std::make_shared<SingPatternInfo>(
        QStringLiteral("bench"), kPatternPos, smallDuration, 0, smallDuration, true,
        QList<std::shared_ptr<SingNoteInfo>> {}, ParametersInfo()));
    small.track->appendPattern(small.pattern);
    fill(small.pattern, kSmallNotes);
    fill(large.pattern, kLargeNotes);
    app.processEvents();

    std::vector<double> sizeRatios;
    {
        SingPatternEditState state;
        SingPatternEditView view(&state);
        view.resize(kViewWidth, kViewHeight);
        view.show();
        app.processEvents();
        // The ruler spans the viewport: widen the view by the key column.
        view.resize(2 * kViewWidth - view.tlWidget()->width(), kViewHeight);
        // Built after the studio counted as built: its ruler follows pattern switches only
        // once told, as the studio's own ruler is at once.
        emit CreateManager::instance()->mainStudioWidgetConstructed();
        app.processEvents();

        for (Subject *subject : {&small, &large}) {
            SVSGroup *group = SVSManager::instance()->addGroup(subject->track, subject->pattern);
            group->resetNotes();
            for (int i = kFailedEvery / 2; i < group->pieces().size(); i += kFailedEvery)
                group->pieces().at(i)->setError(QStringLiteral("合成失败：余额不足"));
            for (const SVSPiece *piece : group->pieces())
                subject->failed += piece->hasError() ? 1 : 0;
            subject->pieces = int(group->pieces().size());
            if (!group->enabled())
                std::fprintf(stderr, "warning: the %d-piece pattern's synthesis is disabled\n",
                    subject->pieces);
        }
        app.processEvents();

        Bench frames(app, state, view);
        for (int r = 0; r < rounds; ++r) {
            Subject *first = r % 2 == 0 ? &small : &large;
            Subject *second = first == &small ? &large : &small;
            frames.show(*first);
            const double firstRatio = frames.round(*first, pairs);
            frames.show(*second);
            const double secondRatio = frames.round(*second, pairs);
            const double smallRatio = first == &small ? firstRatio : secondRatio;
            const double largeRatio = first == &large ? firstRatio : secondRatio;
            const double sizeRatio = smallRatio > 0 ? largeRatio / smallRatio : 0;
            sizeRatios.push_back(sizeRatio);
            std::printf("round %d: overlay / baseline %.3f (20), %.3f (2,000); 2,000 / 20 %.3f\n",
                r + 1, smallRatio, largeRatio, sizeRatio);
        }
        for (const Subject *subject : {&small, &large})
            std::printf("%5d pieces (%3d failed), %4d px ruler, %zu icons cached\n",
                subject->pieces, subject->failed, frames.ruler().width(), subject->icons);

        SVSManager::instance()->removeGroup(large.pattern);
        SVSManager::instance()->removeGroup(small.pattern);
    }

    const double overlayRatio = median(large.pairRatios);
    const double sizeRatio = median(sizeRatios);
    const double smallOverlayMs = median(small.overlayMs);
    const double largeOverlayMs = median(large.overlayMs);
    const double rawSizeRatio = smallOverlayMs > 0 ? largeOverlayMs / smallOverlayMs : 0;
    std::printf("base ruler (baseline)   %.3f ms/frame (20 pieces: %.3f)  [thread CPU]\n",
        median(large.baseMs), median(small.baseMs));
    std::printf("with overlay, 20        %.3f ms/frame\n", smallOverlayMs);
    std::printf("with overlay, 2,000     %.3f ms/frame\n", largeOverlayMs);
    std::printf("overlay / baseline      %.2f   (target <= 1.5: %s)\n", overlayRatio,
        overlayRatio <= 1.5 ? "PASS" : "FAIL");
    std::printf("2,000 / 20 pieces       %.2f   (target <= 1.2: %s; each over its baseline, "
                "raw %.2f)\n",
        sizeRatio, sizeRatio <= 1.2 ? "PASS" : "FAIL", rawSizeRatio);
    return 0;
}
