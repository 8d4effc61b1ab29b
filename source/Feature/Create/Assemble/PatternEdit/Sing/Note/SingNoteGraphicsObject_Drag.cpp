// What a drag on a note block does and how a block gesture ends. A drag never changes the
// model: every move event drops all previews and applies the whole gesture again from the
// press; the release commits what the last move left as one undo step (a copy as one macro).

#include "Feature/Create/Assemble/PatternEdit/Sing/Note/SingNoteGraphicsObject.h"

#include <QCursor>
#include <QGraphicsSceneMouseEvent>
#include <QGuiApplication>
#include <QHash>
#include <QPointer>
#include <QScreen>
#include <QSet>
#include <QUndoCommand>

#include <algorithm>
#include <cmath>

#include "Base/Core/Log/QOVLog.h"
#include "Component/Project/SingNoteInfo.h"
#include "Feature/Clipboard/QOVClipboard.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRPianoScaleYAxisCalculator.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineUtils.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/SingNoteGroupUI.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Scene/SingPatternEditGraphicsScene.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/View/SingPatternEditView.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"

namespace {

// Pointer travel (Manhattan, pixels) before a press becomes a drag.
constexpr double kDragThreshold = 5.0;
// Pixels around an edge that still grab it.
constexpr double kEdgeReach = 5.0;

} // namespace

// ---- drag ---------------------------------------------------------------------------------------

void SingNoteGraphicsObject::mouseMoveEventOnBlock(QGraphicsSceneMouseEvent *event)
{
    SingPatternEditGraphicsScene *s = scene();
    if (!s || !m_state)
        return;
    // The action is chosen once per gesture. Until then the state stays Pressed and later move
    // events try again.
    if (m_dragAction == NoteDragAction::Pressed && !chooseDragAction(event))
        return;

    // Checked before anything is discarded, so a pointer move without a drag action leaves the
    // previews alone.
    switch (m_dragAction) {
    case NoteDragAction::LeftClip:
    case NoteDragAction::RightClip:
    case NoteDragAction::Move:
    case NoteDragAction::ConsonantDrag:
        break;
    default:
        return;
    }
    // After this the distances below count from the state before the drag. An event at +100 ticks
    // followed by one at +150 gives 150, not 250.
    s->discardPreviews();
    if (m_dragAction == NoteDragAction::ConsonantDrag)
        s->hideShadows(nullptr);
    else
        s->revertShadows(m_dragAction == NoteDragAction::Move);

    const double x = event->scenePos().x();
    switch (m_dragAction) {
    case NoteDragAction::LeftClip: {
        // viewPos is read after the previews were dropped, so the difference is the whole signed
        // travel of the edge. With the left edge at 480 and the pointer rounding to 600, leftClip
        // gets 120; with the right edge at 960 and a tick of 900, rightClip gets -60.
        const int tick = s->getWithNoteCellConsideredTickForPaintX(x, CellMode::Round, false);
        leftClip(tick - viewPos());
        break;
    }
    case NoteDragAction::RightClip: {
        const int tick = s->getWithNoteCellConsideredTickForPaintX(x, CellMode::Round, false);
        rightClip(tick - viewEnd());
        break;
    }
    case NoteDragAction::Move:
        applyMoveDrag(event);
        break;
    case NoteDragAction::ConsonantDrag:
        applyConsonantDrag(event);
        break;
    default:
        break;
    }
}

