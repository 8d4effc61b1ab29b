/*
 * Turns mouse and key events into changes to the current pattern's pitch anchors. A press edits
 * the model at once and gathers a record of each change in a list, which is either pushed as an
 * undo step or handed to a select, drag or delete operation. m_opState tells which gesture runs: 0
 * none, 1 select, 2 drag, 3 delete; a new press edits nothing until it is 0 again. The enter
 * methods pin the pattern in m_gesturePattern and the exit methods release it, so a gesture ends
 * on the pattern it began on even if the editor has switched meanwhile.
 */
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/Pitch/NotePitchAnchorTool.h"

#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>

#include "Component/Project/Pattern/AnchorChangeInfo.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"
#include "Feature/Create/UndoStack/NotePitchCommands.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"

namespace {
// A null list clears the selection without leaving a record, which the pattern and tool switches
// rely on. Otherwise the records are raw heap pointers, and each caller passes its list on to an
// undo push or a gesture.
void deselectIn(AnchorGroups &groups, QList<AnchorChangeInfo *> *changes)
{
    for (const AnchorIndex &index : groups.selectedAnchorIndexs()) {
        groups[index].setSelected(false);
        if (changes)
            changes->append(new AnchorSelectInfo(index, false));
    }
}
} // namespace

// ---- mouse ---------------------------------------------------------------------------------

void NotePitchAnchorTool::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (!event)
        return;
    // Taken before the early return below, so the modifier state stays current even when the press
    // itself does nothing.
    m_keys.set(event->modifiers());
    m_moved = false;
    const std::shared_ptr<SingPattern> pattern = m_state ? m_state->currPattern() : nullptr;
    if (m_opState != 0 || !pattern) {
        update();
        return;
    }
    // The hover target is that of the last hit test; a press where no move came first (a
    // synthetic event, a model changed since) must act on what lies under it now.
    m_mousePos = event->scenePos();
    updateAnchorItems();

    AnchorGroups &groups = pattern->pitchDeltaAnchors();
    const QPointF scenePos = event->scenePos();
    AnchorIndex hit = hoveredIndex();
    // The centre is copied out before the model changes. The casts hold only because a valid
    // hovered index means the target is an anchor.
    QPointF hitCentre;
    if (!hit.invalid())
        hitCentre = QPointF(static_cast<const NPAnchorRaycastTargetAnchor *>(m_target)->item->x,
            static_cast<const NPAnchorRaycastTargetAnchor *>(m_target)->item->y);

    if (event->button() == Qt::LeftButton) {
        QList<AnchorChangeInfo *> changes;
        if (!hit.invalid()) {
            // Pressing an end anchor beside a selected group joins the two groups, and the hit
            // index must follow. With 4 anchors in selected group 2, pressing point 0 of group 3
            // gives before = 4, and after the join the same anchor is group 2, point 4. The size
            // has to be read before the join.
            long long g = hit.groupIndex;
            long long p = hit.pointIndex;
            if (p == 0 && groups.selectedGroupIndexs().contains(g - 1)) {
                const long long before = groups.at(g - 1).size();
                groups.connectNearGroup(g - 1, &changes);
                g -= 1;
                p = before;
            }
            // Tested with the updated g and p, so a group of one anchor between two selected
            // groups joins both. This join adds anchors after the hit, whose index therefore stays
            // the same.
            if (p == groups.at(g).size() - 1 && groups.selectedGroupIndexs().contains(g + 1))
                groups.connectNearGroup(g, &changes);
            hit = AnchorIndex(g, p);

            // Ctrl toggles one anchor and is pushed immediately; no drag starts.
            if (m_keys.control) {
                const bool selected = !groups.at(hit).selected();
                groups[hit].setSelected(selected);
                emit m_state->anchorSelectionChanged();
                changes.append(new AnchorSelectInfo(hit, selected));
                m_lastSelectIndex = hit;
                pushUndoStack(changes);
            } else if (event->modifiers() == Qt::ShiftModifier) {
                // The range starts at the last pressed anchor, which may since have gone or been
                // deselected; then nothing more is selected, but joins made above are still
                // pushed. Shift leaves m_lastSelectIndex alone, so repeated Shift clicks extend
                // from the same anchor.
                if (groups.indexLegal(m_lastSelectIndex) && groups.at(m_lastSelectIndex).selected()
                    && m_lastSelectIndex != hit)
                    selectBetween(m_lastSelectIndex, hit, &changes);
                pushUndoStack(changes);
            } else {
                // An anchor that is already selected keeps the whole selection, so that all of it
                // can be dragged. If no move follows, exitDrag reduces the selection to this
                // anchor.
                if (!groups.at(hit).selected()) {
                    deselectAllAnchors(&changes);
                    groups[hit].setSelected(true);
                    emit m_state->anchorSelectionChanged();
                    changes.append(new AnchorSelectInfo(hit, true));
                }
                // The offset is where the press fell relative to the anchor's centre: a press at x
                // 103 on an anchor centred at 100 passes 3.
                enterDrag(groups.selectedAnchorIndexs(), hit, scenePos - hitCentre, changes);
            }
        } else if (!groups.selectedAnchorIndexs().isEmpty()) {
            const QList<long long> linked = groups.linkGroupIndexs(m_mouseX2pos(m_mousePos.x()));
            deselectAllAnchors(&changes);
            const QPointF tickPitch = m_mouse2pospitch(scenePos);
            const AnchorUIInfo anchor(tickPitch.x(), tickPitch.y(), vuvmode(), true);
            AnchorIndex inserted;
            if (!linked.isEmpty()) {
                // Joins from the back so that the indexes still to be used stay valid. For linked
                // groups 2, 3, 4 it joins 3 with 4, then 2 with 3, and everything ends up in group
                // 2, the first of the list. A single linked group starts the loop at -1 and joins
                // nothing.
                for (qsizetype i = linked.size() - 2; i >= 0; --i)
                    groups.connectNearGroup(linked.at(i), &changes);
                const long long g = linked.first();
                inserted = AnchorIndex(g, groups[g].insert(anchor, false, g, true, &changes));
            } else {
                inserted = groups.insert(anchor, false, true, &changes);
            }
            // The new anchor sits under the cursor, so it is dragged with no offset, and its
            // insert records travel with the drag instead of being pushed here.
            if (groups.indexLegal(inserted))
                enterDrag({inserted}, inserted, QPointF(0, 0), changes);
            else
                pushUndoStack(changes); // landed on an anchor, which the model selected
        } else {
            if (!m_keys.control)
                deselectAllAnchors(&changes);
            enterSelect(scenePos, changes);
        }
    } else if (event->button() == Qt::RightButton) {
        QList<AnchorChangeInfo *> changes;
        deselectAllAnchors(&changes);
        // The index is still good after the deselection, which changes flags but moves no anchor.
        // The delete gesture then carries on from this x with the removal already in its records.
        if (!hit.invalid())
            groups.removeAt(hit, &changes);
        enterDelete(scenePos.x(), changes);
    }
    update();
}

