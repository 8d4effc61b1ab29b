// Pointer and key routing of the piano-roll scene: which tool gets an event, the caret
// click on empty space, the press selection from the piano keys and the context menu.

#include "Feature/Create/Assemble/PatternEdit/Sing/Scene/SingPatternEditGraphicsScene.h"

#include <QAction>
#include <QCoreApplication>
#include <QCursor>
#include <QGraphicsSceneMouseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QPointingDevice>
#include <QUndoCommand>

#include <algorithm>

#include "Base/UIKit/Menu/CommonMenu.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSManager.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRPianoScaleXAxisCalculator.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRPianoScaleYAxisCalculator.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/SingNoteGraphicsObject.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/Pitch/NotePitchLayer.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/View/SingPatternEditView.h"
#include "Feature/Create/Assemble/Topbar/RIRTopbarModel.h"
#include "Feature/Create/CreateManager.h"
#include "Feature/Create/RIRAssembler.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"
#include "Feature/SystemMenu/SystemMenuCenter.h"

namespace {

// Restores the selected notes and the horizontal range together, so the two cannot drift apart
// when a snapshot is applied.
constexpr int kSnapshotAll
    = SingNoteSelectionSnapshot::NoteSelection | SingNoteSelectionSnapshot::HorizontalRange;

// Keypad and group-switch bits say where a key is, not which modifiers are held.
Qt::KeyboardModifiers heldModifiers(Qt::KeyboardModifiers modifiers)
{
    // The result can be compared with == as keyPressEvent does for Ctrl+E; a keypad bit left in
    // would make that comparison fail.
    return modifiers
        & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

} // namespace

// ---- routing by tool ------------------------------------------------------------------------

bool SingPatternEditGraphicsScene::isPitchMode() const
{
    // True implies that m_singState is set, which is why the pitch branch of mousePressEvent uses
    // it without a test.
    return m_singState && m_singState->toolMode() == PianoTools::PTM_Pitch;
}

bool SingPatternEditGraphicsScene::isScissorTool() const
{
    return m_singState && m_singState->toolMode() == PianoTools::PTM_Mouse
        && m_singState->mouseModeTool() == PianoTools::PMT_Scissors;
}

// The pitch layer comes first, then the scissors, then the ordinary mouse handling. The first two
// return early, so a press is handled by one tool.
void SingPatternEditGraphicsScene::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (isPitchMode()) {
        // The layer must get the press first, because the check below reads the smoothing state
        // that this press leaves behind.
        if (m_pitchLayer)
            m_pitchLayer->mousePressEvent(event);
        // A smoothing drag is one undo step of its own: only a press over nothing moves the
        // caret.
        if (m_singState->pitchModeTool() == PianoTools::PIT_Smooth
            && !(m_pitchLayer && m_pitchLayer->smoothTool()->opState() == 2))
            emptySpacePressSteps(event, false);
        return;
    }
    if (isScissorTool()) {
        scissorMousePressEvent(event);
        return;
    }
    emptySpacePressSteps(event, true);
}

void SingPatternEditGraphicsScene::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (isPitchMode()) {
        if (m_pitchLayer)
            m_pitchLayer->mouseMoveEvent(event);
        return;
    }
    if (isScissorTool()) {
        // A plain move passes 0, while pressing and releasing Control pass 2 and 1 through
        // keyScissorSteps.
        updateScissorToolPosition(event->scenePos(), 0);
        return;
    }
    // The default handling lets a dragged item take the move. The note being painted follows the
    // pointer only if the event stays unaccepted.
    TimelineGraphicsScene::mouseMoveEvent(event);
    if (!event->isAccepted())
        previewNotePaintingExclusive(
            getCellConsideredTickForPaintX(event->scenePos().x(), CellMode::Round));
}