bool SingNoteGraphicsObject::chooseDragAction(QGraphicsSceneMouseEvent *event)
{
    // Decides what the drag does from the spot of the press. False leaves the gesture undecided,
    // with m_dragAction unchanged.
    SingPatternEditGraphicsScene *s = scene();
    const QPointF travel = event->scenePos() - m_pressScenePos;
    // The two axes are added: 3 pixels across and 2 down make 5, which is not enough, while 3 and
    // 3 start the drag.
    if (std::abs(travel.x()) + std::abs(travel.y()) <= kDragThreshold)
        return false;

    // The press point is used because the pointer has already left it by the length of the
    // threshold.
    const QPointF press = mapFromScene(m_pressScenePos);
    const double width = noteRect().width();
    bool nearLeft = std::abs(press.x()) < kEdgeReach;
    bool nearRight = std::abs(press.x() - width) < kEdgeReach;
    // On a note 6 pixels wide, a press at 2 is 2 from the left and 4 from the right, so left wins;
    // at 3 both are 3 away and the right edge is taken.
    if (nearLeft && nearRight) {
        // A note narrower than both reaches: the nearer edge, the right one on a tie.
        nearLeft = std::abs(press.x()) < std::abs(press.x() - width);
        nearRight = !nearLeft;
    }

    NoteDragAction action = NoteDragAction::None;
    bool inHead = false;
    // Both indices are cleared so that at most one of them is set below; applyConsonantDrag tells
    // a head drag from a tail drag by that.
    m_dragHeadConsonantIndex = -1;
    m_dragTailConsonantIndex = -1;
    const SingNoteGroupUI group = SingNoteGroupUI::getNoteGroupUIFor(m_state, this, true);
    if (groupHasConsonant(group)) {
        inHead = headConsonantRectSum().contains(press);
        const int head = consonantBoundaryNear(group.effectiveViewHeadConsonantsPos(), press.x());
        if (head >= 0) {
            m_dragHeadConsonantIndex = head;
            action = NoteDragAction::ConsonantDrag;
        } else {
            const int tail
                = consonantBoundaryNear(group.effectiveViewTailConsonantsPos(), press.x());
            if (tail >= 0) {
                m_dragTailConsonantIndex = tail;
                action = NoteDragAction::ConsonantDrag;
            }
        }
    }
    // Consonant boundaries come before the note edges. A press inside the head consonant area that
    // is near neither a boundary nor an edge starts no drag, so a note is not moved by its
    // consonants.
    if (action == NoteDragAction::None) {
        if (nearLeft)
            action = NoteDragAction::LeftClip;
        else if (nearRight)
            action = NoteDragAction::RightClip;
        else if (inHead)
            return false;
        else
            action = NoteDragAction::Move;
    }

    m_dragAction = action;
    s->setCurrNoteDragAction(int(action));
    // The QPointer turns null by itself if this item is destroyed during the gesture.
    s->setCurrNoteDragActionSource(QPointer<SingNoteGraphicsObject>(this));
    // A single other selected note gives way to the dragged one, but a larger selection is kept
    // and joined: with two notes selected, the drag goes on with three.
    if (!isSelected()) {
        if (s->selectedNoteItems().size() == 1)
            s->clearSelection();
        setSelected(true);
        refresh(QRectF(), false);
    }
    // Has to follow the selection change, because the copies are made from the selected notes.
    if (action == NoteDragAction::Move)
        prepareDragCopyPreviews(event);
    return true;
}

void SingNoteGraphicsObject::prepareDragCopyPreviews(QGraphicsSceneMouseEvent *event)
{
    // The copies are made for each move drag, even when the modifiers do not ask for a copy, since
    // these are read again on every event and may change midway. Only the visibility of the copies
    // is switched then.
    SingPatternEditGraphicsScene *s = scene();
    // Kept so that the release can put this selection back if the move changed it.
    m_moveStartSelection = SingNoteSelectionSnapshot::takeSnapshot(m_state);
    m_moveChangedSelection = false;
    s->clearDragCopyPreviewNoteItems();

    NoteItemList originals;
    // Two selected notes of one group both lead to the whole group, so members already taken are
    // skipped and each is cloned once.
    QSet<SingNoteGraphicsObject *> seen;
    for (const SingNoteGraphicsObject *selected : s->selectedNoteItems()) {
        const SingNoteGroupUI group = SingNoteGroupUI::getNoteGroupUIFor(m_state, selected, true);
        for (SingNoteGraphicsObject *member : s->getNoteItemsFor(group.notes())) {
            if (!seen.contains(member)) {
                seen.insert(member);
                originals.append(member);
            }
        }
    }
    NoteItemList copies;
    for (const SingNoteGraphicsObject *original : std::as_const(originals)) {
        if (SingNoteGraphicsObject *copy = original->clone())
            copies.append(copy);
    }
    // Sorted by shown order before they are handed to the scene; the stable sort keeps the
    // collected order for notes that compare equal.
    std::stable_sort(copies.begin(), copies.end(),
        [](const SingNoteGraphicsObject *a, const SingNoteGraphicsObject *b) {
            return SingPatternEditGraphicsScene::noteItemLess(a, b, SingPatternEditEnums::View);
        });
    for (SingNoteGraphicsObject *copy : std::as_const(copies)) {
        copy->setIsDragCopyPreviewItem(true);
        s->addDragCopyPreviewNoteItem(copy);
        copy->m_pressStartTick = copy->viewPos();
    }
    s->updateVisibilityOfDragCopyItems(event->modifiers());
    s->updateDragMoveCursor(event->modifiers());
}