// Qt delivers the second press of a double click here instead of to mousePressEvent, so this
// handler has to refresh the hover target and start the drag itself.
void NotePitchAnchorTool::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    if (!event)
        return;
    const std::shared_ptr<SingPattern> pattern = m_state ? m_state->currPattern() : nullptr;
    if (m_opState != 0 || event->button() != Qt::LeftButton || !pattern) {
        update();
        return;
    }
    m_mousePos = event->scenePos();
    updateAnchorItems();

    AnchorGroups &groups = pattern->pitchDeltaAnchors();
    QList<AnchorChangeInfo *> changes;
    if (!hoveredIndex().invalid()) {
        deselectAllAnchors(&changes);
        pushUndoStack(changes);
    } else {
        const QPointF tickPitch = m_mouse2pospitch(event->scenePos());
        const AnchorIndex inserted = groups.insert(
            AnchorUIInfo(tickPitch.x(), tickPitch.y(), vuvmode(), true), true, true, &changes);
        if (groups.indexLegal(inserted))
            enterDrag({inserted}, inserted, QPointF(0, 0), changes);
        else if (!changes.isEmpty())
            pushUndoStack(changes);
    }
    update();
}

void NotePitchAnchorTool::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (!event)
        return;
    m_keys.set(event->modifiers());
    // A move of any length counts; exitDrag reads this flag to tell a drag from a click.
    m_moved = true;
    const QPointF scenePos = event->scenePos();
    switch (m_opState) {
    case 1: m_selectOperation.move(scenePos); break;
    case 2: m_dragOperation.move(scenePos); break;
    case 3: m_deleteOperation.move(scenePos.x()); break;
    default: break;
    }
    m_mousePos = scenePos;
    // Hover is tested only when idle, so the target does not change under a running gesture.
    if (m_opState == 0)
        updateRaycastTarget(scenePos);
    update();
}

