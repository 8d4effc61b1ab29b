// Mouse delivery of a note item: which zone takes an event, the selection a press makes, the
// arming of a drag, the click rules of the in-place editors and the stretch cursors.

#include "Feature/Create/Assemble/PatternEdit/Sing/Note/SingNoteGraphicsObject.h"

#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QPointer>
#include <QUndoCommand>

#include <cmath>

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/UIKit/Cursor/CursorFactory.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/LRC/NoteLRCEditBaseProxyItem.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/LRC/RIRNoteLRCEditManager.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/SingNoteGroupUI.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/PianoTools.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Scene/SingPatternEditGraphicsScene.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"

namespace {

// Pixels around an edge or a consonant boundary that still grab it.
constexpr double kEdgeReach = 5.0;

// Pitch mode blocks lyric editing whatever the mouse tool is, while in mouse mode only the
// scissors do. The state is dereferenced unchecked, so callers test it for null first.
bool isLyricEditBlockedByTool(const SingPatternEditState *state)
{
    return state->toolMode() == PianoTools::PTM_Pitch
        || (state->toolMode() == PianoTools::PTM_Mouse
            && state->mouseModeTool() == PianoTools::PMT_Scissors);
}

// Without a manager there is no syllable to object to, so the answer is true.
bool syllableLegal()
{
    RIRNoteLRCEditManager *manager = RIRNoteLRCEditManager::instance();
    return !manager || manager->isSyllableLegal();
}

} // namespace

// Only the first note of the group is asked. An empty group or a null first note counts as having
// no consonant.
bool SingNoteGraphicsObject::groupHasConsonant(const SingNoteGroupUI &group)
{
    return !group.isEmpty() && group.notes().first() && group.notes().first()->hasConsonant();
}

// Returns the index of the first boundary in list order within reach, not the nearest one: with
// boundaries at 10 and 14 and x at 12, the answer is 0. A distance of exactly 5 misses. The result
// is -1 when nothing matches or there is no scene.
int SingNoteGraphicsObject::consonantBoundaryNear(const QList<int> &ticks, double x) const
{
    const SingPatternEditGraphicsScene *s = scene();
    if (!s)
        return -1;
    for (qsizetype i = 0; i < ticks.size(); ++i) {
        // The tick gives a scene x, while x comes from an event in item coordinates, so the
        // boundary is mapped into the item before the two are compared.
        const double bx = mapFromScene(QPointF(s->getPaintXForTick(ticks.at(i)), 0.0)).x();
        if (std::abs(x - bx) < kEdgeReach)
            return int(i);
    }
    return -1;
}

// ---- in-place editor rules ----------------------------------------------------------------------

bool SingNoteGraphicsObject::canSingleClickEnterLRCEdit() const
{
    SingPatternEditGraphicsScene *s = scene();
    if (!s || !m_state || isLyricEditBlockedByTool(m_state))
        return false;
    // A single click only moves an editor that is already open. With none open, the press goes on
    // to select and drag.
    if (!s->hasNoteLRCEditing())
        return false;
    return syllableLegal();
}

bool SingNoteGraphicsObject::canDoubleClickEnterLRCEdit() const
{
    SingPatternEditGraphicsScene *s = scene();
    if (!s || !m_state || isLyricEditBlockedByTool(m_state))
        return false;
    // Leaving an open editor requires its syllable to be legal; with none open there is nothing to
    // check and the double click may start one.
    if (s->hasNoteLRCEditing())
        return syllableLegal();
    return true;
}

void SingNoteGraphicsObject::setIsDragCopyPreviewItem(bool copy)
{
    setDragCopyPreviewItem(copy);
    setOpacity(copy ? 0.5 : 1.0);
}

// ---- event entry points -------------------------------------------------------------------------

void SingNoteGraphicsObject::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    m_pressPos = event->pos();
    m_pressButton = event->button();
    dispatchMouseEvent(event);
}

void SingNoteGraphicsObject::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    dispatchMouseEvent(event);
}

void SingNoteGraphicsObject::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    // A commit may replace the note items, this one included.
    const QPointer<SingNoteGraphicsObject> self(this);
    dispatchMouseEvent(event);
    // If the item was deleted during the dispatch, touching its members would be a use after free.
    if (!self)
        return;
    m_pressPos = QPointF();
    m_pressButton = Qt::NoButton;
    // Cleared only after the dispatch, because the release is routed by this target.
    m_mouseTarget = NoteMouseTarget::None;
}

void SingNoteGraphicsObject::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    // Qt sends a double click in place of the second press, after the first release has cleared
    // the position. The event therefore has to supply the press data itself.
    if (m_pressPos.isNull()) {
        m_pressPos = event->pos();
        m_pressButton = event->button();
    }
    dispatchMouseEvent(event);
}

