// The mouse and keys on the arrangement where no pattern item takes them: the caret, Shift
// extension, context menus, double-click creation, and one selection step per gesture.
#include "Feature/Create/Assemble/Track/Scene/TrackGraphicsScene.h"

#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QPolygonF>
#include <QTransform>

#include <algorithm>

#include "Base/Core/Log/QOVLog.h"
#include "Component/Project/Pattern/BasePattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/Track/PatternTrack.h"
#include "Component/Project/Track/SingTrack.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRTrackScaleYAxisCalculator.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineView.h"
#include "Feature/Create/Assemble/Topbar/RIRTopbarModel.h"
#include "Feature/Create/Assemble/Track/Scene/Pattern/PatternBaseGraphicsObject.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackView.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackUtils.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "Feature/Create/CreateManager.h"
#include "Feature/Create/MainWindow/MainStudioWidget.h"
#include "Feature/Create/RIRAssembler.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"

namespace {

// Patterns are compared by identity, not by content, and the ranges exactly. mouseReleaseEvent
// uses this to avoid a selection step for a gesture that changed nothing.
bool sameSelection(const PatternSelectionSnapshot &lhs, const PatternSelectionSnapshot &rhs)
{
    return lhs.trackIndex == rhs.trackIndex && lhs.pattern == rhs.pattern
        && lhs.horizontalRange == rhs.horizontalRange && lhs.verticalRange == rhs.verticalRange;
}

// First raised to 0, then lowered to the last track: -1 without tracks.
int clampTrackIndex(int index)
{
    // With 3 tracks, 7 becomes 2 and -1 becomes 0. The two nested calls also cope with an empty
    // project, where std::clamp would get an upper bound below its lower one, which is undefined.
    return std::min(std::max(index, 0), Project::instance()->trackCount() - 1);
}

} // namespace

// ---- questions of the view ---------------------------------------------------------------

bool TrackGraphicsScene::isPosInRecordingTrack(const QPointF &scenePos) const
{
    if (!m_trackState || !m_scaleCalcY || !m_trackState->isRecording())
        return false;
    const int track = m_trackState->recordTargetTrackIdx();
    if (track == -1)
        return false;
    // Only the height counts, so the row is covered over its full width. The lower edge is
    // excluded: a row at 100 with height 60 ends just before 160, where the next one may begin.
    const double top = m_scaleCalcY->getPaintYForTrackIndex(track);
    return top <= scenePos.y() && scenePos.y() < top + m_scaleCalcY->trackHeight();
}

bool TrackGraphicsScene::canProcessSelectionProvider(
    const QPointF &scenePos, const QPoint &viewPos) const
{
    // The recording row takes no selection, whatever items lie there.
    if (isPosInRecordingTrack(scenePos))
        return false;
    QList<QGraphicsItem *> candidates;
    const TimelineView *view = m_trackState ? m_trackState->view() : nullptr;
    // A null view position means the caller has none, as in mousePressEvent. QPoint(0, 0) counts
    // as null too, and the lookup then goes by the scene position.
    if (!viewPos.isNull() && view) {
        const QPolygonF area = view->mapToScene(QRect(viewPos, QSize(1, 1)));
        candidates = items(area, Qt::IntersectsItemShape, Qt::DescendingOrder, QTransform());
    } else {
        candidates = items(scenePos, Qt::IntersectsItemShape, Qt::DescendingOrder, QTransform());
    }
    for (QGraphicsItem *candidate : std::as_const(candidates)) {
        const auto *item = dynamic_cast<const PatternBaseGraphicsObject *>(candidate);
        if (!item)
            continue;
        // The view position only widens the search to one pixel; the header and target tests
        // always use the scene position.
        const QPointF local = item->mapFromScene(scenePos);
        const int target = item->glanceHoverTarget(local);
        // A pattern's header and its hover targets 1 and 2 keep the pointer for themselves. Over
        // the rest of a pattern the loop goes on, so a caret can be placed there.
        if (item->headerPath().contains(local) || target == 1 || target == 2)
            return false;
    }
    return true;
}

// ---- mouse -------------------------------------------------------------------------------

