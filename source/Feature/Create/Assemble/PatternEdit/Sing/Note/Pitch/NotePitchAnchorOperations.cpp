/*
 * Turns mouse gestures on pitch anchors into undoable edits: dragging, band selection and two
 * kinds of deletion. A gesture pins the current pattern in beginGesture, edits the live anchors
 * while the mouse moves and gathers change records, then hands them to one NotePitchAnchorCommand
 * at its end. Mouse positions pass through a dragger, which converts them to tick and pitch and
 * calls step. The operation owns the records until a command takes them or discard frees them.
 * Each step asks liveAnchors first, so a gesture stops editing once the editor shows another
 * pattern. Pushing must come before endGesture, because it needs the pinned pattern.
 */
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/Pitch/NotePitchAnchorOperations.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "Base/Core/Log/QOVLog.h"
#include "Base/Utils/Math/MathUtils.h"
#include "Component/Project/Pattern/AnchorChangeInfo.h"
#include "Component/Project/Pattern/AnchorGroups.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRPianoScaleYAxisCalculator.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRTimelineScaleXAxisCalculator.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/Pitch/NotePitchAnchorTool.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Scene/SingPatternEditGraphicsScene.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"
#include "Feature/Create/UndoStack/NotePitchCommands.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"

namespace {
// The converters answer NaN when the scene or a calculator is missing. Such a value has to be
// stopped early: std::min(5.0, NaN) gives 5, so it would slip through the range arithmetic
// unnoticed.
bool isFiniteValue(double value)
{
    return std::isfinite(value);
}
} // namespace

// ---- NotePitchAnchorOperation --------------------------------------------------------------

NotePitchAnchorOperation::NotePitchAnchorOperation(
    SingPatternEditState *state, NotePitchAnchorTool *tool)
    : m_state(state)
    , m_tool(tool)
{ }

NotePitchAnchorOperation::~NotePitchAnchorOperation()
{
    // Frees records that reached no command; the edits they describe are not taken back.
    discard(m_changes);
}

// The tool's converters are read at each use rather than copied once, so an operation built
// before the tool finished setting them up still maps like the tool. Without a tool the
// calculators give the same mapping, unsnapped.
NotePitchAnchorOperation::XConverter NotePitchAnchorOperation::mouseX2pos() const
{
    if (m_tool && m_tool->mouseX2pos())
        return m_tool->mouseX2pos();
    // A local copy keeps this out of the lambda, so the converter may outlive the operation,
    // though not the state.
    SingPatternEditState *state = m_state;
    return [state](double x) {
        const SingPatternEditGraphicsScene *scene = state ? state->scene() : nullptr;
        return scene ? scene->getTickForPaintX(x) : qQNaN();
    };
}

NotePitchAnchorOperation::YConverter NotePitchAnchorOperation::mouseY2pitch() const
{
    if (m_tool && m_tool->mouseY2pitch())
        return m_tool->mouseY2pitch();
    SingPatternEditState *state = m_state;
    // The half semitone taken off here is added again in the select operation's rect: a y that
    // maps to 60.5 becomes pitch 60, and pitch 60 is painted from 60.5.
    return [state](double y) {
        return state && state->scaleCalcY() ? state->scaleCalcY()->getSemitoneForPaintY(y) - 0.5
                                            : qQNaN();
    };
}

NotePitchAnchorOperation::PointConverter NotePitchAnchorOperation::mouse2pospitch() const
{
    if (m_tool && m_tool->mouse2pospitch())
        return m_tool->mouse2pospitch();
    // Built from the two getters above, so a tool that supplies only one axis still decides that
    // axis.
    const XConverter x = mouseX2pos();
    const YConverter y = mouseY2pitch();
    return [x, y](QPointF p) { return QPointF(x(p.x()), y(p.y())); };
}

void NotePitchAnchorOperation::pushUndoStack()
{
    // A gesture that changed nothing leaves no undo step.
    if (m_changes.isEmpty())
        return;
    const std::shared_ptr<SingPattern> pattern = recordPattern();
    RIRUndoStack *stack = m_state ? m_state->undoStack() : nullptr;
    if (!pattern || !stack) {
        QOV_LOG_WARN << "anchor records without a pattern or an undo stack dropped";
        discard(m_changes);
        return;
    }
    QList<AnchorChangeInfo *> records;
    // The swap leaves m_changes empty before the command takes the records, so they are not freed
    // a second time by the destructor.
    records.swap(m_changes);
    auto *command = new NotePitchAnchorCommand(m_state, pattern, records, nullptr, false);
    stack->push(command);
    // Set after the push: a gesture ended by a tool change must not switch the editor back
    // on its way in.
    if (m_active)
        command->setGestureTool(m_gestureToolMode, m_gestureTool);
}

