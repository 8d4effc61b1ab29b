// The mouse on a pattern item: selecting by the header, moving the selected patterns in time
// and across tracks, clipping shared edges, copying with Option, and the cursor that tells
// which of these a press would start.
#include "Feature/Create/Assemble/Track/Scene/Pattern/PatternBaseGraphicsObject.h"

#include <QApplication>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGuiApplication>
#include <QSet>
#include <QTransform>
#include <QUndoCommand>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "Component/Project/Pattern/BasePattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/Track/PatternTrack.h"
#include "Feature/Clipboard/QOVClipboard.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRTrackScaleYAxisCalculator.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineUtils.h"
#include "Feature/Create/Assemble/Track/Scene/TrackGraphicsScene.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "Feature/Create/UndoStack/PatternSelectionCommands.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"

namespace {

constexpr double kItemTop = 4.0;
constexpr double kHandleHalfWidth = 5.0;

using Cursor = CursorFactory::QovCustomCursors;

bool sameSelection(const PatternSelectionSnapshot &lhs, const PatternSelectionSnapshot &rhs)
{
    return lhs.trackIndex == rhs.trackIndex && lhs.pattern == rhs.pattern
        && lhs.horizontalRange == rhs.horizontalRange && lhs.verticalRange == rhs.verticalRange;
}

// Closes the drag's macro; a refused drag takes the whole macro back (a split made at its
// start included) and leaves nothing on the history, not even a redo step.
void closeMacro(RIRUndoStack *stack, bool refused)
{
    const int indexBefore = stack->index();
    stack->endMacro();
    // Only the outermost macro becomes a step of its own that can be taken back.
    if (!refused || stack->index() != indexBefore + 1)
        return;
    stack->undo();
    // An obsolete command is dropped by the redo instead of being redone.
    if (auto *command = const_cast<QUndoCommand *>(stack->command(stack->index()))) {
        command->setObsolete(true);
        stack->redo();
    }
}

} // namespace

// ---- hit test and cursor -----------------------------------------------------------------

int PatternBaseGraphicsObject::glanceHoverTarget(const QPointF &pos) const
{
    const double h = headerHeight();
    const bool headerHeightBand = pos.y() >= kItemTop && pos.y() <= h + kItemTop;
    if (headerHeightBand && std::abs(pos.x()) < kHandleHalfWidth)
        return 1;
    const double right = getPaintXForTick(viewDur(false));
    if (headerHeightBand && std::abs(pos.x() - right) < kHandleHalfWidth)
        return 2;
    if (!boundingRect().contains(pos))
        return 0;
    return pos.y() < h + kItemTop ? 3 : 4;
}

void PatternBaseGraphicsObject::updateCursor(const QPointF &pos, Qt::KeyboardModifiers modifiers)
{
    if (!scene() || !m_state)
        return;
    switch (m_dragAction) {
    case 2:
        m_state->setViewCursor(Cursor::StrechLeft);
        break;
    case 3:
        m_state->setViewCursor(Cursor::StrechRight);
        break;
    case 4:
        // Any refused item refuses the whole drag, also one that only follows this item.
        if (!scene()->canCommitPreview() && shouldDrawNotAllowedOverlay())
            m_state->setViewCursor(Cursor::Forbidden);
        else if (TimelineUtils::getDragMoveAction(modifiers) == 1)
            m_state->setViewCursor(Cursor::Clone);
        else
            m_state->setViewCursor(Cursor::CloseHand);
        break;
    case 0:
    case 1:
        if (isDragActionPreviewSrc()) {
            m_state->setViewCursor(Cursor::Forbidden);
            break;
        }
        switch (glanceHoverTarget(pos)) {
        case 3:
            m_state->setViewCursor(Cursor::OpenHand);
            break;
        case 2:
            m_state->setViewCursor(Cursor::StrechRight);
            break;
        case 1:
            m_state->setViewCursor(Cursor::StrechLeft);
            break;
        default:
            m_state->unsetViewCursor();
            break;
        }
        break;
    default:
        break;
    }
}

