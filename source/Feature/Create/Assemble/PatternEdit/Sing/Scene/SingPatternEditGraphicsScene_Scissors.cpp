// The scissor tool: hovering a note shows where a cut would fall; a left press starts the
// cut with both parts in preview, dragging moves it, the release commits it as one undo step.

#include "Feature/Create/Assemble/PatternEdit/Sing/Scene/SingPatternEditGraphicsScene.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QUndoCommand>

#include "Base/Core/Assert/QOVAssert.h"
#include "Component/Project/Pattern/AnchorChangeInfo.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/SingNote.h"
#include "Component/Project/SingNoteInfo.h"
#include "Component/Project/Track/SingTrack.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/SingNoteGraphicsObject.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"
#include "Feature/Create/UndoStack/FacePCommands.h"
#include "Feature/Create/UndoStack/NotePitchCommands.h"
#include "Feature/Create/UndoStack/NoteSelectionCommand.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"

namespace {

constexpr int kSnapshotAll
    = SingNoteSelectionSnapshot::NoteSelection | SingNoteSelectionSnapshot::HorizontalRange;

} // namespace

void SingPatternEditGraphicsScene::updateScissorToolPosition(QPointF scenePos, int mode)
{
    if (m_noteSplitting) {
        moveScissorCut(scenePos.x());
        return;
    }
    if (mode < 0 || mode > 2) {
        qov_unreachable_online(__FILE__, __LINE__);
        return;
    }

    QGraphicsItem *top = itemAt(scenePos, QTransform());
    auto *over = top ? qobject_cast<SingNoteGraphicsObject *>(top->toGraphicsObject()) : nullptr;
    if (!over) {
        clearScissorMark();
        return;
    }

    const double x = scenePos.x();
    int tick = 0;
    switch (mode) {
    case 0:
        tick = getCellConsideredTickForPaintX(x, CellMode::Round);
        break;
    case 1:
        tick = getCelledTickForPaintX(x, CellMode::Round);
        break;
    default:
        tick = int(getTickForPaintX(x));
        break;
    }

    // By time only: the pointer may be over one note while the tick falls into another.
    SingNoteGraphicsObject *target = nullptr;
    for (SingNoteGraphicsObject *item : std::as_const(m_noteItems)) {
        if (item->viewPos() < tick && tick < item->viewEnd()) {
            target = item;
            break;
        }
    }
    if (!target) {
        clearScissorMark();
        return;
    }
    // Too near an end: the mark that was shown stays.
    if (tick - target->viewPos() < kScissorMargin || target->viewEnd() - tick < kScissorMargin)
        return;

    m_noteSplitHoveringX = getPaintXForTick(tick);
    m_noteSplitHoveringNoteUIObj = target;
    m_noteSplitHoveringTick = tick;
    update();
}

SingNoteGraphicsObject *SingPatternEditGraphicsScene::scissorHoverNote() const
{
    return m_noteSplitHoveringNoteUIObj;
}

void SingPatternEditGraphicsScene::clearScissorMark()
{
    m_noteSplitHoveringX = -1.0;
    m_noteSplitHoveringNoteUIObj = nullptr;
    m_noteSplitHoveringTick = -1;
    update();
}

void SingPatternEditGraphicsScene::scissorMousePressEvent(QGraphicsSceneMouseEvent *event)
{
    SingPatternEditState *state = m_singState;
    if (!state || event->button() != Qt::LeftButton)
        return;
    // A cut whose release never came (the window lost the pointer grab) is dropped rather
    // than left half done.
    if (m_noteSplitting)
        dropScissorCut();
    // A press without a move since the last mark (a tool switched by key) cuts where it is.
    updateScissorToolPosition(event->scenePos(), 0);

    SingNoteGraphicsObject *left = m_noteSplitHoveringNoteUIObj;
    if (!left || !left->note())
        return;
    A_ASSERT(m_noteSplitHoveringTick > 0);
    if (m_noteSplitHoveringTick <= 0)
        return;
    event->accept();

    m_noteSplitting = true;
    const int cut = m_noteSplitHoveringTick;
    SingNoteGraphicsObject *right = makeScissorRightItem(left, cut, left->viewEnd());
    m_noteSplitRightNoteUIObj = right;

    left->beginPreview();
    left->setPreviewDur(cut - left->viewPos());
    addNoteItem(right);

    m_noteSplitCommandParent = new QUndoCommand();
    m_noteSplitBeginSnapshot = SingNoteSelectionSnapshot::takeSnapshot(state);

    clearSelection();
    right->setSelected(true);
    right->beginPreview();
}

SingNoteGraphicsObject *SingPatternEditGraphicsScene::makeScissorRightItem(
    SingNoteGraphicsObject *left, int begin, int end)
{
    auto info
        = std::make_shared<SingNoteInfo>(begin, end - begin, left->viewPitch(), QStringLiteral("-"),
            Syllable(), left->note()->language(), QList<int>(), QList<int>(), nullptr, 0);
    return new SingNoteGraphicsObject(
        m_singState, scaleCalcX(), m_scaleCalcY, std::make_shared<SingNote>(info), nullptr);
}