void NotePitchAnchorOperation::beginGesture()
{
    // Held weakly: a gesture left open does not keep a removed pattern alive.
    m_pattern = m_state ? m_state->currPattern() : nullptr;
    m_active = true;
    if (m_state) {
        // Remembered at the start, because the tool may have changed by the time the gesture ends.
        m_gestureToolMode = m_state->toolMode();
        m_gestureTool = m_gestureToolMode != PianoTools::PTM_Mouse
            ? int(m_state->pitchModeTool())
            : int(m_state->mouseModeTool());
    }
}

void NotePitchAnchorOperation::endGesture()
{
    m_active = false;
    m_pattern.reset();
}

// Gives null outside a gesture, after the pattern is gone and while the editor shows a different
// one. Callers then leave the anchors alone.
AnchorGroups *NotePitchAnchorOperation::liveAnchors() const
{
    const std::shared_ptr<SingPattern> pattern = m_pattern.lock();
    if (!m_active || !pattern || !m_state || m_state->currPattern() != pattern)
        return nullptr;
    return &pattern->pitchDeltaAnchors();
}

std::shared_ptr<SingPattern> NotePitchAnchorOperation::recordPattern() const
{
    // Unlike liveAnchors, this still gives the pinned pattern after the editor has moved on, so
    // that the records go to the pattern they were made on.
    if (m_active)
        return m_pattern.lock();
    return m_state ? m_state->currPattern() : nullptr;
}

void NotePitchAnchorOperation::undoInPlace(QList<AnchorChangeInfo *> &records)
{
    if (records.isEmpty())
        return;
    const std::shared_ptr<SingPattern> pattern = recordPattern();
    if (!pattern) {
        discard(records);
        return;
    }
    QList<AnchorChangeInfo *> taken;
    // Leaves the caller's list empty, ready for the records of the next step.
    taken.swap(records);
    // A temporary command serves only to play the records backwards; it is not pushed, so the user
    // sees no undo step for it.
    NotePitchAnchorCommand revert(m_state, pattern, taken, nullptr, false);
    revert.undo();
}

void NotePitchAnchorOperation::discard(QList<AnchorChangeInfo *> &records)
{
    qDeleteAll(records);
    records.clear();
}

// ---- NotePitchAnchorDragOperation ----------------------------------------------------------

NotePitchAnchorDragOperation::NotePitchAnchorDragOperation(
    SingPatternEditState *state, NotePitchAnchorTool *tool)
    : NotePitchAnchorOperation(state, tool)
    , m_dragger([this](QPointF p) { return mouse2pospitch()(p); })
{
    // The dragger converts with the function given above, so step receives tick and pitch, not
    // scene coordinates.
    m_dragger.connectDragMove(this, [this](QPointF target) { step(target); });
}

NotePitchAnchorDragOperation::~NotePitchAnchorDragOperation()
{
    // Only the records of the latest move are freed here; the base destructor frees the rest.
    discard(m_moveChanges);
}

void NotePitchAnchorDragOperation::enter(QList<AnchorIndex> selected, AnchorIndex pressed,
    QPointF offset, QList<AnchorChangeInfo *> changes)
{
    // A drag left open is closed as its release would, so its records are not lost.
    if (isActive())
        exit({});
    // Must come before liveAnchors, which gives null until a gesture is active. The records passed
    // in join the same undo step as the drag.
    beginGesture();
    m_changes.append(changes);

    const AnchorGroups *anchors = liveAnchors();
    m_selected.clear();
    if (anchors) {
        for (const AnchorIndex &index : std::as_const(selected)) {
            if (anchors->indexLegal(index))
                m_selected.append(index);
        }
    }
    std::sort(m_selected.begin(), m_selected.end());
    // std::unique removes only neighbouring duplicates, hence the sort: (0,2), (0,1), (0,2)
    // becomes (0,1), (0,2).
    m_selected.erase(std::unique(m_selected.begin(), m_selected.end()), m_selected.end());
    // Without a valid pressed anchor there is no reference for the offset: nothing moves.
    if (anchors && anchors->indexLegal(pressed))
        m_pressedAnchor = anchors->at(pressed);
    else
        m_selected.clear();
    m_dragger.dragStart(offset);
}

void NotePitchAnchorDragOperation::move(QPointF scenePos)
{
    if (!m_dragger.isPressed())
        return;
    m_dragger.dragUpdate(scenePos);
}