// Drag ghosts take no hover; the other action-transparent items (the conversion and
// recording previews) still show through updateCursor that they cannot be edited.
void PatternBaseGraphicsObject::hoverMoveEvent(QGraphicsSceneHoverEvent *event)
{
    if (!scene() || m_isDragActionPreviewSrc)
        return;
    updateCursor(event->pos(), QGuiApplication::keyboardModifiers());
}

void PatternBaseGraphicsObject::hoverLeaveEvent(QGraphicsSceneHoverEvent *event)
{
    Q_UNUSED(event)
    if (!scene() || m_isDragActionPreviewSrc || !m_state)
        return;
    m_state->unsetViewCursor();
}

// ---- press -------------------------------------------------------------------------------

void PatternBaseGraphicsObject::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    TrackGraphicsScene *s = scene();
    if (!s || !m_state)
        return;

    // A drag whose release never arrived (a lost grab) ends before anything else.
    if (const QPointer<PatternBaseGraphicsObject> source = s->currPatternDragActionSource()) {
        QGraphicsSceneMouseEvent release(QEvent::GraphicsSceneMouseRelease);
        release.setButton(event->button());
        release.setButtons(event->buttons());
        release.setModifiers(event->modifiers());
        release.setScenePos(event->scenePos());
        release.setPos(source == this ? event->pos() : source->mapFromScene(event->scenePos()));
        source->mouseReleaseEvent(&release);
    }

    if (shouldBeActionTransparent()) {
        event->ignore();
        return;
    }

    const QPointF pos = event->pos();
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const int target = glanceHoverTarget(pos);
    const bool onEdge = target == 1 || target == 2;

    if (clientAreaRect().contains(pos) && (!onEdge || shift)) {
        event->ignore();
        return;
    }
    if (headerRect().contains(pos) && shift && !onEdge) {
        extendSelectionOverThis();
        return;
    }

    m_pressSelectionSnapshot = PatternSelectionSnapshot::takeSnapshot(m_state);

    const Qt::MouseButton button = event->button();
    if ((button == Qt::LeftButton || button == Qt::RightButton) && !shift
        && headerPath().contains(pos) && !selectedHeaderPath().contains(pos)) {
        const int trackIndex = viewTrackIndex(false);
        m_state->setHorizontalSelectionRange(viewPos(false), viewEnd(false), 0);
        m_state->setVerticalSelection({trackIndex, trackIndex});
        s->syncPatternSelectedStateWithSelectionRange();
        m_state->setCurrentPattern(track(), pattern());
        m_state->tryChangePlaybackPositionToCaret(false);
    }

    if (button == Qt::LeftButton && !shift) {
        m_dragAction = 1;
        m_pressScenePos = event->scenePos();
        m_pressTick = s->getTickForPaintX(event->scenePos().x());
    }
    // The context menu is the scene's.
    if (button == Qt::RightButton)
        event->ignore();
}

void PatternBaseGraphicsObject::extendSelectionOverThis()
{
    RIRUndoStack *stack = RIRUndoStack::instance();
    if (!m_state || !stack)
        return;
    const PatternSelectionSnapshot before = PatternSelectionSnapshot::takeSnapshot(m_state);
    const auto [begin, end] = m_state->horizontalSelectionRange();
    const auto [first, last] = m_state->verticalSelection();
    const int trackIndex = viewTrackIndex(false);
    m_state->setHorizontalSelectionRange(
        std::min(begin, double(viewPos(false))), std::max(end, double(viewEnd(false))), 0);
    // Without a track range there is nothing to widen: the item's track is the range.
    if (first < 0 || last < 0)
        m_state->setVerticalSelection({trackIndex, trackIndex});
    else
        m_state->setVerticalSelection({std::min(first, trackIndex), std::max(last, trackIndex)});
    const PatternSelectionSnapshot after = PatternSelectionSnapshot::takeSnapshot(m_state);
    if (!sameSelection(before, after))
        stack->push(new PatternSelectCommand(m_state, before, after, nullptr, false));
}

// ---- move --------------------------------------------------------------------------------