void TrackGraphicsScene::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    const QPointF scenePos = event->scenePos();
    // Tested before the base class sees the press, so that no item in the recording row receives
    // it.
    if (isPosInRecordingTrack(scenePos)) {
        event->ignore();
        return;
    }
    // The base class offers the press to the items first. Everything after this applies only to a
    // press that none of them accepted.
    TimelineGraphicsScene::mousePressEvent(event);
    if (event->isAccepted() || !m_trackState)
        return;

    // A press no item takes clears the graphics selection: the range still selects.
    if (selectedItems().isEmpty())
        syncPatternSelectedStateWithSelectionRange();

    m_pressScenePos = scenePos;
    m_pressButtons = event->buttons();
    // Taken before the caret moves below, as the starting point of the gesture. The flag is raised
    // again only once a release has recorded a step or a new pattern was made, so presses in
    // between keep the first snapshot.
    if (m_needSelectionSnapshot) {
        m_pressSelectionSnapshot = PatternSelectionSnapshot::takeSnapshot(m_trackState);
        m_needSelectionSnapshot = false;
    }

    const Qt::MouseButton button = event->button();
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const auto tickAt = [this](double x) {
        const int tick = getCellConsideredTickForPaintX(x, CellMode::Round);
        // Rounded to the cell and kept between 0 and the project's end. The inner max keeps the
        // bounds in order, as std::clamp requires.
        return std::clamp(tick, 0, std::max(0, Project::instance()->duration()));
    };
    // Clamped, so a press below the last row acts on the last track; -1 remains if there are no
    // tracks or no scale.
    const int trackAt
        = m_scaleCalcY ? clampTrackIndex(m_scaleCalcY->getTrackIndexForPaintY(scenePos.y())) : -1;
    // Copies of both ranges as they were before the press; the inside test and the Shift extension
    // below depend on these old values.
    const auto [h0, h1] = m_trackState->horizontalSelectionRange();
    const auto [k0, k1] = m_trackState->verticalSelection();

    if (button != Qt::MiddleButton && !shift && canProcessSelectionProvider(scenePos, QPoint())) {
        const int tick = tickAt(scenePos.x());
        // Both ends count as inside, so a right click on the caret's own tick and track also
        // leaves it in place.
        const bool inside = h0 <= tick && tick <= h1 && k0 <= trackAt && trackAt <= k1;
        // The selection stays for the context menu of the release.
        if (button == Qt::RightButton && inside)
            return;
        if (Project::instance()->trackCount() == 0)
            return;
        // Has to come before the lookup of touched patterns, which depends on where the caret now
        // stands.
        m_trackState->askCaretChange(trackAt, tick, true);
        const QList<PatternBaseGraphicsObject *> touched = partiallySelectedPatternItems(true);
        if (touched.isEmpty())
            m_trackState->resetCurrentPattern();
        else
            m_trackState->setCurrentPatternIdx(
                {touched.first()->trackIndex(), touched.first()->patternIndex()});
        // During playback a click also suspends the automatic page turning. Each link from the
        // manager to the topbar can be null, and then only this part is skipped.
        if (m_trackState->isPlaying()) {
            CreateManager *manager = CreateManager::instance();
            MainStudioWidget *studio = manager ? manager->getMainStudioWidget() : nullptr;
            RIRAssembler *assembler = studio ? studio->assembler() : nullptr;
            if (RIRTopbarModel *topbar = assembler ? assembler->topbarModel() : nullptr)
                topbar->tempCancelAutoPage();
        }
        m_trackState->tryChangePlaybackPositionToCaret(false);
    }

    if (button == Qt::LeftButton && shift) {
        // The end on the pointer's side of the middle moves and the other stays. For 1000 to 3000,
        // a click at 1500 gives 1500 to 3000, one at 2500 gives 1000 to 2500, and one at 5000
        // gives 1000 to 5000.
        const double mid = (h0 + h1) * 0.5;
        const int tick = tickAt(scenePos.x());
        if (tick < mid)
            m_trackState->setHorizontalSelectionRange(tick, h1, 0);
        else
            m_trackState->setHorizontalSelectionRange(h0, tick, 0);
        // Without a track range the pointer's track alone is the range.
        if (k0 < 0 || k1 < 0) {
            m_trackState->setVerticalSelection({trackAt, trackAt});
        } else {
            // The same idea for rows, with the middle rounded down: for tracks 1 to 4 it is 2, so
            // a click on track 0 gives 0 to 4, while a click on track 2 gives 1 to 2.
            const int m = (k0 + k1) / 2;
            m_trackState->setVerticalSelection(
                trackAt < m ? std::make_pair(trackAt, k1) : std::make_pair(k0, trackAt));
        }
        // Setting the ranges does not mark the pattern items by itself; this brings their selected
        // state in line with the new range.
        syncPatternSelectedStateWithSelectionRange();
        m_trackState->tryChangePlaybackPositionToCaret(false);
    }
}