void SingNoteGraphicsObject::applyMoveDrag(QGraphicsSceneMouseEvent *event)
{
    // Works out one time offset and one pitch offset for the gesture and passes them to the notes
    // or to their copies.
    SingPatternEditGraphicsScene *s = scene();
    RIRPianoScaleYAxisCalculator *calcY = s->scaleCalcY();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const bool copying = TimelineUtils::getDragMoveAction(modifiers) == 1;
    // Curves and anchors travel with moved notes; a copy leaves them where they are.
    s->setShouldMoveSelectParams(!copying);

    const QPointF scenePos = event->scenePos();
    // Measured from the tick of the press, so grabbing a note in its middle does not make its
    // start jump to the pointer.
    double dTick = s->getTickForPaintX(scenePos.x()) - m_pressTick;
    const bool folded = calcY && calcY->isMusicalScaleOn() && calcY->isMusicalScaleFoldOn();
    int dPitch = 0;
    // The pitch offset runs from the note's stored pitch to the row under the pointer: pitch 60
    // and row 63 give 3. In the folded scale both sides are fold rows, and a pitch without a row
    // (-1) gets no vertical move.
    if (calcY && m_note) {
        const int row = int(calcY->getSemitoneForPaintY(scenePos.y()));
        if (!folded) {
            dPitch = row - m_note->pitch();
        } else {
            const int tone = calcY->getMSFoldOnToneForNormalTone(m_note->pitch(), false);
            dPitch = tone == -1 ? 0 : row - tone;
        }
    }
    // Compared in scene distance, not in ticks and semitones: 40 right and 30 down keeps the time
    // offset and clears the pitch offset.
    if (modifiers & Qt::ShiftModifier) {
        // One axis: the one the pointer travelled farther on, time at equal travel.
        const QPointF travel = scenePos - m_pressScenePos;
        if (std::abs(travel.y()) <= std::abs(travel.x()))
            dPitch = 0;
        else
            dTick = 0;
    }
    s->updateVisibilityOfDragCopyItems(modifiers);
    s->updateDragMoveCursor(modifiers);

    // The cast cuts towards zero, so 12.7 becomes 12 and -12.7 becomes -12.
    const int ticks = int(dTick);
    if (copying) {
        if (dTick != 0)
            dragCopyHMove(ticks);
        if (dPitch != 0) {
            // A folded offset counts rows of the folded scale rather than semitones, so the two
            // kinds need separate functions.
            if (folded)
                dragCopyVMoveMusicalScaleFoldOn(dPitch);
            else
                dragCopyVMove(dPitch);
        }
        return;
    }
    if (dTick != 0)
        hMove(ticks);
    if (dPitch != 0) {
        if (folded)
            vMoveMusicalScaleFoldOn(dPitch);
        else
            vMove(dPitch);
    }
}

void SingNoteGraphicsObject::applyConsonantDrag(QGraphicsSceneMouseEvent *event)
{
    // Moves the start of one consonant and derives its length from the distance to the next
    // boundary.
    SingPatternEditGraphicsScene *s = scene();
    const SingNoteGroupUI group = SingNoteGroupUI::getNoteGroupUIFor(m_state, this, true);
    if (group.isEmpty())
        return;
    group.selectAll();
    const int tick = int(s->getTickForPaintX(event->scenePos().x()));

    const bool head = m_dragHeadConsonantIndex >= 0;
    const int index = head ? m_dragHeadConsonantIndex : m_dragTailConsonantIndex;
    QList<int> lengths
        = head ? group.effectiveViewHeadConsonants() : group.effectiveViewTailConsonants();
    const QList<int> positions
        = head ? group.effectiveViewHeadConsonantsPos() : group.effectiveViewTailConsonantsPos();
    // The lists may have changed under the drag (a re-rounding): nothing to drag then.
    if (index < 0 || index >= positions.size() || positions.size() != lengths.size())
        return;

    // The boundary may move up to the start of the next consonant. The last head consonant ends at
    // the group's start, the last tail consonant at the end of the tail.
    const int start = positions.at(index);
    int next = 0;
    if (index + 1 < positions.size())
        next = positions.at(index + 1);
    else
        next = head ? group.viewPos() : group.effectiveViewTailConsonantEnd();
    // The furthest left is a span of time before the present start, so it goes through local time
    // and back to ticks.
    const int low = int(
        s->timeToTickLocal(s->tickToTimeLocal(start) - m_state->consonantLengthMaxLimit()));
    // The start stays at least one tick before the next boundary. With next at 480, a pointer at
    // 500 gives start 479 and length 1, and one at 400 gives length 80, unless low lies further
    // right.
    const int newStart = std::max(low, std::min(tick, next - 1));
    lengths[index] = next - newStart;

    lengths = head ? roundHeadConsonants(lengths) : roundTailConsnoants(lengths);
    beginPreview();
    if (head)
        group.setPreviewHeadConsonants(lengths);
    else
        group.setPreviewTailConsonants(lengths);
    refresh(QRectF(), false);
    m_state->updateHorizontalExtendFromSelectedNotes();
}

