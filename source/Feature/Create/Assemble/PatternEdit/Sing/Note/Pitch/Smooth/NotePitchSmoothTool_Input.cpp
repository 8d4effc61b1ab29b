/*
 * Turns mouse and key events into a drag that ends as one undo step. A left press over a part
 * stores the ranges and their present values and enters state 2, moves rebuild the preview from
 * the vertical distance, and finishGesture hands the last preview to the undo stack. State 1 marks
 * a press that found nothing to scale; it blocks a second press and hover updates until the
 * release.
 */
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/Pitch/Smooth/NotePitchSmoothTool.h"

#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QUndoCommand>

#include <algorithm>

#include "Base/Core/Assert/QOVAssert.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRPianoScaleYAxisCalculator.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"

namespace {
// Pixels of vertical drag per unit of the factor.
constexpr double kPixelsPerUnit = 60.0;
constexpr double kMaxFactor = 4.0;
} // namespace

void NotePitchSmoothTool::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (!event || event->button() != Qt::LeftButton)
        return;
    if (m_opState == 1 || m_opState == 2)
        return;
    const std::shared_ptr<SingPattern> pattern = m_state ? m_state->currPattern() : nullptr;
    if (!pattern)
        return;

    const QList<Range> ranges = hoverOnNone() ? QList<Range>() : getApplyRanges();
    if (!ranges.isEmpty()) {
        m_opState = 2;
        m_pattern = pattern;
        m_applyRanges = ranges;
        m_pitchBefore.clear();
        m_vuvBefore.clear();
        for (const Range &r : ranges) {
            m_pitchBefore.append(pattern->getUserPitchDelta(r.start, r.end - 1));
            m_vuvBefore.append(pattern->getVUV(r.start, r.end - 1));
        }
        // Kept as a semitone, not as a y, so that the reference moves with the piano scale if the
        // view changes during the drag.
        m_referenceSemitone = m_yToSemitone(event->scenePos().y());
        // Factor 1 builds a command at once, so a release without a move has one to push.
        scale(1.0f);
    } else {
        m_opState = 1;
    }
    update();
}

void NotePitchSmoothTool::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (!event)
        return;
    if (m_opState == 2) {
        const RIRPianoScaleYAxisCalculator *calcY = m_state ? m_state->scaleCalcY() : nullptr;
        if (calcY) {
            const double y = calcY->getPaintYForSemitone(m_referenceSemitone);
            // With the reference at y 300, a pointer at 240 gives 60 / 60 + 1 = 2 and one at 360
            // gives 0; the limit of 4 is reached 180 pixels up.
            double factor = (y - event->scenePos().y()) / kPixelsPerUnit + 1.0;
            factor = std::max(0.0, std::min(kMaxFactor, factor));
            scale(float(factor));
        }
    }
    m_mousePos = event->scenePos();
    if (m_opState == 0)
        updateRaycastTarget(m_mousePos);
    update();
}

void NotePitchSmoothTool::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    if (!event || event->button() != Qt::LeftButton)
        return;
    finishGesture();
    update();
}

void NotePitchSmoothTool::finishGesture()
{
    if (m_opState == 2) {
        // State and member are cleared before the push, so a call that comes in during it finds no
        // open drag.
        m_opState = 0;
        QUndoCommand *command = m_previewCommand;
        m_previewCommand = nullptr;
        RIRUndoStack *stack = m_state ? m_state->undoStack() : nullptr;
        A_ASSERT(stack);
        if (command && stack)
            stack->push(command);
        else
            delete command;
        m_pitchBefore.clear();
        m_vuvBefore.clear();
        m_applyRanges.clear();
        m_pattern.reset();
    } else if (m_opState == 1) {
        m_opState = 0;
    }
}

void NotePitchSmoothTool::keyPressEvent(QKeyEvent *event)
{
    if (!event)
        return;
    // Read when a press picks its ranges; changing Shift later does not alter a running drag.
    if (event->key() == Qt::Key_Shift)
        m_shift = true;
    update();
}

void NotePitchSmoothTool::keyReleaseEvent(QKeyEvent *event)
{
    if (!event)
        return;
    if (event->key() == Qt::Key_Shift)
        m_shift = false;
    update();
}
