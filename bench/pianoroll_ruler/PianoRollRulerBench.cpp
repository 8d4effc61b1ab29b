// Repainting the 1600-px ruler above a piano roll once per step of the rendering-hint
// animation, as the studio does while a pattern waits for synthesis: the plain timeline ruler
// (baseline) against the piano roll's ruler with its piece bars and error icons, over a
// pattern cut into 2,000 pieces (every 20th failed) and over one of 20 pieces (one failed).
// The zoom shows about 20 pieces either way, so the large pattern costs only its searches.
//
// Prints ms per frame (medians of several rounds) and the two ratios with their targets:
// overlay / baseline at most 1.5, 2,000 pieces / 20 pieces at most 1.2 (each pattern's overlay
// taken against the baseline measured alongside it). Exits 0 either way.
// QOV_BENCH_ROUNDS and QOV_BENCH_FRAMES (per round) change the work.
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "../support/BenchApplication.h"
#include "../support/BenchSingProject.h"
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
constexpr int kFramesPerRound = 60;
constexpr int kRounds = 7;
constexpr double kHintSteps = 30;

using BenchStats::median;

struct Result
{
    int pieces = 0;
    int failed = 0;
    double baseMs = 0;
    double overlayMs = 0;
};

// ms per frame of the ruler, the hint stepping before every frame.
double measure(QWidget &ruler, QImage &image, int rounds, int frames)
{
    TimelineGlobalState *global = TimelineGlobalState::instance();
    std::vector<double> values;
    int step = 0;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < frames; ++i) {
            global->setRenderingHintAnimatedEntity((step++ % int(kHintSteps)) / kHintSteps);
            ruler.render(&image);
        }
        values.push_back(double(timer.nsecsElapsed()) / 1e6 / frames);
    }
    return median(values);
}

Result run(QApplication &app, int noteCount, int rounds, int frames)
{
    const int duration = noteCount * kNoteStride;
    const BenchSingProject::Sing sing = BenchSingProject::makePattern(app, kPatternPos, duration);
    for (int i = 0; i < noteCount; ++i)
        sing.pattern->addNote(BenchSingProject::makeNote(i * kNoteStride, kNoteTicks, 60));

    Result result;
    {
        SingPatternEditState state;
        SingPatternEditView view(&state);
        SingPatternEditGraphicsScene *scene = view.scene();
        view.resize(kViewWidth, kViewHeight);
        view.show();
        app.processEvents();
        // The ruler spans the viewport: widen the view by the key column.
        view.resize(2 * kViewWidth - view.tlWidget()->width(), kViewHeight);
        state.setCurrPattern(sing.track, sing.pattern);
        app.processEvents();

        SVSGroup *group = SVSManager::instance()->addGroup(sing.track, sing.pattern);
        group->resetNotes();
        for (int i = kFailedEvery / 2; i < group->pieces().size(); i += kFailedEvery)
            group->pieces().at(i)->setError(QStringLiteral("合成失败：余额不足"));
        app.processEvents();

        // About kPiecesInSight pieces across the ruler, the first one at its left edge.
        const double sightTicks = double(kPiecesInSight) * kNoteStride;
        const double pixelsPerTick = scene->getPaintXForTick(1) - scene->getPaintXForTick(0);
        const double ruleWidth = view.tlWidget()->width();
        if (pixelsPerTick > 0)
            view.setScaleX(view.scaleCalcX()->scaleFactor() * ruleWidth / (sightTicks * pixelsPerTick));
        view.alignTickToX(0, 0);
        app.processEvents();

        auto *ruler = qobject_cast<SingPatternEditTimelineRulerWidget *>(view.tlWidget());
        // Shown like the piano roll's own ruler, so both paint their lanes.
        TimelineRulerWidget base(&state, &view);
        base.setGeometry(ruler->geometry());
        base.show();
        base.lower();
        for (const SVSPiece *piece : group->pieces())
            result.failed += piece->hasError() ? 1 : 0;
        result.pieces = int(group->pieces().size());

        QImage image(ruler->size(), QImage::Format_ARGB32_Premultiplied);
        measure(base, image, 1, frames); // warm-up
        measure(*ruler, image, 1, frames);
        // Interleaved, so drifts of the machine hit both alike.
        std::vector<double> baseRounds;
        std::vector<double> overlayRounds;
        for (int round = 0; round < rounds; ++round) {
            baseRounds.push_back(measure(base, image, 1, frames));
            overlayRounds.push_back(measure(*ruler, image, 1, frames));
        }
        result.baseMs = median(baseRounds);
        result.overlayMs = median(overlayRounds);
        std::printf("%5d pieces (%3d failed), %4.0f px ruler, %zd icons cached\n",
            result.pieces, result.failed, ruleWidth,
            static_cast<size_t>(ruler->errorPieceViewInfos().size()));

        SVSManager::instance()->removeGroup(sing.pattern);
    }
    return result;
}

} // namespace

int main(int argc, char *argv[])
{
    BenchApplication bench(argc, argv);
    if (!bench.isValid())
        return 1;
    QApplication &app = bench.app();
    const int rounds = BenchSingProject::positiveEnv("QOV_BENCH_ROUNDS", kRounds);
    const int frames = BenchSingProject::positiveEnv("QOV_BENCH_FRAMES", kFramesPerRound);

    // The studio always has an arrangement state; the editor asks it about selections.
    TrackViewState trackState;
    const Result small = run(app, 20, rounds, frames);
    const Result large = run(app, 2000, rounds, frames);

    const double overlayRatio = large.baseMs > 0 ? large.overlayMs / large.baseMs : 0;
    // The two patterns are measured minutes apart; each against the baseline interleaved with
    // it, so that the machine's drift in between (a loaded CI box) does not count as cost.
    const double smallRatio = small.baseMs > 0 ? small.overlayMs / small.baseMs : 0;
    const double sizeRatio = smallRatio > 0 ? overlayRatio / smallRatio : 0;
    const double rawSizeRatio = small.overlayMs > 0 ? large.overlayMs / small.overlayMs : 0;
    std::printf("base ruler (baseline)   %.3f ms/frame (20 pieces: %.3f)\n", large.baseMs,
        small.baseMs);
    std::printf("with overlay, 20        %.3f ms/frame\n", small.overlayMs);
    std::printf("with overlay, 2,000     %.3f ms/frame\n", large.overlayMs);
    std::printf("overlay / baseline      %.2f   (target <= 1.5: %s)\n", overlayRatio,
        overlayRatio <= 1.5 ? "PASS" : "FAIL");
    std::printf("2,000 / 20 pieces       %.2f   (target <= 1.2: %s; each over its baseline, "
                "raw %.2f)\n",
        sizeRatio, sizeRatio <= 1.2 ? "PASS" : "FAIL", rawSizeRatio);
    return 0;
}