void PatternBaseGraphicsObject::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    TrackGraphicsScene *s = scene();
    if (!s || !m_state || shouldBeActionTransparent())
        return;
    if (m_pressScenePos.isNull()) {
        event->ignore();
        return;
    }
    // Every move computes the preview afresh from the committed patterns.
    s->discardPreviews();

    if (m_dragAction == 1) {
        const QPointF d = event->scenePos() - m_pressScenePos;
        if (std::abs(d.x()) + std::abs(d.y()) > QApplication::startDragDistance())
            startDrag(event);
    }

    updateCursor(event->pos(), event->modifiers());

    switch (m_dragAction) {
    case 3: {
        const int tick = s->getCellConsideredTickForPaintX(event->scenePos().x(), CellMode::Round);
        rightClip(tick - viewEnd(false));
        break;
    }
    case 2: {
        const int tick = s->getCellConsideredTickForPaintX(event->scenePos().x(), CellMode::Round);
        leftClip(tick - viewPos(false));
        break;
    }
    case 4:
        moveSelectedItems(event);
        break;
    default:
        break;
    }
}

void PatternBaseGraphicsObject::startDrag(QGraphicsSceneMouseEvent *event)
{
    TrackGraphicsScene *s = scene();
    RIRUndoStack *stack = RIRUndoStack::instance();
    if (!s || !stack)
        return;

    const int pressTarget = glanceHoverTarget(mapFromScene(m_pressScenePos));
    m_dragAction = pressTarget == 1 ? 2 : pressTarget == 2 ? 3 : 4;

    stack->beginMacro(QString());
    m_macroOpen = true;
    m_moveStepKey.reset();
    // Undo of the whole drag brings back the selection of the press.
    stack->push(
        PatternSelectCommand::constructUndoOnlySide(m_state, m_pressSelectionSnapshot, nullptr));

    if (m_dragAction == 2 || m_dragAction == 3) {
        const int edge = m_dragAction == 2 ? viewPos(false) : viewEnd(false);
        const auto [begin, end] = m_state->horizontalSelectionRange();
        const auto [first, last] = m_state->verticalSelection();
        const int trackIndex = viewTrackIndex(false);
        // An edge grabbed inside the selection keeps its tracks, so that every selected
        // pattern sharing the edge is clipped with it. The item's own track must be among
        // them, or the item would clip others and not itself.
        const bool inRange
            = begin <= edge && edge <= end && first <= trackIndex && trackIndex <= last;
        m_state->setHorizontalSelectionRange(viewPos(false), viewEnd(false), 0);
        if (!inRange)
            m_state->setVerticalSelection({trackIndex, trackIndex});
    } else {
        if (s->splitStrictPartiallySelectedPatterns(false)) {
            m_moveAnchorPattern.reset();
            QGraphicsItem *under = s->itemAt(event->scenePos(), QTransform());
            auto *underItem = dynamic_cast<PatternBaseGraphicsObject *>(under);
            if (underItem && underItem->pattern() && !underItem->shouldBeActionTransparent()) {
                m_moveAnchorPattern = underItem->pattern();
            } else if (isFullySelected()) {
                m_moveAnchorPattern = pattern();
            } else {
                const QList<PatternBaseGraphicsObject *> fully = s->fullySelectedPatternItems();
                if (!fully.isEmpty())
                    m_moveAnchorPattern = fully.first()->pattern();
            }
        }
        s->syncPatternSelectedStateWithSelectionRange();
    }

    const QList<PatternBaseGraphicsObject *> items
        = (m_dragAction == 4) ? s->selectedPatternItems() : s->partiallySelectedPatternItems(false);
    m_actionItems.clear();
    for (PatternBaseGraphicsObject *item : items) {
        m_actionItems.append(item);
        if (item == this)
            continue;
        // The others only mirror the drag; this item moves or clips all of them.
        const bool selected = item->isSelected();
        item->m_dragAction = selected ? m_dragAction : 0;
        item->m_pressScenePos = selected ? m_pressScenePos : QPointF();
    }

    s->setCurrPatternDragAction(m_dragAction);
    s->setCurrPatternDragActionSource(this);
}