// ---- release ------------------------------------------------------------------------------------

void SingNoteGraphicsObject::doMouseReleaseEvent(
    Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPointF, QPoint screenPos)
{
    // Weak pointers, because committing or the context menu may destroy the scene, the state or
    // items; they are tested again before later use.
    const QPointer<SingPatternEditGraphicsScene> s = scene();
    const QPointer<SingPatternEditState> state = m_state;
    if (!s || !state)
        return;

    // Collected before the click handling below changes the selection, so that notes which leave
    // it still get their drag state reset.
    QList<QPointer<SingNoteGraphicsObject>> targets;
    for (SingNoteGraphicsObject *item : s->selectedNoteItems())
        targets.append(item);
    if (!isSelected()) {
        QOV_LOG_WARN << "Mouse release triggered on a not-selected note!";
        targets.append(this);
    }

    const QPointer<SingNoteGraphicsObject> self(this);
    const NoteDragAction action = m_dragAction;
    const QPointF pressPos = m_pressPos;

    // A left press that never became a drag is a click, and the selection rules are applied on
    // release.
    if (button == Qt::LeftButton
        && (action == NoteDragAction::None || action == NoteDragAction::Pressed)
        && blockRect().contains(pressPos))
        releaseClickSelection(modifiers);

    // Has to come before the commit: the copy takes its notes from the selection, and
    // commitGesture compares the selection with the one at the press.
    if (action == NoteDragAction::Move && m_moveChangedSelection) {
        m_moveStartSelection.apply(state, SingNoteSelectionSnapshot::NoteSelection);
        m_moveChangedSelection = false;
    }
    if (action == NoteDragAction::Move && TimelineUtils::getDragMoveAction(modifiers) == 1)
        commitDragCopy();
    else
        commitGesture();

    if (self && s && button == Qt::RightButton && action != NoteDragAction::LeftClip
        && action != NoteDragAction::RightClip && action != NoteDragAction::Move
        && blockRect().contains(pressPos) && !s->selectedNoteItems().isEmpty())
        showContextMenu(screenPos);

    for (const QPointer<SingNoteGraphicsObject> &target : std::as_const(targets)) {
        if (target)
            target->resetDragState();
        if (state)
            state->resetLastHintedPitch();
    }
    // This item is reset as well, since it need not be among the targets.
    if (self)
        resetDragState();
    if (state)
        state->resetLastHintedPitch();
    if (s) {
        s->setShouldMoveSelectParams(false);
        s->resetCurrNoteDragAction();
        s->resetCurrNoteDragActionSource();
        s->clearDragCopyPreviewNoteItems();
    }
}

void SingNoteGraphicsObject::releaseClickSelection(Qt::KeyboardModifiers modifiers)
{
    // Handles a finished click. The last single-selected note is the anchor of a Shift range.
    SingPatternEditGraphicsScene *s = scene();
    SingPatternEditState *state = m_state;
    SingNoteGraphicsObject *last = state->lastSingleSelectTriggeredNote();
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool control = modifiers & Qt::ControlModifier;

    if (shift && last && last != this && last->note() && m_note) {
        // Either note may come first, and both ends count: with the anchor at 960 and this note at
        // 480, the notes starting from 480 to 960 are selected. The anchor stays, so the next
        // Shift click spans from it again.
        const int lo = std::min(last->note()->pos(), m_note->pos());
        const int hi = std::max(last->note()->pos(), m_note->pos());
        NoteItemList range;
        for (SingNoteGraphicsObject *item : s->noteItems()) {
            const int pos = item->note() ? item->note()->pos() : item->viewPos();
            if (lo <= pos && pos <= hi)
                range.append(item);
        }
        // With Control held too, the range is added to the present selection.
        if (!control)
            s->clearSelection();
        for (SingNoteGraphicsObject *item : std::as_const(range))
            item->setSelected(true);
    } else {
        if (!shift || !last)
            state->setLastSingleSelectTriggeredNote(this);
        // Control toggles this note. The pitch is hinted before the toggle, while isSelected still
        // tells that the note is about to be selected.
        if (control) {
            if (state->editingPianoHintEnabled() && !isSelected())
                state->hintPitch(viewPitch(), false);
            setSelected(!isSelected());
            // With nothing left selected there is no anchor for a later Shift click.
            if (s->selectedItems().isEmpty())
                state->setLastSingleSelectTriggeredNote(nullptr);
        } else {
            // A plain click drops the other notes and leaves this one's own state as it was.
            const bool selected = isSelected();
            for (SingNoteGraphicsObject *item : s->selectedNoteItems()) {
                if (item != this)
                    item->setSelected(false);
            }
            setSelected(selected);
        }
        pushHideShadowOnNotSelected();
        update();
    }
    state->updateHorizontalSelectionFromSelectedNotes();
}