void NotePitchAnchorTool::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    if (!event)
        return;
    // Only the button that began a gesture ends it; releasing another one merely repaints.
    const Qt::MouseButton button = event->button();
    if (m_opState == 1 && button == Qt::LeftButton)
        exitSelect();
    else if (m_opState == 3 && button == Qt::RightButton)
        exitDelete();
    else if (m_opState == 2 && button == Qt::LeftButton)
        exitDrag();
    update();
}

// ---- keys ----------------------------------------------------------------------------------

void NotePitchAnchorTool::keyPressEvent(QKeyEvent *event)
{
    if (!event)
        return;
    const int key = event->key();
    // During a gesture its records would replay in the wrong layout after these.
    if (key == Qt::Key_Escape && m_opState == 0 && m_state && m_state->currPattern()) {
        QList<AnchorChangeInfo *> changes;
        deselectAllAnchors(&changes);
        pushUndoStack(changes);
    }
    m_keys.setKey(key, true);
    update();
}

void NotePitchAnchorTool::keyReleaseEvent(QKeyEvent *event)
{
    if (!event)
        return;
    m_keys.setKey(event->key(), false);
    update();
}

// ---- selection -----------------------------------------------------------------------------

void NotePitchAnchorTool::deselectAllAnchors(QList<AnchorChangeInfo *> *changes)
{
    const std::shared_ptr<SingPattern> pattern = m_state ? m_state->currPattern() : nullptr;
    if (!pattern)
        return;
    deselectIn(pattern->pitchDeltaAnchors(), changes);
    emit m_state->anchorSelectionChanged();
    update();
}

// Selects both ends and everything between them, whichever comes first. The signal is emitted even
// when an index is illegal and nothing changes.
void NotePitchAnchorTool::selectBetween(
    AnchorIndex a, AnchorIndex b, QList<AnchorChangeInfo *> *changes)
{
    const std::shared_ptr<SingPattern> pattern = m_state ? m_state->currPattern() : nullptr;
    if (!pattern)
        return;
    AnchorGroups &groups = pattern->pitchDeltaAnchors();
    const AnchorIndex low = b < a ? b : a;
    const AnchorIndex high = b < a ? a : b;
    if (groups.indexLegal(low) && groups.indexLegal(high)) {
        // Inner groups are taken whole, the outer ones only up to the ends. From (1,2) to (3,1),
        // with 4 anchors in group 1 and 3 in group 2, this selects points 2 to 3, 0 to 2 and 0 to
        // 1.
        for (long long g = low.groupIndex; g <= high.groupIndex; ++g) {
            const long long first = g == low.groupIndex ? low.pointIndex : 0;
            const long long last = g == high.groupIndex ? high.pointIndex : groups.at(g).size() - 1;
            for (long long p = first; p <= last; ++p) {
                const AnchorIndex index(g, p);
                // Anchors already selected get no record, since undoing one would deselect an
                // anchor this step never touched.
                if (groups.at(index).selected())
                    continue;
                groups[index].setSelected(true);
                if (changes)
                    changes->append(new AnchorSelectInfo(index, true));
            }
        }
    }
    emit m_state->anchorSelectionChanged();
}

void NotePitchAnchorTool::selectAllAnchors()
{
    const std::shared_ptr<SingPattern> pattern = m_state ? m_state->currPattern() : nullptr;
    if (m_opState != 0 || !pattern)
        return;
    AnchorGroups &groups = pattern->pitchDeltaAnchors();
    QList<AnchorChangeInfo *> changes;
    for (long long g = 0; g < groups.size(); ++g) {
        for (long long p = 0; p < groups.at(g).size(); ++p) {
            const AnchorIndex index(g, p);
            if (groups.at(index).selected())
                continue;
            groups[index].setSelected(true);
            changes.append(new AnchorSelectInfo(index, true));
        }
    }
    pushUndoStack(changes);
    update();
    emit m_state->anchorSelectionChanged();
}

void NotePitchAnchorTool::deleteAllSelectedAnchors()
{
    if (m_opState == 0)
        deleteAllSelectedAnchorsInState(m_state);
}