void PatternBaseGraphicsObject::moveSelectedItems(QGraphicsSceneMouseEvent *event)
{
    TrackGraphicsScene *s = scene();
    if (!s || !m_state)
        return;

    // One pass for the moved items and what they may cut: looking through every item for
    // each moved one made a step of a large selection in a large song longer than a frame.
    // Gathered again only when the scene's items or the selection changed: reading every
    // item of a large song on each step costs more than the step's own work.
    ExclusiveCandidates &candidates = m_moveCandidates;
    const MoveStepKey key {s->patternItemsRevision(), m_state->horizontalSelectionRange(),
        m_state->verticalSelection(), Project::instance()->trackCount()};
    if (!(m_moveStepKey && *m_moveStepKey == key)) {
        // The lists stay, emptied: a step would otherwise allocate one per track.
        for (QList<PatternBaseGraphicsObject *> &group : candidates.byTrack)
            group.clear();
        candidates.others.clear();
        m_moveStepItems = collectMoveStep(candidates);
        m_moveStepKey = key;
    }
    const QList<PatternBaseGraphicsObject *> moving = m_moveStepItems;
    if (m_dragPreviewCopies.isEmpty()) {
        for (const PatternBaseGraphicsObject *item : moving) {
            PatternBaseGraphicsObject *ghost = item->clone();
            if (!ghost)
                continue;
            ghost->setIsDragActionPreviewSrc(true);
            ghost->updatePosition();
            s->addPatternItem(ghost);
            m_dragPreviewCopies.append(ghost);
        }
    }
    for (PatternBaseGraphicsObject *item : moving)
        item->setPainterBaseOpacityBase(0.5);

    const std::shared_ptr<BasePattern> anchor
        = m_moveAnchorPattern.value_or(std::shared_ptr<BasePattern>());
    const std::shared_ptr<BasePattern> measured = anchor ? anchor : pattern();
    if (!measured)
        return;
    const int a0 = measured->pos() + measured->clipPos();
    const double mouseTick = s->getTickForPaintX(event->scenePos().x());
    const int snapped
        = s->getCellConsideredTickForTick(a0 + (mouseTick - m_pressTick), CellMode::Round);

    const auto [begin, end] = m_state->horizontalSelectionRange();
    // The moved selection never starts before tick 0.
    const int hDelta = int(std::floor(std::max(0.0, begin + (snapped - a0)) - begin));

    int vDelta = 0;
    const int count = Project::instance()->trackCount();
    const auto [first, last] = m_state->verticalSelection();
    if (count > 0 && first >= 0 && last >= 0 && scaleCalcY()) {
        const auto clampTrack = [count](int index) { return std::clamp(index, 0, count - 1); };
        const int target = clampTrack(scaleCalcY()->getTrackIndexForPaintY(event->scenePos().y()));
        const int d0 = target - patternActualTrackIndex();
        // The whole track range stays within the existing tracks.
        const int dTop = clampTrack(first + d0) - first;
        const int dBottom = clampTrack(last + d0) - last;
        vDelta = std::abs(dBottom) < std::abs(dTop) ? dBottom : dTop;
    }

    int lastEnd = INT_MIN;
    for (PatternBaseGraphicsObject *item : moving) {
        item->doHMove(hDelta);
        if (vDelta != 0) {
            item->beginPreview();
            item->setPreviewTrackIndex(item->patternActualTrackIndex() + vDelta);
        }
        item->updatePosition();
        item->previewExclusive(candidates);
        m_state->expandProjectWhenNeeded(item->viewEnd(false));
        item->update();
        lastEnd = item->viewEnd(false);
    }

    s->setPreviewHorizontalSelectionRange(
        {begin + hDelta, std::max(double(lastEnd), end + hDelta)});
    s->setPreviewVerticalSelection({first + vDelta, last + vDelta});
    updateCursor(event->pos(), event->modifiers());
}