void SingNoteGraphicsObject::commitDragCopy()
{
    // Places the copy by way of the clipboard: the previews supply only the target start and the
    // pitches, and the notes come from the saved selection.
    SingPatternEditGraphicsScene *s = scene();
    RIRUndoStack *stack = RIRUndoStack::instance();
    QOVClipboard *clipboard = QOVClipboard::instance();
    if (!s || !stack || !clipboard)
        return;
    // Start and pitches must be read first, as the calls below drop the previews and the copies
    // they come from.
    const double start = s->viewHorizontalSelectionRange().first;
    QHash<int, int> pitches;
    for (const SingNoteGraphicsObject *copy : s->dragCopyPreviewItems()) {
        // Keyed by the original start, which the clip's notes are matched by: a note at 480
        // dragged up to pitch 64 is stored as 480 and 64, and the clip note at 480 then gets 64.
        if (copy->note())
            pitches.insert(copy->note()->pos(), copy->viewPitch());
    }
    s->discardPreviews();
    s->clearDragCopyPreviewNoteItems();

    // Everything pushed up to endMacro becomes one undo step, so no path may leave the function
    // between the two calls.
    stack->beginMacro(QString());
    // The user's clipboard content is put aside here and brought back by restoreState, which has
    // to run whether or not notes were pasted.
    clipboard->saveState();
    s->hideShadows(nullptr);
    s->saveSelectionToClipboard(false);
    // Without notes to copy (the action focus elsewhere) the clip holds curves only and
    // there is nothing to place.
    if (clipboard->type() == QOVClipboard::Note) {
        NoteClip &clip = clipboard->notesRef();
        for (const std::shared_ptr<SingNoteInfo> &info : std::as_const(clip.notes)) {
            if (info && pitches.contains(info->pos))
                info->pitch = pitches.value(info->pos);
        }
        // A missing offset reads as 0, because toInt on an invalid QVariant gives 0.
        const int offset = clip.extras.value(QStringLiteral("groupCopyOffset")).toInt();
        s->pasteNotes(int(offset + start));
        s->commitPreviews(nullptr);
    }
    clipboard->restoreState();
    stack->endMacro();
}

void SingNoteGraphicsObject::commitGesture()
{
    SingPatternEditGraphicsScene *s = scene();
    SingPatternEditState *state = m_state;
    RIRUndoStack *stack = RIRUndoStack::instance();
    if (!s || !state || !stack)
        return;
    // Rounding comes before the commit so that the rounded consonant lengths are the ones
    // recorded.
    s->reRoundAllConsontantLength();
    auto *parent = new QUndoCommand();
    s->commitPreviews(parent);
    const SingNoteSelectionSnapshot now = SingNoteSelectionSnapshot::takeSnapshot(state);
    // Compared with the selection at the press, so a click that only changes the selection is an
    // undo step too, and one that changes nothing is not.
    if (now != m_pressSelection)
        new NoteSelectCommand(state, m_pressSelection, now, parent);
    // push hands ownership to the stack and would list even an empty command as a step, so an
    // empty one is deleted instead.
    if (parent->childCount() > 0)
        stack->push(parent);
    else
        delete parent;
}

void SingNoteGraphicsObject::resetDragState()
{
    // The start tick and the consonant indices go to -1 because 0 is a valid value for them.
    m_dragAction = NoteDragAction::None;
    m_pressScenePos = QPointF();
    m_pressTick = 0;
    m_pressStartTick = -1;
    m_dragHeadConsonantIndex = -1;
    m_dragTailConsonantIndex = -1;
    m_moveChangedSelection = false;
}

void SingNoteGraphicsObject::fakeReleaseMouse(QPoint globalPos)
{
    // Ends a gesture without a mouse event, using the button remembered from the press. A null
    // press position is taken as no press, and nothing happens.
    SingPatternEditGraphicsScene *s = scene();
    SingPatternEditView *view = m_state ? m_state->view() : nullptr;
    if (m_pressPos.isNull() || !s || !m_state || !view)
        return;
    // A null QPoint is (0, 0); the cursor's present position takes its place.
    if (globalPos.isNull())
        globalPos = QCursor::pos(view->screen());
    doMouseReleaseEvent(
        m_pressButton, QGuiApplication::keyboardModifiers(), QPointF(), globalPos);
}