void TrackGraphicsScene::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    const TimelineView *view = m_trackState ? m_trackState->view() : nullptr;
    // A drag with the middle button keeps its cursor, so nothing is changed during one. Otherwise
    // the recording row shows the forbidden cursor, and empty ground drops any that was set.
    if (m_trackState && !(view && view->isMiddleDragging())) {
        if (m_trackState->isRecording() && isPosInRecordingTrack(event->scenePos()))
            m_trackState->setViewCursor(CursorFactory::QovCustomCursors::Forbidden);
        else if (!itemAt(event->scenePos(), QTransform()))
            m_trackState->unsetViewCursor();
    }
    // Called last, so a cursor that an item sets in answer to the move is not overwritten by the
    // code above.
    TimelineGraphicsScene::mouseMoveEvent(event);
}

void TrackGraphicsScene::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    if (isPosInRecordingTrack(event->scenePos())) {
        event->ignore();
        return;
    }
    TimelineGraphicsScene::mouseReleaseEvent(event);
    if (event->isAccepted()) {
        QOV_LOG_DEBUG << "mouseRelease being accepted, return.";
        return;
    }
    if (!m_trackState)
        return;

    const int trackCount = Project::instance()->trackCount();
    // Not clamped, unlike in the press: an index at or past the track count is how the area below
    // the last row is recognised for its own menu.
    const int track
        = m_scaleCalcY ? m_scaleCalcY->getTrackIndexForPaintY(event->scenePos().y()) : -1;
    if (event->button() == Qt::RightButton && track >= 0 && track < trackCount) {
        const QList<PatternBaseGraphicsObject *> items = partiallySelectedPatternItems(true);
        // A bare caret that touches no pattern offers creating one; a range or a touched pattern
        // gets the editing menu.
        if (items.isEmpty() && m_trackState->isLineSelection())
            showContextMenuForCreatePattern(event);
        else
            showContextMenuForEditPattern(event, items);
    } else if (event->button() == Qt::RightButton && track >= trackCount) {
        showContextMenuForNonTrackArea(event);
    }

    m_pressScenePos = QPointF();
    m_pressButtons = Qt::NoButton;

    const PatternSelectionSnapshot now = PatternSelectionSnapshot::takeSnapshot(m_trackState);
    RIRUndoStack *stack = RIRUndoStack::instance();
    // Defaults for a release without a change of selection: the selection before it equals the one
    // now, and there is no step for a double click to take back.
    m_selectionBeforeLastRelease = now;
    m_lastReleaseStep = nullptr;
    m_lastReleaseStepIndex = -1;
    // With the flag still raised, no press has taken a snapshot for this gesture, so there is
    // nothing valid to compare with.
    if (stack && !m_needSelectionSnapshot && !sameSelection(m_pressSelectionSnapshot, now)) {
        m_selectionBeforeLastRelease = m_pressSelectionSnapshot;
        // Compared after the push to tell a new step from a merged one: from 5 to 6 the step
        // stands alone and is command(5), while an unchanged index means it was merged.
        const int indexBefore = stack->index();
        stack->push(
            new PatternSelectCommand(m_trackState, m_pressSelectionSnapshot, now, nullptr, false));
        // A caret move on the same tracks merges into the step before it.
        if (stack->index() == indexBefore + 1) {
            m_lastReleaseStepIndex = stack->index();
            m_lastReleaseStep = stack->command(m_lastReleaseStepIndex - 1);
        }
        // The step is recorded, so the next press begins a new gesture with a fresh snapshot.
        m_needSelectionSnapshot = true;
    }
}