// A press or double click picks the zone by position and stores it in m_mouseTarget. Moves and the
// release then follow that stored zone, so a drag keeps reaching the block after the pointer has
// left it.
void SingNoteGraphicsObject::dispatchMouseEvent(QGraphicsSceneMouseEvent *event)
{
    if (!scene() || !m_state)
        return;
    // Copies follow the pointer; what lies below them takes the events.
    if (isDragCopyPreviewItem()) {
        event->ignore();
        return;
    }
    // A note removed in the shown state takes no new gesture, but one that already has a target
    // goes on, so a drag under way still gets its release.
    if (m_mouseTarget == NoteMouseTarget::None && (shadowDelete() || viewShadowDelete())) {
        event->ignore();
        return;
    }
    const QPointF pos = event->pos();
    // The block is tested with one pixel of slack and before the phoneme row, so it wins where
    // they overlap. With a block top at 0, y = -0.5 belongs to the block and y = -2 to the row.
    const bool inBlock = blockRect().adjusted(-1, -1, 1, 1).contains(pos);
    switch (event->type()) {
    case QEvent::GraphicsSceneMouseMove:
        if (m_mouseTarget == NoteMouseTarget::Block)
            mouseMoveEventOnBlock(event);
        else
            event->ignore();
        break;
    case QEvent::GraphicsSceneMouseRelease:
        if (m_mouseTarget == NoteMouseTarget::Block)
            mouseReleaseEventOnBlock(event);
        else
            event->ignore();
        break;
    case QEvent::GraphicsSceneMousePress:
    case QEvent::GraphicsSceneMouseDoubleClick: {
        const bool press = event->type() == QEvent::GraphicsSceneMousePress;
        NoteMouseTarget zone = NoteMouseTarget::None;
        if (inBlock) {
            zone = NoteMouseTarget::Block;
            press ? mousePressEventOnBlock(event) : mouseDoubleClickEventOnBlock(event);
        } else if (syllableMouseRect().contains(pos)) {
            zone = NoteMouseTarget::Syllable;
            press ? mousePressEventOnSyllable(event) : mouseDoubleClickEventOnSyllable(event);
        } else {
            event->ignore();
        }
        // The zone handlers refuse by ignoring the event. A refused press leaves the earlier
        // target in place, while one outside both zones clears it.
        if (zone == NoteMouseTarget::None || event->isAccepted())
            m_mouseTarget = zone;
        break;
    }
    default:
        break;
    }
}

// ---- zones --------------------------------------------------------------------------------------

void SingNoteGraphicsObject::mousePressEventOnSyllable(QGraphicsSceneMouseEvent *event)
{
    // A press on the row whose editor is already the active one is refused too, as there is
    // nowhere to move it.
    if (!canSingleClickEnterLRCEdit()
        || (m_syllableEdit && activeLRCEditItem() == m_syllableEdit.data())) {
        event->ignore();
        return;
    }
    enterSyllableEditFor(event);
}

void SingNoteGraphicsObject::enterSyllableEditFor(QGraphicsSceneMouseEvent *event)
{
    // An existing editor or m_hasLyricEditors is enough to go on. With neither, the event is
    // ignored, so the row does not become the target.
    if (!m_syllableEdit && !m_hasLyricEditors) {
        qov_assert_online("m_syllableEdit", __FILE__, __LINE__);
        event->ignore();
        return;
    }
    enterSyllableEdit();
    event->accept();
}

void SingNoteGraphicsObject::mouseMoveEventOnSyllable(QGraphicsSceneMouseEvent *event)
{
    event->ignore();
}

void SingNoteGraphicsObject::mouseReleaseEventOnBlock(QGraphicsSceneMouseEvent *event)
{
    doMouseReleaseEvent(event->button(), event->modifiers(), event->pos(), event->screenPos());
}

void SingNoteGraphicsObject::mouseReleaseEventOnSyllable(QGraphicsSceneMouseEvent *event)
{
    event->ignore();
}

// The event is not ignored on any path, so even when no editor opens the block stays the target
// and receives the release that follows.
void SingNoteGraphicsObject::mouseDoubleClickEventOnBlock(QGraphicsSceneMouseEvent *)
{
    if (!canDoubleClickEnterLRCEdit())
        return;
    if (!m_graphemeEdit && !m_hasLyricEditors) {
        qov_assert_online("m_graphemeEdit", __FILE__, __LINE__);
        return;
    }
    enterGraphemeEdit();
}

void SingNoteGraphicsObject::mouseDoubleClickEventOnSyllable(QGraphicsSceneMouseEvent *event)
{
    // With an editor open the press before has moved it here already.
    if (!canDoubleClickEnterLRCEdit() || canSingleClickEnterLRCEdit()) {
        event->ignore();
        return;
    }
    enterSyllableEditFor(event);
}

void SingNoteGraphicsObject::pushHideShadowOnNotSelected()
{
    SingPatternEditGraphicsScene *s = scene();
    RIRUndoStack *stack = RIRUndoStack::instance();
    if (!s || !stack)
        return;
    auto *command = new QUndoCommand();
    s->hideShadowOnNotSelectedNotes(command);
    // Pushed only if the scene added child commands, so a press that hides nothing leaves no empty
    // undo step.
    if (command->childCount() > 0)
        stack->push(command);
    else
        delete command;
}