// Works from the given state alone and uses none of the tool's members; the check for a running
// gesture is in deleteAllSelectedAnchors.
void NotePitchAnchorTool::deleteAllSelectedAnchorsInState(SingPatternEditState *state)
{
    const std::shared_ptr<SingPattern> pattern = state ? state->currPattern() : nullptr;
    RIRUndoStack *stack = state ? state->undoStack() : nullptr;
    if (!pattern || !stack)
        return;
    AnchorGroups &groups = pattern->pitchDeltaAnchors();
    QList<AnchorChangeInfo *> changes;
    // Runs backwards because removing a group shifts those after it: with groups 1 and 3 fully
    // selected, 3 goes first and 1 keeps its index.
    for (long long g = groups.size() - 1; g >= 0; --g) {
        const QList<long long> selected = groups.at(g).selectedAnchorIndexs();
        if (selected.isEmpty())
            continue;
        // A fully selected group is removed as a whole, so no empty group is left behind.
        if (selected.size() == groups.at(g).size()) {
            groups.removeAt(g, &changes);
            continue;
        }
        // Backwards again: for selected points 1 and 3, removing 3 first leaves 1 in place.
        for (qsizetype i = selected.size() - 1; i >= 0; --i)
            groups[g].removeAt(selected.at(i), g, &changes);
    }
    stack->push(new NotePitchAnchorCommand(state, pattern, changes, nullptr, false));
}

// ---- tool and pattern changes --------------------------------------------------------------

void NotePitchAnchorTool::finishGesture()
{
    // Uses the same exits as a button release, so the gesture is completed rather than dropped.
    switch (m_opState) {
    case 1: exitSelect(); break;
    case 2: exitDrag(); break;
    case 3: exitDelete(); break;
    default: break;
    }
}

void NotePitchAnchorTool::onPatternChange()
{
    // The gesture's records belong to the pattern it started on.
    finishGesture();
    // The old target may refer to an anchor of the previous pattern.
    setTarget(new NPAnchorRaycastTargetNone);
    m_itemsUsed = 0;
    if (!anchorToolActive()) {
        deselectAllAnchors(nullptr);
        m_lastSelectIndex = AnchorIndex();
    }
}

void NotePitchAnchorTool::onToolChange()
{
    if (anchorToolActive())
        return;
    // Events stop coming once another tool is active: the release would never arrive.
    finishGesture();
    // Must follow finishGesture, because a drag that never moved ends by selecting its anchor
    // again.
    if (m_state && m_state->currPattern())
        deselectAllAnchors(nullptr);
    m_lastSelectIndex = AnchorIndex();
}

// ---- gestures ------------------------------------------------------------------------------

void NotePitchAnchorTool::enterDrag(QList<AnchorIndex> selected, AnchorIndex pressed,
    QPointF offset, QList<AnchorChangeInfo *> changes)
{
    // Kept for exitDrag, which may have to select this anchor alone.
    m_dragIndex = pressed;
    m_lastSelectIndex = pressed;
    m_gesturePattern = m_state ? m_state->currPattern() : nullptr;
    m_dragOperation.enter(selected, pressed, offset, changes);
    m_opState = 2;
}

void NotePitchAnchorTool::enterSelect(QPointF scenePos, QList<AnchorChangeInfo *> changes)
{
    m_gesturePattern = m_state ? m_state->currPattern() : nullptr;
    m_selectOperation.enter(scenePos, changes);
    m_opState = 1;
}

void NotePitchAnchorTool::enterDelete(double sceneX, QList<AnchorChangeInfo *> changes)
{
    m_gesturePattern = m_state ? m_state->currPattern() : nullptr;
    m_deleteOperation.enter(sceneX, changes);
    m_opState = 3;
}

void NotePitchAnchorTool::exitDrag()
{
    QList<AnchorChangeInfo *> changes;
    // Asks for the gesture's pattern, as onPatternChange can get here when the editor already
    // shows another.
    const std::shared_ptr<SingPattern> pattern = gesturePattern();
    if (!m_moved && pattern) {
        // A plain click leaves the clicked anchor selected alone.
        AnchorGroups &groups = pattern->pitchDeltaAnchors();
        // Everything is cleared before the clicked anchor is set again, and replay depends on that
        // order. With A and B selected and A clicked, the records are A off, B off, A on.
        deselectIn(groups, &changes);
        if (groups.indexLegal(m_dragIndex)) {
            groups[m_dragIndex].setSelected(true);
            changes.append(new AnchorSelectInfo(m_dragIndex, true));
        }
        if (m_state)
            emit m_state->anchorSelectionChanged();
    }
    m_dragOperation.exit(changes);
    m_opState = 0;
    m_gesturePattern.reset();
}

void NotePitchAnchorTool::exitSelect()
{
    // The operation closes first; only then does the tool become idle and let go of the pattern.
    m_selectOperation.exit();
    m_opState = 0;
    m_gesturePattern.reset();
}

void NotePitchAnchorTool::exitDelete()
{
    m_deleteOperation.exit();
    m_opState = 0;
    m_gesturePattern.reset();
}