void SingPatternEditGraphicsScene::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    // Runs before the tool is looked at, because the press may have opened an undo macro that has
    // to be closed whichever tool is active now. A false result drops the release altogether.
    if (!commonReleaseSteps(event))
        return;
    if (isPitchMode()) {
        if (m_pitchLayer)
            m_pitchLayer->mouseReleaseEvent(event);
        return;
    }
    if (SingPatternEditView *view = m_singState ? m_singState->view() : nullptr)
        view->setCursorByTool();
    if (isScissorTool()) {
        // A right click shows the menu, and the scissors still get the release afterwards to
        // finish their own handling.
        if (event->button() == Qt::RightButton)
            showScissorMenu(event);
        scissorMouseReleaseEvent(event);
        return;
    }
    TimelineGraphicsScene::mouseReleaseEvent(event);
    // The copies are cleared after the default handling, so the items have already seen the
    // release that ends their drag.
    clearDragCopyPreviewNoteItems();
    // The scene's menu is for empty space: an accepted release or any item under the pointer ends
    // the handling here.
    if (event->isAccepted() || hasItemAt(event->scenePos()))
        return;
    if (event->button() == Qt::RightButton)
        showContextMenu(event);
}

void SingPatternEditGraphicsScene::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    if (isPitchMode()) {
        if (!notePainting && m_pitchLayer)
            m_pitchLayer->mouseDoubleClickEvent(event);
        return;
    }
    if (isScissorTool() || notePainting)
        return;
    TimelineGraphicsScene::mouseDoubleClickEvent(event);
    // notePainting is tested a second time because the default handling has run since the first
    // test.
    if (event->isAccepted() || event->button() != Qt::LeftButton || notePainting)
        return;
    // Qt sends a double click in place of the second press, so painting has to be started from
    // here; mousePressEvent does not see that press.
    beginNotePainting(getCellConsideredTickForPaintX(event->scenePos().x(), CellMode::Round),
        pitchForPaintY(event->scenePos().y()));
}

void SingPatternEditGraphicsScene::keyPressEvent(QKeyEvent *event)
{
    if (isPitchMode()) {
        if (m_pitchLayer)
            m_pitchLayer->keyPressEvent(event);
        return;
    }
    // Left alone while a lyric is being edited, so Ctrl+E then goes on through the normal key
    // handling.
    if (!m_lyricEditingNote && heldModifiers(event->modifiers()) == Qt::ControlModifier
        && event->key() == Qt::Key_E && !selectedNoteItems().isEmpty()) {
        event->accept();
        editSelectedNoteLyricInLyricBox();
        return;
    }
    if (isScissorTool())
        keyScissorSteps(Qt::Key(event->key()), 2);
    // While a note is being painted, neither the default handling nor the arrow key commands run,
    // so the notes cannot be edited under the stroke.
    if (notePainting)
        return;
    // A modifier can change in the middle of a drag without the pointer moving. Cursor, drag
    // copies and drag position are each brought up to date from the key event.
    updateDragMoveCursor(event->modifiers());
    updateVisibilityOfDragCopyItems(event->modifiers());
    fakeMouseMoveWhileNoteDragging(event);
    QGraphicsScene::keyPressEvent(event);
    if (event->isAccepted())
        return;
    // The event arrives here ignored, so it is accepted first and given back only when
    // keyPressHandler reports that the key has no action.
    event->accept();
    if (!keyPressHandler(QKeyCombination(event->modifiers(), Qt::Key(event->key()))))
        event->ignore();
}

// Mirrors the press for modifiers and the scissor mark. No note command runs on release, so
// holding and letting go of a key edits once per press event.
void SingPatternEditGraphicsScene::keyReleaseEvent(QKeyEvent *event)
{
    if (isPitchMode()) {
        if (m_pitchLayer)
            m_pitchLayer->keyReleaseEvent(event);
        return;
    }
    if (isScissorTool())
        keyScissorSteps(Qt::Key(event->key()), 1);
    if (notePainting)
        return;
    updateDragMoveCursor(event->modifiers());
    updateVisibilityOfDragCopyItems(event->modifiers());
    fakeMouseMoveWhileNoteDragging(event);
    QGraphicsScene::keyReleaseEvent(event);
}