void NotePitchAnchorDragOperation::step(QPointF target)
{
    AnchorGroups *anchors = liveAnchors();
    if (!anchors || m_selected.isEmpty() || !isFiniteValue(target.x())
        || !isFiniteValue(target.y()))
        return;
    // Taking back the previous step puts the anchors where they were at the start, so the indexes
    // gathered in enter fit again and offsets do not add up.
    undoInPlace(m_moveChanges);
    // Measured from the copy of the pressed anchor made in enter. Pressed at tick 480 and pitch
    // 60, a target of (600, 62) moves by (120, 2); a later target of (540, 61) moves by (60, 1)
    // from the start.
    const QPointF offset(target.x() - m_pressedAnchor.pos(), target.y() - m_pressedAnchor.pitch());
    anchors->moveTo(m_selected, false, offset, &m_moveChanges);
}

void NotePitchAnchorDragOperation::exit(const QList<AnchorChangeInfo *> &changes)
{
    // The order is that of the edits: the records from enter, the last move, then those of the
    // release.
    m_changes.append(m_moveChanges);
    // Cleared without deleting, as m_changes owns these records now.
    m_moveChanges.clear();
    m_changes.append(changes);
    m_dragger.dragEnd();
    pushUndoStack();
    endGesture();
}

// ---- NotePitchAnchorSelectOperation --------------------------------------------------------

NotePitchAnchorSelectOperation::NotePitchAnchorSelectOperation(
    SingPatternEditState *state, NotePitchAnchorTool *tool)
    : NotePitchAnchorOperation(state, tool)
    , m_dragger([this](QPointF p) { return mouse2pospitch()(p); })
{
    m_dragger.connectDragMove(this, [this](QPointF tickPitch) { step(tickPitch); });
}

void NotePitchAnchorSelectOperation::enter(QPointF scenePos, QList<AnchorChangeInfo *> changes)
{
    if (isActive())
        exit();
    beginGesture();
    m_changes.append(changes);
    m_band.clear();
    m_dragger.dragStart(QPointF(0, 0));
    // May be NaN when nothing can convert it; step then selects nothing.
    m_startTick = mouseX2pos()(scenePos.x());
    m_startPitch = mouseY2pitch()(scenePos.y());
}

void NotePitchAnchorSelectOperation::move(QPointF scenePos)
{
    if (!m_dragger.isPressed())
        return;
    m_dragger.dragUpdate(scenePos);
}

void NotePitchAnchorSelectOperation::step(QPointF tickPitch)
{
    AnchorGroups *anchors = liveAnchors();
    if (!anchors)
        return;
    // Takes back only what this gesture selected, so anchors drop out again when the band shrinks,
    // while those selected before it stay.
    for (const AnchorIndex &index : std::as_const(m_band)) {
        if (anchors->indexLegal(index))
            (*anchors)[index].setSelected(false);
    }
    m_band.clear();

    if (isFiniteValue(tickPitch.x()) && isFiniteValue(tickPitch.y()) && isFiniteValue(m_startTick)
        && isFiniteValue(m_startPitch)) {
        // The corners are sorted, so any drag direction works: from (480, 60) to (240, 64) the
        // band runs from (240, 60) to (480, 64).
        const QRectF band(
            QPointF(std::min(m_startTick, tickPitch.x()), std::min(m_startPitch, tickPitch.y())),
            QPointF(std::max(m_startTick, tickPitch.x()), std::max(m_startPitch, tickPitch.y())));
        for (long long g = 0; g < anchors->size(); ++g) {
            const AnchorGroup &group = anchors->at(g);
            for (long long p = 0; p < group.size(); ++p) {
                const Anchor &anchor = group.at(p);
                // An anchor already selected is kept out of m_band; otherwise the next step would
                // deselect it and exit would record a change that never happened.
                if (anchor.selected()
                    || !MathUtils::Raycast(band, QPointF(anchor.pos(), anchor.pitch())))
                    continue;
                (*anchors)[AnchorIndex(g, p)].setSelected(true);
                m_band.append(AnchorIndex(g, p));
            }
        }
    }
    // Sent even when the position was not finite, since the previous band has been deselected by
    // then.
    emit m_state->anchorSelectionChanged();
}

void NotePitchAnchorSelectOperation::exit()
{
    m_dragger.dragEnd();
    for (const AnchorIndex &index : std::as_const(m_band)) {
        // The flags are set already; the records are written only now because the band is settled
        // only at release.
        m_changes.append(new AnchorSelectInfo(index, true));
        if (m_tool)
            m_tool->updateLastSelectIndex(index);
    }
    m_band.clear();
    pushUndoStack();
    endGesture();
}

QRectF NotePitchAnchorSelectOperation::rect(QPointF scenePos) const
{
    if (!m_state || !m_state->scaleCalcX() || !m_state->scaleCalcY())
        return {};
    // The inverse of the tool's x converter, which maps through the scene.
    const SingPatternEditGraphicsScene *scene = m_state->scene();
    // Worked out anew on each call, so the starting corner stays at its tick when the scale
    // changes.
    const double x = scene ? scene->getPaintXForTick(m_startTick)
                           : m_state->scaleCalcX()->getPaintXForTick(m_startTick);
    const QPointF start(x, m_state->scaleCalcY()->getPaintYForSemitone(m_startPitch + 0.5));
    // Normalised, so width and height are not negative whichever way the mouse went.
    return QRectF(start, scenePos).normalized();
}