void SingPatternEditGraphicsScene::moveScissorCut(double x)
{
    SingNoteGraphicsObject *left = m_noteSplitHoveringNoteUIObj;
    SingNoteGraphicsObject *right = m_noteSplitRightNoteUIObj;
    if (!left || !right || !left->note()) {
        // The note went away under the cut (an undo, a rebuild): nothing left to cut.
        dropScissorCut();
        return;
    }
    const int tick = getCellConsideredTickForPaintX(x, CellMode::Round);
    const int start = left->note()->pos();
    const int end = left->note()->endPos();
    if (tick - start < kScissorMargin || end - tick < kScissorMargin) {
        left->setPreviewDur(left->note()->dur());
        right->hide();
        m_noteSplitHoveringTick = -1;
        return;
    }
    left->setPreviewDur(tick - start);
    right->show();
    right->setSelected(true);
    right->setPreviewPos(tick);
    right->setPreviewEnd(end);
    m_noteSplitHoveringTick = tick;
}

void SingPatternEditGraphicsScene::scissorMouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    // Only the button that started the cut ends it.
    if (!m_noteSplitting || event->button() != Qt::LeftButton)
        return;
    SingPatternEditState *state = m_singState;
    SingNoteGraphicsObject *left = m_noteSplitHoveringNoteUIObj;
    SingNoteGraphicsObject *right = m_noteSplitRightNoteUIObj;
    if (!state || !left || !right || m_noteSplitHoveringTick < 1) {
        dropScissorCut();
        return;
    }

    // A cut dragged away from where it started: the right part's note is made anew at its
    // final place, so that its commit is a plain addition and carries no curves along.
    if (right->note()->pos() != right->previewPos()
        || right->note()->endPos() != right->previewEnd()) {
        SingNoteGraphicsObject *moved
            = makeScissorRightItem(left, right->previewPos(), right->previewEnd());
        removeNoteItem(right);
        delete right;
        right = moved;
        m_noteSplitRightNoteUIObj = right;
        addNoteItem(right);
        right->setSelected(true);
        right->beginPreview();
    }

    const RangeCurves rightCurves = takeRangeCurves(right->previewPos(), right->previewEnd());
    QUndoCommand *parent = m_noteSplitCommandParent;
    m_noteSplitCommandParent = nullptr;
    reRoundAllConsontantLength();
    commitPreviews(parent);
    restoreRangeCurves(rightCurves, parent);
    const SingNoteSelectionSnapshot after = SingNoteSelectionSnapshot::takeSnapshot(state);
    new NoteSelectCommand(state, m_noteSplitBeginSnapshot, after, parent);
    m_noteSplitBeginSnapshot = SingNoteSelectionSnapshot();
    // The addition brings the right part's own item back on redo.
    removeNoteItem(right);
    delete right;
    RIRUndoStack::instance()->push(parent);
    emit state->noteSelectionChanged();
    endScissorCut();
}

void SingPatternEditGraphicsScene::dropScissorCut()
{
    delete m_noteSplitCommandParent;
    m_noteSplitCommandParent = nullptr;
    if (SingNoteGraphicsObject *right = m_noteSplitRightNoteUIObj) {
        removeNoteItem(right);
        delete right;
    }
    discardPreviews();
    if (m_singState)
        m_noteSplitBeginSnapshot.apply(m_singState, kSnapshotAll);
    m_noteSplitBeginSnapshot = SingNoteSelectionSnapshot();
    endScissorCut();
}

void SingPatternEditGraphicsScene::endScissorCut()
{
    m_noteSplitting = false;
    m_noteSplitHoveringX = -1.0;
    m_noteSplitHoveringNoteUIObj = nullptr;
    m_noteSplitRightNoteUIObj = nullptr;
    m_noteSplitCommandParent = nullptr;
    update();
}

void SingPatternEditGraphicsScene::drawScissorMark(QPainter *painter)
{
    SingPatternEditState *state = m_singState;
    if (!state || state->toolMode() != PianoTools::PTM_Mouse
        || state->mouseModeTool() != PianoTools::PMT_Scissors || m_noteSplitHoveringX <= 0
        || m_noteSplitting)
        return;
    SingNoteGraphicsObject *note = m_noteSplitHoveringNoteUIObj;
    if (!note || !note->QGraphicsItem::scene()) {
        QPointF pointer;
        if (cursorScenePos(&pointer))
            updateScissorToolPosition(pointer, 0);
        else
            clearScissorMark();
        note = m_noteSplitHoveringNoteUIObj;
        if (m_noteSplitHoveringX < 0 || !note)
            return;
    }

    const QRectF r = note->mapRectToScene(note->noteRect());
    const double x = m_noteSplitHoveringX;
    QColor sub = Qt::white;
    if (state->currTrack())
        sub = state->currTrack()->getSubColor();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(Qt::NoPen);
    painter->setBrush(sub);
    painter->drawRect(QRectF(x - 1.5, r.top(), 3, r.height() - 1));
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(QPen(Qt::white, 1));
    painter->drawLine(QLineF(x, r.top() - 2, x, r.top() + r.height() + 2));
    painter->restore();
}