void SingPatternEditGraphicsScene::keyScissorSteps(Qt::Key key, int mode)
{
    // Control suspends snapping while held; its press and release move the cut mark. An
    // exact match: a bit test against its code would also take other special keys.
    if (key != Qt::Key_Control)
        return;
    QPointF scenePos;
    // Without a view there is no scene position, and the cut mark stays where it is.
    if (cursorScenePos(&scenePos))
        updateScissorToolPosition(scenePos, mode);
}

// ---- press on empty space -------------------------------------------------------------------

void SingPatternEditGraphicsScene::emptySpacePressSteps(
    QGraphicsSceneMouseEvent *event, bool runDefault)
{
    // The steps are: let the items have the press, restore the selection, move the caret undoably,
    // then start painting if the pen is active. commonReleaseSteps finishes what is opened here.
    SingPatternEditState *state = m_singState;
    if (notePainting || !state)
        return;
    // Has to be taken before the default handling, which may already clear the selection.
    const SingNoteSelectionSnapshot before = SingNoteSelectionSnapshot::takeSnapshot(state);
    if (runDefault)
        TimelineGraphicsScene::mousePressEvent(event);
    // An accepted press belongs to an item or, when the default handling is skipped, to whatever
    // the caller passed the event to.
    if (event->isAccepted())
        return;

    const bool middle = event->button() == Qt::MiddleButton;
    const QPointF pos = event->scenePos();
    // The default handling clears the selection on a press into empty space; the caret
    // click below makes that change itself, undoably.
    if (selectedItems().isEmpty() && !middle)
        before.apply(state, kSnapshotAll);

    const bool itemAtPoint = hasItemAt(pos);
    // The caret and a painted note use this snapped tick; the test against the selection below
    // uses the exact one, so a click just outside a range is not rounded into it.
    const int snappedTick = getCellConsideredTickForPaintX(pos.x(), CellMode::Round);
    if (!middle && !itemAtPoint && !(event->modifiers() & Qt::ShiftModifier)) {
        const double tick = getTickForPaintX(pos.x());
        const auto [begin, end] = state->horizontalSelectionRange();
        // A right press inside a range keeps the range, so that the menu shown on release can act
        // on it. With a range of 480 to 1920, a press at 1000 keeps it and one at 2000 moves the
        // caret.
        const bool keepForMenu = event->button() == Qt::RightButton && !state->isLineSelection()
            && begin <= tick && tick <= end;
        if (!keepForMenu) {
            auto *command = new QUndoCommand();
            // Kept in a member because the comparison happens on release: commonReleaseSteps
            // records one selection command for everything that changed between press and release.
            m_pressSnapshot = SingNoteSelectionSnapshot::takeSnapshot(state);
            m_pressSnapshotValid = true;
            clearSelection();
            state->askCaretChange(state->currTrackIndex(), snappedTick, true);
            // Playback in progress is not moved to the new caret; the automatic paging is
            // suspended instead. When stopped, the playback position tries to follow the caret.
            if (state->isPlaying()) {
                MainStudioWidget *studio = CreateManager::instance()
                    ? CreateManager::instance()->getMainStudioWidget()
                    : nullptr;
                if (studio && studio->assembler())
                    studio->assembler()->topbarModel()->tempCancelAutoPage();
            } else {
                state->tryChangePlaybackPositionToCaret(false);
            }
            // Given a parent, hideShadows only collects its commands, so the child count tells
            // whether there is anything to push.
            hideShadows(command);
            if (command->childCount() > 0) {
                RIRUndoStack *stack = RIRUndoStack::instance();
                // The macro stays open until the release, so the hidden shadows and the selection
                // change become one undo step. QUndoStack allows no undo or redo while a macro is
                // open, which makes the closing call essential.
                stack->beginMacro(QString());
                stack->push(command);
                m_pressMacroOpen = true;
            } else {
                delete command;
            }
        }
    }
    // A press with Control held keeps the remembered note, and so does a press on an item or with
    // the middle button.
    if (!middle && !itemAtPoint && !(event->modifiers() & Qt::ControlModifier))
        state->setLastSingleSelectTriggeredNote(nullptr);
    // The pen paints on the press itself, with the left button on empty space, and not while a
    // lyric is being edited.
    if (!itemAtPoint && state->toolMode() == PianoTools::PTM_Mouse
        && state->mouseModeTool() == PianoTools::PMT_Pen && event->button() == Qt::LeftButton
        && !m_lyricEditingNote)
        beginNotePainting(snappedTick, pitchForPaintY(pos.y()));
}