QList<PatternBaseGraphicsObject *> PatternBaseGraphicsObject::collectMoveStep(
    ExclusiveCandidates &candidates) const
{
    QList<PatternBaseGraphicsObject *> moving;
    const TrackGraphicsScene *s = scene();
    if (!s || !m_state)
        return moving;
    // An item out of preview is on its track's row. Those of the scene's state on a track
    // outside the track range are not fully selected; the others take the full test. Of the
    // rest only the members next to the track are read: a step reads every item of the song.
    QSet<const BaseTrack *> rangeTracks;
    const auto [first, last] = m_state->verticalSelection();
    const Project *project = Project::instance();
    for (int i = std::max(first, 0); i <= std::min(last, project->trackCount() - 1); ++i)
        rangeTracks.insert(project->getTrackAt(i).get());
    // The items of a track mostly follow each other: its group and range test are kept.
    const QList<PatternBaseGraphicsObject *> &items = s->patternItems();
    const qsizetype perTrack = items.size() / std::max(1, project->trackCount()) + 8;
    const BaseTrack *lastTrack = nullptr;
    QList<PatternBaseGraphicsObject *> *lastGroup = nullptr;
    bool lastInRange = false;
    for (PatternBaseGraphicsObject *item : items) {
        const BaseTrack *track = item->m_track.get();
        if (!lastGroup || track != lastTrack) {
            lastTrack = track;
            lastGroup = &candidates.byTrack[track];
            if (lastGroup->capacity() == 0)
                lastGroup->reserve(perTrack);
            lastInRange = rangeTracks.contains(track);
        }
        const bool settled = !item->m_isPreview;
        const bool fully = (settled && item->m_state == m_state && !lastInRange)
            ? false
            : item->isFullySelected();
        if (fully) {
            moving.append(item);
            // A selected item is never cut: the moved ones would test each other.
            if (item->isSelected())
                continue;
        }
        // The cut checks the pattern, the selection and the kind of each item it reaches.
        if (settled && !fully)
            lastGroup->append(item);
        else
            candidates.others.append(item);
    }
    return moving;
}

void PatternBaseGraphicsObject::doHMove(double delta)
{
    // Each item moves from its own origin: the anchor only measured the common delta.
    if (!pattern())
        return;
    beginPreview();
    setPreviewPos(int(pattern()->pos() + delta));
    updatePosition();
}

void PatternBaseGraphicsObject::expandProjectWhenNeeded() const
{
    if (m_state)
        m_state->expandProjectWhenNeeded(viewEnd(false));
}

// ---- clip --------------------------------------------------------------------------------

void PatternBaseGraphicsObject::leftClip(int delta)
{
    clipFunc(
        delta,
        [](const PatternBaseGraphicsObject *self, const PatternBaseGraphicsObject *item) {
            return self->viewPos(false) == item->viewPos(false);
        },
        [](const PatternBaseGraphicsObject *item, int d) { return item->roundLeftClip(d); },
        [](PatternBaseGraphicsObject *item, int d) { item->doLeftClip(d); },
        [this](int d) {
            TrackGraphicsScene *s = scene();
            if (!s || !m_state)
                return;
            const auto [begin, end] = m_state->horizontalSelectionRange();
            s->setPreviewHorizontalSelectionRange({begin + d, end});
        });
}

void PatternBaseGraphicsObject::rightClip(int delta)
{
    clipFunc(
        delta,
        [](const PatternBaseGraphicsObject *self, const PatternBaseGraphicsObject *item) {
            return self->viewEnd(false) == item->viewEnd(false);
        },
        [](const PatternBaseGraphicsObject *item, int d) { return item->roundRightClip(d); },
        [](PatternBaseGraphicsObject *item, int d) { item->doRightClip(d); },
        [this](int d) {
            TrackGraphicsScene *s = scene();
            if (!s || !m_state)
                return;
            const auto [begin, end] = m_state->horizontalSelectionRange();
            s->setPreviewHorizontalSelectionRange({begin, end + d});
        });
}