// ---- NotePitchAnchorDeleteOperation --------------------------------------------------------

NotePitchAnchorDeleteOperation::NotePitchAnchorDeleteOperation(
    SingPatternEditState *state, NotePitchAnchorTool *tool)
    : NotePitchAnchorOperation(state, tool)
    , m_dragger([this](double x) { return mouseX2pos()(x); })
{
    m_dragger.connectDragMove(this, [this](double tick) { step(tick); });
}

void NotePitchAnchorDeleteOperation::enter(double sceneX, QList<AnchorChangeInfo *> changes)
{
    if (isActive())
        exit();
    beginGesture();
    m_changes.append(changes);
    m_startTick = mouseX2pos()(sceneX);
    m_dragger.dragStart(0.0);
}

void NotePitchAnchorDeleteOperation::move(double sceneX)
{
    if (!m_dragger.isPressed())
        return;
    m_dragger.dragUpdate(sceneX);
}

void NotePitchAnchorDeleteOperation::step(double tick)
{
    AnchorGroups *anchors = liveAnchors();
    if (!anchors || !isFiniteValue(tick) || !isFiniteValue(m_startTick))
        return;
    // Earlier steps are not taken back, so moving back restores nothing: from 480 out to 960 and
    // back to 720, the anchors between 720 and 960 stay deleted.
    anchors->deleteAnchors(std::min(m_startTick, tick), std::max(m_startTick, tick), &m_changes);
}

void NotePitchAnchorDeleteOperation::exit()
{
    m_dragger.dragEnd();
    pushUndoStack();
    endGesture();
}

// ---- NotePitchAnchorDeleteRangeOperation ---------------------------------------------------

NotePitchAnchorDeleteRangeOperation::NotePitchAnchorDeleteRangeOperation(
    SingPatternEditState *state, NotePitchAnchorTool *tool)
    : NotePitchAnchorOperation(state, tool)
    , m_dragger([this](double x) { return mouseX2pos()(x); })
{
    m_dragger.connectDragMove(this, [this](double tick) { step(tick); });
}

void NotePitchAnchorDeleteRangeOperation::enter(double sceneX)
{
    // A stroke that never ended keeps its erasure as a step of its own.
    if (isActive())
        exitButNotPush(nullptr);
    beginGesture();
    const double tick = mouseX2pos()(sceneX);
    m_range = RangeF(tick, tick);
    // Lets the first step through even when it lands exactly on the pressed tick, where the grown
    // range equals the empty starting one.
    m_stepped = false;
    m_dragger.dragStart(0.0);
}

void NotePitchAnchorDeleteRangeOperation::move(double sceneX)
{
    if (!m_dragger.isPressed())
        return;
    m_dragger.dragUpdate(sceneX);
}

void NotePitchAnchorDeleteRangeOperation::step(double tick)
{
    AnchorGroups *anchors = liveAnchors();
    if (!anchors || !isFiniteValue(tick) || !isFiniteValue(m_range.start)
        || !isFiniteValue(m_range.end))
        return;
    // The range only grows. From 480, a tick of 600 gives 480 to 600, then 400 gives 400 to 600,
    // and going back to 500 changes nothing.
    const RangeF grown(std::min(m_range.start, tick), std::max(m_range.end, tick));
    // Inside the range already swept the result would be the same again.
    if (m_stepped && grown == m_range)
        return;
    // The previous erasure is put back before the wider one is made, so m_changes describes one
    // deletion from the original anchors rather than a chain of them.
    undoInPlace(m_changes);
    m_range = grown;
    anchors->deleteRange(m_range.start, m_range.end, &m_changes);
    m_stepped = true;
}

void NotePitchAnchorDeleteRangeOperation::exitButNotPush(QUndoCommand *parent)
{
    m_dragger.dragEnd();
    if (!m_changes.isEmpty()) {
        const std::shared_ptr<SingPattern> pattern = recordPattern();
        if (!pattern) {
            QOV_LOG_WARN << "erased anchors without a pattern dropped";
            discard(m_changes);
        } else if (parent) {
            // The parent command owns its child, so the pointer is not kept. The erasure then
            // becomes part of the parent's undo step.
            new NotePitchAnchorCommand(m_state, pattern, m_changes, parent, false);
            // The command has the records now, so the list is cleared without freeing them.
            m_changes.clear();
        } else {
            pushUndoStack();
        }
    }
    m_stepped = false;
    endGesture();
}
