/*
 * Snaps a tick by first finding the two grid lines around it and then letting the note bounds
 * between them compete with those lines. Groups are looked up in scene ticks, while the comparison
 * and the result are in global ticks, so positions are converted both ways. Without a state or
 * scene it falls back to the plain grid, or to -1 when a note bound is demanded.
 */
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRPianoScaleXAxisCalculator.h"

#include <algorithm>

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Utils/Math/MathUtils.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/SingNoteGroupUI.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Scene/SingPatternEditGraphicsScene.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"

RIRPianoScaleXAxisCalculator::RIRPianoScaleXAxisCalculator(SingPatternEditState *state,
    QObject *parent, double scaleBase, double scaleFactor, std::function<int()> userCellsFunc,
    std::function<double()> minFunc, std::function<double()> maxFunc)
    : RIRTimelineScaleXAxisCalculator(parent, scaleBase, scaleFactor, std::move(userCellsFunc),
        std::move(minFunc), std::move(maxFunc))
    , m_state(state)
{ }

SingPatternEditState *RIRPianoScaleXAxisCalculator::state() const
{
    return m_state;
}

int RIRPianoScaleXAxisCalculator::getWithNoteCelledTickForTick(
    double tick, CellMode mode, bool noteBoundRequired) const
{
    // An invalid mode is caught before any work, also on the paths that return early.
    switch (mode) {
    case CellMode::Floor:
    case CellMode::Ceil:
    case CellMode::Round:
    case CellMode::Trunc:
        break;
    default:
        A_UNREACHABLE();
    }

    const int lo = getCelledTickForTick(tick, CellMode::Floor);
    const int hi = getCelledTickForTick(tick, CellMode::Ceil);

    QList<int> candidates;
    const SingPatternEditGraphicsScene *scene = m_state ? m_state->scene() : nullptr;
    if (scene) {
        const int from = int(scene->globalTickToScene(lo));
        const int to = int(scene->globalTickToScene(hi));
        const QList<SingNoteGroupUI> groups
            = SingNoteGroupUI::getNoteGroupUIsForRange(m_state, from, to, true);
        for (const SingNoteGroupUI &group : groups) {
            // Notes that move along with the drag are no landmarks.
            if (group.allSelected())
                continue;
            for (const int bound : {group.viewPos(), group.viewEnd()}) {
                const int global = MathUtils::SaturatingTruncToInt(scene->sceneTickToGlobal(bound));
                // Bounds on a grid line add nothing, as both lines are appended below. If the tick
                // is itself on a line, lo equals hi and no bound can qualify.
                if (lo < global && global < hi)
                    candidates.append(global);
            }
        }
    }
    if (candidates.isEmpty())
        return noteBoundRequired ? -1 : getCelledTickForTick(tick, mode);

    candidates.append(lo);
    candidates.append(hi);
    std::sort(candidates.begin(), candidates.end());
    // The first loop keeps the last candidate not above the tick, the second the lowest one not
    // below it. With grid lines at 480 and 960, a note end at 700 and tick 650, below is 480 and
    // above is 700. A candidate equal to the tick becomes both.
    int below = lo;
    int above = hi;
    for (const int candidate : candidates) {
        if (candidate <= tick)
            below = candidate;
    }
    for (auto it = candidates.crbegin(); it != candidates.crend(); ++it) {
        if (*it >= tick)
            above = *it;
    }

    switch (mode) {
    case CellMode::Floor:
    case CellMode::Trunc:
        return below;
    case CellMode::Ceil:
        return above;
    case CellMode::Round:
        // For the values above, 170 against 50 gives 700. A tie goes to the later one: tick 590 is
        // 110 from both and also gives 700.
        return tick - below < above - tick ? below : above;
    }
    A_UNREACHABLE();
}

int RIRPianoScaleXAxisCalculator::getWithNoteCellConsideredTickForTick(
    double tick, CellMode mode, bool noteBoundRequired) const
{
    // With snapping off, noteBoundRequired has no effect: the tick comes back truncated, never as
    // a "no bound" answer.
    if (shouldConsiderCell())
        return getWithNoteCelledTickForTick(tick, mode, noteBoundRequired);
    return MathUtils::SaturatingTruncToInt(tick);
}
