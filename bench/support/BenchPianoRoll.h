#pragma once

#include <QApplication>
#include <QScrollBar>
#include <QSize>

#include <memory>

#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/Track/SingTrack.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRPianoScaleYAxisCalculator.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Scene/SingPatternEditGraphicsScene.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/View/SingPatternEditView.h"

// How the piano-roll benchmarks look at their pattern. GUI thread only.
namespace BenchPianoRoll {

struct Sight
{
    QSize size;
    double rowHeight = 13.0;
    double scaleX = 1.0;
    // The tick at the view's left edge and the pitch whose row is at its top.
    double leftTick = 0.0;
    int topPitch = 96;
};

// The view, shown, edits the pattern as the sight says; the events it queues have run.
inline void showPattern(QApplication &app, SingPatternEditState &state, SingPatternEditView &view,
    const std::shared_ptr<SingTrack> &track, const std::shared_ptr<SingPattern> &pattern,
    const Sight &sight)
{
    view.resize(sight.size);
    view.show();
    state.setCurrPattern(track, pattern);
    RIRPianoScaleYAxisCalculator *calcY = state.scaleCalcY();
    calcY->setScaleFactor(sight.rowHeight / RIRPianoScaleYAxisCalculator::kScaleBase);
    view.setScaleX(sight.scaleX);
    view.alignTickToX(sight.leftTick, 0);
    app.processEvents();
    view.verticalScrollBar()->setValue(
        int(calcY->getPaintYForSemitone(sight.topPitch) - view.scene()->sceneRect().top()));
    app.processEvents();
}

} // namespace BenchPianoRoll