// Returns false when another button is released during painting; the painting then goes on, and
// the pending snapshot and macro wait for the left button.
bool SingPatternEditGraphicsScene::commonReleaseSteps(QGraphicsSceneMouseEvent *event)
{
    if (notePainting && event->button() != Qt::LeftButton)
        return false;
    // The flag is cleared first, so a snapshot is compared once. An unchanged selection adds no
    // command.
    if (m_pressSnapshotValid) {
        m_pressSnapshotValid = false;
        if (m_singState) {
            const SingNoteSelectionSnapshot after
                = SingNoteSelectionSnapshot::takeSnapshot(m_singState);
            if (after != m_pressSnapshot)
                RIRUndoStack::instance()->push(
                    new NoteSelectCommand(m_singState, m_pressSnapshot, after));
        }
    }
    // Closed after the selection command is pushed, so that command is still inside, and before
    // endNotePainting, so that a painted note does not fall into this macro.
    if (m_pressMacroOpen) {
        m_pressMacroOpen = false;
        RIRUndoStack::instance()->endMacro();
    }
    endNotePainting();
    return true;
}

bool SingPatternEditGraphicsScene::hasItemAt(const QPointF &scenePos) const
{
    // Any graphics item counts, not just notes, so every kind of item blocks the caret click and
    // the scene's menu.
    return !items(scenePos, Qt::IntersectsItemShape, Qt::DescendingOrder).isEmpty();
}

int SingPatternEditGraphicsScene::pitchForPaintY(double y) const
{
    // Without a vertical calculator there is no pitch to give, and the result is -1.
    if (!m_scaleCalcY)
        return -1;
    const int row = int(m_scaleCalcY->getSemitoneForPaintY(y));
    // With the folded scale the rows on screen are not consecutive semitones, so the row is
    // translated back to a real pitch.
    if (m_scaleCalcY->isMusicalScaleOn() && m_scaleCalcY->isMusicalScaleFoldOn())
        return m_scaleCalcY->getNormalToneForMSFoldOnTone(row);
    return row;
}

bool SingPatternEditGraphicsScene::cursorScenePos(QPointF *scenePos) const
{
    SingPatternEditView *view = m_singState ? m_singState->view() : nullptr;
    if (!view)
        return false;
    // Read from the system cursor, because key events, which this serves, carry no scene position.
    const QPoint viewportPos = view->viewport()->mapFromGlobal(QCursor::pos());
    *scenePos = view->mapToScene(viewportPos);
    return true;
}

// ---- context menus --------------------------------------------------------------------------

void SingPatternEditGraphicsScene::showContextMenu(QGraphicsSceneMouseEvent *event)
{
    SingPatternEditState *state = m_singState;
    SystemMenuCenter *center = SystemMenuCenter::instance();
    if (!state || !center)
        return;
    const double tick = getTickForPaintX(event->scenePos().x());
    const auto [begin, end] = state->horizontalSelectionRange();
    // The same inclusive test as on the press, so a range kept for the menu is also recognised by
    // it. A line selection counts as outside.
    const bool insideSelection = !state->isLineSelection() && begin <= tick && tick <= end;

    auto *menu = new CommonMenu(nullptr);
    const auto add = [&](SystemMenuAction::ActionType type) {
        menu->addAction(center->createAction(type, menu));
    };
    if (insideSelection) {
        addNoteSelectionMenuHead(menu);
    } else {
        add(SystemMenuAction::Paste);
        add(SystemMenuAction::Split);
        menu->addSeparator();
        add(SystemMenuAction::SelectAll);
        menu->addSeparator();
        if (event->modifiers() & Qt::ShiftModifier) {
            // The context is the scene: once it is gone the entries do nothing.
            QAction *sequence = menu->addAction(tr("导出 QOVSequence 文件..."));
            connect(sequence, &QAction::triggered, this, [this] {
                // The pattern is looked up when the entry is triggered, as the menu may stay open
                // while the current pattern changes.
                if (m_singState && m_singState->currPattern())
                    SVSManager::instance()->exportQOVS(
                        m_singState->currPattern(), m_singState->currPlaybackPosition());
            });
            QAction *list = menu->addAction(tr("导出 QOVSequence List文件..."));
            connect(list, &QAction::triggered, this, [this] {
                if (m_singState && m_singState->currPattern())
                    SVSManager::instance()->exportQOVL(m_singState->currPattern());
            });
            menu->addSeparator();
        }
    }
    addCommonMenuTail(menu);
    // popup returns at once, so the menu has to outlive this function and is created on the heap.
    menu->popup(event->screenPos());
}