void PatternBaseGraphicsObject::clipFunc(int delta,
    const std::function<bool(const PatternBaseGraphicsObject *, const PatternBaseGraphicsObject *)>
        &filter,
    const std::function<int(const PatternBaseGraphicsObject *, int)> &round,
    const std::function<void(PatternBaseGraphicsObject *, int)> &apply,
    const std::function<void(int)> &finish)
{
    TrackGraphicsScene *s = scene();
    if (!s)
        return;
    QList<PatternBaseGraphicsObject *> clipped;
    for (PatternBaseGraphicsObject *item : s->partiallySelectedPatternItems(false)) {
        if (filter(this, item))
            clipped.append(item);
    }
    // All clipped edges move by the same amount: the most limited item decides.
    int d = round(this, delta);
    for (const PatternBaseGraphicsObject *item : std::as_const(clipped)) {
        if (item == this)
            continue;
        const int r = round(item, delta);
        if (std::abs(r) < std::abs(d))
            d = r;
    }
    for (PatternBaseGraphicsObject *item : std::as_const(clipped))
        apply(item, d);
    // Each clipped item makes its room alone, so that it cuts the others too.
    for (auto it = clipped.crbegin(); it != clipped.crend(); ++it) {
        s->clearSelection();
        (*it)->updatePosition();
        (*it)->setSelected(true);
        (*it)->previewExclusive();
        (*it)->expandProjectWhenNeeded();
    }
    s->clearSelection();
    for (PatternBaseGraphicsObject *item : std::as_const(clipped))
        item->setSelected(true);
    finish(d);
}

int PatternBaseGraphicsObject::roundLeftClip(int delta) const
{
    const std::shared_ptr<BasePattern> p = pattern();
    if (!p)
        return 0;
    const int pos = p->pos();
    const int clipPos = p->clipPos();
    const int clipDur = p->clipDur();
    // At least 15 ticks stay visible.
    if (delta >= 0)
        return clipDur - delta > 14 ? delta : clipDur - 15;
    if (!canExtendTowardBegin() && clipPos + delta < 0)
        delta = -clipPos;
    if (pos + clipPos + delta < 0)
        delta = -(pos + clipPos);
    return delta;
}

int PatternBaseGraphicsObject::roundRightClip(int delta) const
{
    const std::shared_ptr<BasePattern> p = pattern();
    if (!p)
        return 0;
    const int clipPos = p->clipPos();
    const int clipDur = p->clipDur();
    if (delta + clipDur <= 14)
        delta = 15 - clipDur;
    // The visible end cannot pass the content's length.
    const int limit = maxDuration();
    if (limit > 0 && clipPos + clipDur + delta > limit)
        delta = limit - clipPos - clipDur;
    return delta;
}

void PatternBaseGraphicsObject::doLeftClip(int delta)
{
    const std::shared_ptr<BasePattern> p = pattern();
    if (!p)
        return;
    beginPreview();
    prepareGeometryChange();
    setPreviewClipPos(p->clipPos() + delta);
    updatePosition();
    prepareGeometryChange();
    setPreviewClipDur(p->clipDur() - delta);
    setIsClipActionTgt(true);
}

void PatternBaseGraphicsObject::doRightClip(int delta)
{
    const std::shared_ptr<BasePattern> p = pattern();
    if (!p)
        return;
    beginPreview();
    prepareGeometryChange();
    setPreviewClipDur(p->clipDur() + delta);
    setIsClipActionTgt(true);
}

// ---- release -----------------------------------------------------------------------------