void TrackGraphicsScene::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    const QPointF scenePos = event->scenePos();
    if (isPosInRecordingTrack(scenePos)) {
        event->ignore();
        return;
    }
    TimelineGraphicsScene::mouseDoubleClickEvent(event);
    if (event->isAccepted() || !m_trackState)
        return;

    if (event->button() == Qt::LeftButton)
        m_trackState->tryChangePlaybackPositionToCaret(true);

    Project *project = Project::instance();
    const int track = m_scaleCalcY ? m_scaleCalcY->getTrackIndexForPaintY(scenePos.y()) : -1;
    // A double click above or below the rows creates nothing; the row is not clamped here either.
    if (track < 0 || track >= project->trackCount())
        return;
    // Creation needs empty ground under the pointer, no selected item and a stopped playback.
    if (!items(scenePos, Qt::IntersectsItemShape, Qt::DescendingOrder, QTransform()).isEmpty()
        || !selectedItems().isEmpty() || m_trackState->isPlaying())
        return;

    // The first click of the double click has placed the caret.
    const int tick = m_trackState->caretTick();
    const std::shared_ptr<BaseTrack> baseTrack = project->getTrackAt(track);
    if (const auto patternTrack = std::dynamic_pointer_cast<PatternTrack>(baseTrack)) {
        bool insidePattern = false;
        patternTrack->foreachPattern([tick, &insidePattern](std::shared_ptr<BasePattern> p) {
            const int begin = p->pos() + p->clipPos();
            // Both comparisons are strict. For a pattern visible from 960 to 2880, ticks 960 and
            // 2880 are not inside, so a new pattern can follow directly at 2880.
            if (begin < tick && tick < begin + p->clipDur())
                insidePattern = true;
        });
        if (insidePattern)
            return;
    }
    if (tick < 0 || project->pos2Time(tick) > TrackUtils::kMaxProjectSeconds
        || event->button() != Qt::LeftButton)
        return;

    // A missing track becomes type -1, which matches no case and ends in the default branch.
    switch (baseTrack ? baseTrack->type() : TrackTypeNS::TrackType(-1)) {
    case TrackTypeNS::Sing: {
        // Only the first click's own step goes: one merged into an earlier caret move would
        // take that move with it. The new pattern's step restores the selection from before
        // the double click.
        RIRUndoStack *stack = RIRUndoStack::instance();
        // The pointer is only compared, never followed. Index and command must both still match,
        // so that a step pushed or undone since the release prevents this undo.
        if (stack && m_lastReleaseStep && stack->index() == m_lastReleaseStepIndex
            && stack->command(m_lastReleaseStepIndex - 1) == m_lastReleaseStep)
            stack->undo();
        m_lastReleaseStep = nullptr;
        m_lastReleaseStepIndex = -1;
        // The selection from before the last release is handed over, because the step that held it
        // may just have been undone.
        newSingPattern(
            std::dynamic_pointer_cast<SingTrack>(baseTrack), tick, m_selectionBeforeLastRelease);
        // The selection changed with the new pattern: the next gesture starts afresh.
        m_needSelectionSnapshot = true;
        break;
    }
    case TrackTypeNS::Audio:
        // Nothing is created yet: the pattern follows only once a file is chosen, so the first
        // click's selection step stays in the history.
        askAudioImport(baseTrack, tick);
        break;
    default:
        break;
    }
}

// ---- keys --------------------------------------------------------------------------------

void TrackGraphicsScene::keyPressEvent(QKeyEvent *event)
{
    TimelineGraphicsScene::keyPressEvent(event);
    // A key pressed or released during a drag can change the cursor without any mouse move, so it
    // is refreshed from both key handlers with the event's modifiers.
    refreshDraggedItemCursor(event->modifiers());
}

void TrackGraphicsScene::keyReleaseEvent(QKeyEvent *event)
{
    TimelineGraphicsScene::keyReleaseEvent(event);
    refreshDraggedItemCursor(event->modifiers());
}

void TrackGraphicsScene::refreshDraggedItemCursor(Qt::KeyboardModifiers modifiers)
{
    // Does nothing unless drag action 4 is running and its source item is set; the source is used
    // without a further test below.
    if (m_currPatternDragAction != 4 || !m_currPatternDragActionSource)
        return;
    // A key event carries no scene position, so a fixed point is passed and only the modifiers
    // bring news to the item.
    m_currPatternDragActionSource->updateCursor(QPointF(0, 0), modifiers);
    if (TimelineView *view = m_trackState ? m_trackState->view() : nullptr)
        view->visionUpdate();
}