void SingPatternEditGraphicsScene::showScissorMenu(QGraphicsSceneMouseEvent *event)
{
    // Both are checked here because addCommonMenuTail uses them without a test of its own.
    if (!m_singState || !SystemMenuCenter::instance())
        return;
    auto *menu = new CommonMenu(nullptr);
    addCommonMenuTail(menu);
    menu->popup(event->screenPos());
}

void SingPatternEditGraphicsScene::addNoteSelectionMenuHead(QMenu *menu)
{
    SystemMenuCenter *center = SystemMenuCenter::instance();
    for (const SystemMenuAction::ActionType type : {SystemMenuAction::Copy, SystemMenuAction::Paste,
             SystemMenuAction::Clone, SystemMenuAction::Cut, SystemMenuAction::Delete})
        menu->addAction(center->createAction(type, menu));
    menu->addSeparator();
    menu->addAction(center->createAction(SystemMenuAction::SelectAll, menu));
    menu->addSeparator();
}

void SingPatternEditGraphicsScene::addCommonMenuTail(QMenu *menu)
{
    menu->addAction(
        SystemMenuCenter::instance()->createAction(SystemMenuAction::ApplyLoopRange, menu));
    // The submenu is optional: without one, the menu ends with the loop range entry.
    if (QMenu *cells = m_singState->createPianoCellControlMenu(menu))
        menu->addMenu(cells);
}

// ---- press selection ------------------------------------------------------------------------

void SingPatternEditGraphicsScene::setPressSelectBeginPitch(int row)
{
    // The signal is sent on a real change only. The value is a row on screen, and -1 stands for no
    // row, as updatePressSelection tests it.
    if (m_pressSelectBeginPitch == row)
        return;
    m_pressSelectBeginPitch = row;
    emit pressSelectBeginPitchChanged();
}

void SingPatternEditGraphicsScene::setPressSelectEndPitch(int row)
{
    if (m_pressSelectEndPitch == row)
        return;
    m_pressSelectEndPitch = row;
    emit pressSelectEndPitchChanged();
}

// Rebuilds the selection from the two rows each time, so notes outside the new span lose their
// selection. If either row is -1, nothing is selected.
void SingPatternEditGraphicsScene::updatePressSelection()
{
    SingPatternEditState *state = m_singState;
    if (!state)
        return;
    const SingNoteSelectionSnapshot before = SingNoteSelectionSnapshot::takeSnapshot(state);
    clearSelection();
    if (m_pressSelectBeginPitch != -1 && m_pressSelectEndPitch != -1) {
        // The end may lie on either side of the beginning: from row 64 to row 60 selects rows 60
        // to 64.
        const int lo = std::min(m_pressSelectBeginPitch, m_pressSelectEndPitch);
        const int hi = std::max(m_pressSelectBeginPitch, m_pressSelectEndPitch);
        const bool folded = m_scaleCalcY && m_scaleCalcY->isMusicalScaleOn()
            && m_scaleCalcY->isMusicalScaleFoldOn();
        for (SingNoteGraphicsObject *item : std::as_const(m_noteItems)) {
            int row = item->viewPitch();
            // The bounds are folded rows, so the note's pitch is converted to match. A note that
            // gets -1 has no row in the fold and stays unselected.
            if (folded)
                row = m_scaleCalcY->getMSFoldOnToneForNormalTone(row, false);
            if (row != -1 && lo <= row && row <= hi)
                item->setSelected(true);
        }
    }
    // The horizontal range has to follow the new selection before the second snapshot, or redo
    // would bring back the old range.
    state->updateHorizontalSelectionFromSelectedNotes();
    const SingNoteSelectionSnapshot after = SingNoteSelectionSnapshot::takeSnapshot(state);
    RIRUndoStack::instance()->push(new NoteSelectCommand(state, before, after));
}