void SingNoteGraphicsObject::mousePressEventOnBlock(QGraphicsSceneMouseEvent *event)
{
    SingPatternEditGraphicsScene *s = scene();
    SingPatternEditState *state = m_state;
    if (!s || !state)
        return;
    // While an editor is open elsewhere, the press only brings it to this note and ends here, with
    // no selection change and no drag armed. If this note's own lyric editor is the active one,
    // the press is handled normally.
    if (canSingleClickEnterLRCEdit()
        && (!m_graphemeEdit || activeLRCEditItem() != m_graphemeEdit.data())) {
        if (!m_graphemeEdit && !m_hasLyricEditors) {
            qov_assert_online("m_graphemeEdit", __FILE__, __LINE__);
        } else {
            enterGraphemeEdit();
        }
        event->accept();
        return;
    }

    // Taken before anything below changes the selection, so it holds the state from before the
    // press.
    m_pressSelection = SingNoteSelectionSnapshot::takeSnapshot(state);
    const QPointF pos = event->pos();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const bool nearBlock
        = blockRect().adjusted(-kEdgeReach, -kEdgeReach, kEdgeReach, kEdgeReach).contains(pos);
    const bool buttonSelects
        = event->button() == Qt::LeftButton || event->button() == Qt::RightButton;
    // Shift asks for a range only when there is a note to start it from; otherwise the press
    // selects like a plain one.
    const bool shiftRange
        = (modifiers & Qt::ShiftModifier) && state->lastSingleSelectTriggeredNote() != nullptr;
    // A press on an already selected note keeps the whole selection, so that several notes can be
    // dragged together. Control and Shift range presses change nothing here.
    if (buttonSelects && !shiftRange && nearBlock && !isSelected()
        && !(modifiers & Qt::ControlModifier)) {
        s->clearSelection();
        setSelected(true);
        if (state->editingPianoHintEnabled())
            state->hintPitch(viewPitch(), true);
        // Must follow the selection change, as it acts on the notes that are not selected.
        pushHideShadowOnNotSelected();
        update();
        state->updateHorizontalSelectionFromSelectedNotes();
    }

    if (event->button() != Qt::LeftButton || !nearBlock)
        return;
    const QPointF scenePos = event->scenePos();
    m_dragAction = NoteDragAction::Pressed;
    m_pressScenePos = scenePos;
    m_pressTick = int(s->getTickForPaintX(scenePos.x()));
    m_pressStartTick = viewPos();
    // Other selected notes share the press point but keep their own start tick, from which hMove()
    // measures. The rest are reset, with -1 meaning no origin, so nothing from an earlier gesture
    // survives.
    for (SingNoteGraphicsObject *item : s->noteItems()) {
        if (item == this)
            continue;
        if (item->isSelected()) {
            item->m_dragAction = NoteDragAction::Pressed;
            item->m_pressScenePos = scenePos;
            item->m_pressStartTick = item->viewPos();
        } else {
            item->m_dragAction = NoteDragAction::None;
            item->m_pressScenePos = QPointF();
            item->m_pressStartTick = -1;
        }
    }
    s->recordSelectParams();
}

// ---- hover --------------------------------------------------------------------------------------

void SingNoteGraphicsObject::hoverMoveEvent(QGraphicsSceneHoverEvent *event)
{
    SingPatternEditGraphicsScene *s = scene();
    if (!s || !m_state)
        return;
    if (isDragCopyPreviewItem()) {
        event->ignore();
        return;
    }
    const QPointF pos = event->pos();
    const QRectF block = blockRect();
    // The item also covers the phoneme row and the language mark, where no stretch cursor applies.
    if (!(block.top() < pos.y() && pos.y() < block.bottom())) {
        unsetCursor();
        return;
    }
    const double width = noteRect().width();
    // The left edge is tested first and wins on narrow notes: at width 8 and x = 4 both edges are
    // within reach, and the left cursor shows.
    if (std::abs(pos.x()) < kEdgeReach) {
        setCursor(m_state->cursorFactory(CursorFactory::QovCustomCursors::StrechLeft));
        return;
    }
    if (std::abs(pos.x() - width) < kEdgeReach) {
        setCursor(m_state->cursorFactory(CursorFactory::QovCustomCursors::StrechRight));
        return;
    }
    // Looked up only after the edge tests have failed, so an edge takes precedence over a
    // consonant boundary close to it.
    const SingNoteGroupUI group = SingNoteGroupUI::getNoteGroupUIFor(m_state, this, true);
    if (groupHasConsonant(group)
        && (consonantBoundaryNear(group.effectiveViewHeadConsonantsPos(), pos.x()) >= 0
            || consonantBoundaryNear(group.effectiveViewTailConsonantsPos(), pos.x()) >= 0)) {
        setCursor(m_state->cursorFactory(CursorFactory::QovCustomCursors::StrechLeft));
        return;
    }
    unsetCursor();
}