void PatternBaseGraphicsObject::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    TrackGraphicsScene *s = scene();
    RIRUndoStack *stack = RIRUndoStack::instance();
    if (!s || !m_state || !stack || shouldBeActionTransparent())
        return;
    const QPointF pos = event->pos();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (m_dragAction == 0 && clientAreaRect().contains(pos)) {
        event->ignore();
        return;
    }
    if (event->button() == Qt::RightButton)
        event->ignore();
    if (event->button() == Qt::LeftButton && m_dragAction != 0)
        m_state->tryChangePlaybackPositionToCaret(false);

    const bool macroWasOpen = m_macroOpen;
    m_macroOpen = false;
    TrackViewState *state = m_state;

    if (m_dragAction == 4 && TimelineUtils::getDragMoveAction(modifiers) == 1) {
        // The copies go where the last move showed them; the dragged patterns stay.
        const auto previewRange = s->previewHorizontalSelectionRange();
        const auto previewTracks = s->previewVerticalSelection();
        const int tick = int(s->hasPreviewHorizontalSelectionRange()
                ? previewRange.first
                : state->horizontalSelectionRange().first);
        const int trackIndex = s->hasPreviewVerticalSelection() ? previewTracks.first
                                                                : state->verticalSelection().first;
        s->discardPreviews();
        finishDrag(pos, modifiers);
        bool pasted = false;
        if (QOVClipboard *clipboard = QOVClipboard::instance()) {
            clipboard->saveState();
            s->saveSelectedPatternToClipboard(false);
            pasted = s->pastePattern(trackIndex, tick);
            clipboard->restoreState();
        }
        if (macroWasOpen)
            closeMacro(stack, !pasted);
        return;
    }

    if (!macroWasOpen) {
        // A click without a drag: the header press may have selected the item, which is
        // one step of its own; nothing else changed.
        const PatternSelectionSnapshot now = PatternSelectionSnapshot::takeSnapshot(state);
        const PatternSelectionSnapshot before = m_pressSelectionSnapshot;
        m_pressSelectionSnapshot = PatternSelectionSnapshot();
        const bool pressed = m_dragAction != 0;
        finishDrag(pos, modifiers);
        if (pressed && !sameSelection(before, now))
            stack->push(new PatternSelectCommand(state, before, now, nullptr, false));
        return;
    }

    auto *parent = new QUndoCommand;
    const bool committed = s->commitPreviews(parent);
    s->syncPatternSelectedStateWithSelectionRange();
    PatternSelectCommand::constructRedoOnlySide(
        state, PatternSelectionSnapshot::takeSnapshot(state), parent, false);
    m_pressSelectionSnapshot = PatternSelectionSnapshot();
    finishDrag(pos, modifiers);
    // The push may delete this item (a pattern moved to another track gets a new one):
    // nothing of it is touched from here on.
    stack->push(parent);
    closeMacro(stack, !committed);
}

void PatternBaseGraphicsObject::finishDrag(const QPointF &pos, Qt::KeyboardModifiers modifiers)
{
    TrackGraphicsScene *s = scene();
    for (const QPointer<PatternBaseGraphicsObject> &ghost : std::as_const(m_dragPreviewCopies)) {
        if (!ghost)
            continue;
        if (s)
            s->removePatternItem(ghost);
        ghost->deleteLater();
    }
    m_dragPreviewCopies.clear();
    m_moveStepKey.reset();
    m_moveStepItems.clear();
    if (!m_actionItems.contains(this))
        m_actionItems.append(this);
    for (const QPointer<PatternBaseGraphicsObject> &item : std::as_const(m_actionItems)) {
        if (!item)
            continue;
        item->m_dragAction = 0;
        item->m_pressScenePos = QPointF();
        item->m_pressTick = -1.0;
    }
    m_actionItems.clear();
    if (m_state && s) {
        s->resetCurrPatternDragAction();
        s->resetCurrPatternDragActionSource();
    }
    updateCursor(pos, modifiers);
    m_moveAnchorPattern.reset();
}

// ---- double click ------------------------------------------------------------------------

void PatternBaseGraphicsObject::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    if (!scene() || !m_state || shouldBeActionTransparent()) {
        event->ignore();
        return;
    }
    if (event->modifiers() & Qt::ShiftModifier) {
        event->ignore();
        return;
    }
    const QPointF pos = event->pos();
    if (nameRect().contains(pos)) {
        askUserRename();
        event->accept();
        return;
    }
    if (clientAreaRect().contains(pos)) {
        emit m_state->patternEditExpandAsked();
        if (event->button() == Qt::LeftButton)
            m_state->tryChangePlaybackPositionToCaret(true);
    }
}