// ---- drag modifiers -------------------------------------------------------------------------

void SingPatternEditGraphicsScene::fakeMouseMoveWhileNoteDragging(QKeyEvent *event)
{
    // Acts during a note drag only. The drag reads modifiers from mouse events, so a move at the
    // unchanged position makes it take account of the key.
    if (m_currNoteDragActionSource.isNull())
        return;
    SingPatternEditView *view = m_singState ? m_singState->view() : nullptr;
    if (!view)
        return;
    QWidget *viewport = view->viewport();
    const QPoint globalPos = QCursor::pos();
    const QPointF localPos = viewport->mapFromGlobal(globalPos);
    const Qt::MouseButtons buttons = QGuiApplication::mouseButtons();
    // Posted, not sent: the move is handled after the current key event, and Qt's event queue owns
    // and deletes it.
    QCoreApplication::postEvent(viewport,
        new QMouseEvent(QEvent::MouseMove, localPos, QPointF(globalPos),
            Qt::MouseButton(buttons.toInt()), buttons, event->modifiers(),
            QPointingDevice::primaryPointingDevice()));
}

// ---- note-aware snapping --------------------------------------------------------------------

int SingPatternEditGraphicsScene::getWithNoteCelledTickForPaintX(
    double x, CellMode mode, bool noteBoundRequired) const
{
    return getWithNoteCelledTickForTick(int(getTickForPaintX(x)), mode, noteBoundRequired);
}

int SingPatternEditGraphicsScene::getWithNoteCelledTickForTick(
    int tick, CellMode mode, bool noteBoundRequired) const
{
    // Snapping is done in project ticks. If a pattern begins at project tick 100 on a grid of 480,
    // scene tick 370 is 470 in the project, snaps to 480 and returns as 380.
    const int global = int(sceneTickToGlobal(tick));
    int result = 0;
    // Another kind of calculator knows no note bounds; the plain grid is used then, and
    // noteBoundRequired has no influence on the lookup.
    if (auto *calc = dynamic_cast<RIRPianoScaleXAxisCalculator *>(scaleCalcX()))
        result = calc->getWithNoteCelledTickForTick(global, mode, noteBoundRequired);
    else
        result = int(scaleCalcX()->getCelledTickForTick(global, mode));
    // -1 means that no note bound was found, not a tick before the scene.
    if (noteBoundRequired && result == -1)
        return -1;
    return int(globalTickToScene(result));
}

int SingPatternEditGraphicsScene::getWithNoteCellConsideredTickForPaintX(
    double x, CellMode mode, bool noteBoundRequired) const
{
    return getWithNoteCellConsideredTickForTick(int(getTickForPaintX(x)), mode, noteBoundRequired);
}

// Follows the same path as getWithNoteCelledTickForTick, but through the calculator's
// cell-considered calls.
int SingPatternEditGraphicsScene::getWithNoteCellConsideredTickForTick(
    int tick, CellMode mode, bool noteBoundRequired) const
{
    const int global = int(sceneTickToGlobal(tick));
    int result = 0;
    if (auto *calc = dynamic_cast<RIRPianoScaleXAxisCalculator *>(scaleCalcX()))
        result = calc->getWithNoteCellConsideredTickForTick(global, mode, noteBoundRequired);
    else
        result = int(scaleCalcX()->getCellConsideredTickForTick(global, mode));
    // Returned before the conversion to scene ticks, which could turn -1 into an ordinary-looking
    // position.
    if (noteBoundRequired && result == -1)
        return -1;
    return int(globalTickToScene(result));
}
