/*
 * Paints the tempo markers of the shown map and turns pointer gestures on them into selection
 * changes, drag previews and undo commands. A press finds the marker under the pointer, moves past
 * the drag threshold feed a shared preview offset, and the release either commits that preview or
 * settles the selection. Painting and hit testing read the map from tempoMgrTgt, while selection
 * and edits address the project's own map. Events that the lane has no use for are ignored, so
 * that Qt hands them to the parent ruler. Menu entries and the bpm editor hold weak references to
 * markers, because indices can shift while they are open.
 */
#include "Feature/Create/Assemble/Common/Timeline/Ruler/TimelineRulerTempoWidget.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "Base/Core/ActionFocus/ActionFocus.h"
#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Core/Log/QOVLog.h"
#include "Base/UIKit/Cursor/CursorFactory.h"
#include "Base/UIKit/LineEdit/FloatLineEdit.h"
#include "Base/UIKit/Menu/CommonMenu.h"
#include "Base/Utils/Math/MathUtils.h"
#include "Component/Project/Project.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRTimelineScaleXAxisCalculator.h"
#include "Feature/Create/Assemble/Common/Timeline/Ruler/TimelineRulerWidget.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGlobalState.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGraphicsScene.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineState.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineView.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"
#include "Feature/Create/UndoStack/TempoCommands.h"
#include "Feature/SystemMenu/SystemMenuCenter.h"

using TimelineRulerPrivate::LabelType;
using TimelineRulerPrivate::TimelineRulerGlobalState;

namespace {
constexpr int kLaneHeight = 25;
constexpr int kLaneHintWidth = 800;
// Typed values are pulled into this range by applyBpmEdit rather than rejected: 12 becomes 30 and
// 500 becomes 360.
constexpr double kMinBpm = 30;
constexpr double kMaxBpm = 360;
const QColor kRampFill(0x64, 0x68, 0x76, 0x4D);

// Far off-screen x values are kept within a range that int conversions survive.
double boundedX(double x)
{
    // The bound is 16777216 pixels either way. NaN and infinities become 0, since std::clamp would
    // pass a NaN through.
    constexpr double reach = 1 << 24;
    return std::isfinite(x) ? std::clamp(x, -reach, reach) : 0.0;
}

bool controlHeld(const QMouseEvent *event)
{
    return event->modifiers().testFlag(Qt::ControlModifier);
}

bool shiftHeld(const QMouseEvent *event)
{
    return event->modifiers().testFlag(Qt::ShiftModifier);
}
} // namespace

TimelineRulerTempoWidget::TimelineRulerTempoWidget(
    TimelineState *state, TimelineRulerWidget *parent)
    : QWidget(parent)
    , m_state(state)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(true);

    // Both signals change what the lane shows without any event reaching this widget, so they have
    // to trigger the repaint themselves.
    if (TimelineRulerGlobalState *global = gState()) {
        connect(global, &TimelineRulerGlobalState::tempoMgrTgtChanged, this,
            qOverload<>(&QWidget::update));
        connect(global, &TimelineRulerGlobalState::tempoDragPreviewMoveOffsetChanged, this,
            qOverload<>(&QWidget::update));
    }
    if (m_state) {
        connect(
            m_state, &TimelineState::tempoSelectionChanged, this, qOverload<>(&QWidget::update));
        // Undo and redo change the project's map under the lane.
        connect(m_state, &TimelineState::tempoChanged, this, qOverload<>(&QWidget::update));
    }
    // The view has to be known by now: the connection is made once, here, and without it a drag
    // would not follow scrolling.
    if (TimelineView *view = m_state ? m_state->view() : nullptr) {
        connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            &TimelineRulerTempoWidget::onHorizontalScroll);
    }
}

TimelineRulerTempoWidget::~TimelineRulerTempoWidget()
{
    // A lane that goes away mid-drag must not leave the preview shown or the edit open.
    if (m_dragMode == Dragging) {
        discardTempoDragPreview();
        if (m_dragEditOpen) {
            if (TimelineGlobalState *global = TimelineGlobalState::instance())
                global->endUserTempoEdit();
        }
    }
}

TimelineRulerGlobalState *TimelineRulerTempoWidget::gState()
{
    return TimelineRulerGlobalState::instance();
}

RIRTimelineScaleXAxisCalculator *TimelineRulerTempoWidget::scaleCalcX() const
{
    return m_state ? m_state->scaleCalcX() : nullptr;
}

TimelineRulerWidget *TimelineRulerTempoWidget::parentWidget() const
{
    // Hides QWidget::parentWidget with a typed version. The result is null when the parent is not
    // a TimelineRulerWidget.
    return qobject_cast<TimelineRulerWidget *>(QWidget::parentWidget());
}

// The map to paint and hit-test. It can differ from projectTempoMgr while a drag preview is shown,
// so code that changes the project or its selection must not take positions from here.
TempoManager *TimelineRulerTempoWidget::tempoMgrTgt() const
{
    TimelineRulerGlobalState *global = gState();
    return global ? global->tempoMgrTgt() : nullptr;
}

TempoManager *TimelineRulerTempoWidget::projectTempoMgr() const
{
    return Project::instance();
}

bool TimelineRulerTempoWidget::isTempoSelected(int index) const
{
    TimelineRulerGlobalState *global = gState();
    return global && global->isTempoSelected(index);
}

bool TimelineRulerTempoWidget::isTempoSelected(
    const std::shared_ptr<const TempoManager::Tempo> &tempo) const
{
    TimelineRulerGlobalState *global = gState();
    return global && global->isTempoSelected(tempo);
}

QString TimelineRulerTempoWidget::getTempoStr(int index) const
{
    TimelineRulerGlobalState *global = gState();
    return global ? global->getTempoStr(index) : QString();
}

void TimelineRulerTempoWidget::setTempoDragPreviewOffset(int offset)
{
    if (TimelineRulerGlobalState *global = gState())
        global->setTempoDragPreviewOffset(offset);
}

void TimelineRulerTempoWidget::commitTempoDragPreview()
{
    if (TimelineRulerGlobalState *global = gState())
        global->commitTempoDragPreview();
}

void TimelineRulerTempoWidget::discardTempoDragPreview()
{
    if (TimelineRulerGlobalState *global = gState())
        global->discardTempoDragPreview();
}

QSize TimelineRulerTempoWidget::sizeHint() const
{
    return QSize(kLaneHintWidth, kLaneHeight);
}

double TimelineRulerTempoWidget::xForGlobalTick(double tick) const
{
    return m_state ? m_state->paintXForGlobalTick(tick) : 0;
}

double TimelineRulerTempoWidget::globalTickForX(double x) const
{
    return m_state ? m_state->globalTickForPaintX(x) : 0;
}

// ---- label geometry ----------------------------------------------------------------------

QRectF TimelineRulerTempoWidget::getTempoLabelRect(int index, bool local) const
{
    // The global state supplies a rectangle that does not depend on the lane; the position is
    // added afterwards unless the caller wants it local.
    TimelineRulerGlobalState *global = gState();
    QRectF rect = global ? global->getTempoLabelRect(index) : QRectF();
    if (!local)
        mapLabelRectToWidget(rect, index);
    return rect;
}

QPolygonF TimelineRulerTempoWidget::getTempoLabelPolygon(int index, bool local) const
{
    TempoManager *target = tempoMgrTgt();
    // The index is checked before isLerp, so an index outside the map yields the plain shape
    // instead of an out-of-range query.
    const bool isLerp
        = target && index >= 0 && index < target->tempoCount() && target->isLerp(index);
    return TimelineRulerGlobalState::generateTempoLabelPolygon(
        getTempoLabelRect(index, local), isLerp);
}

// Moves the rectangle and keeps its size. An index outside the map leaves it where it was.
void TimelineRulerTempoWidget::mapLabelRectToWidget(QRectF &rect, int index) const
{
    TempoManager *target = tempoMgrTgt();
    if (!target || index < 0 || index >= target->tempoCount())
        return;
    const double x = xForGlobalTick(target->getTempoPos(index));
    // The left edge sits on the marker's tick and the bottom edge 12 pixels above the lane's. In a
    // lane 25 high, a label 11 high gets its top at 25 - 12 - 11 = 2.
    rect.moveTopLeft(QPointF(x, height() - 12 - rect.height()));
}

// Converts x to a tick and tests the labels of the markers found around it. A label starts at its
// marker's x and extends to the right, so the marker at or before the tick is the candidate. The
// exact polygon decides, which leaves the corners outside the flag shape unclickable.
int TimelineRulerTempoWidget::getTempoIndexForMousePos(const QPointF &pos) const
{
    TempoManager *target = tempoMgrTgt();
    if (!target || !m_state || !m_state->view() || !m_state->scene())
        return -1;
    const int tick = MathUtils::SaturatingTruncToInt(globalTickForX(pos.x()));
    // Before the first marker the lookup gives a negative index; the search then starts at 0.
    const int first = std::max(0, target->tempoIndexAtPos(tick, true));
    const int end = target->tempoIndexAfterPos(tick);
    for (int index = first; index < end; ++index) {
        if (getTempoLabelPolygon(index, false).containsPoint(pos, Qt::OddEvenFill))
            return index;
    }
    return -1;
}

// ---- painting ----------------------------------------------------------------------------

void TimelineRulerTempoWidget::paintEvent(QPaintEvent *)
{
    TempoManager *target = tempoMgrTgt();
    TimelineRulerGlobalState *global = gState();
    TimelineView *view = m_state ? m_state->view() : nullptr;
    TimelineGraphicsScene *scene = m_state ? m_state->scene() : nullptr;
    // With an empty map there is neither a marker to draw nor a valid index for the lookups below.
    if (!target || !global || !view || !scene || target->tempoCount() == 0)
        return;

    QPainter painter(this);
    painter.setOpacity(1);
    const int bottom = height() - 1;
    // Starts with the marker that governs the left edge, not the first one inside the view: its
    // label or its ramp may reach into the visible part.
    const int first = std::max(0,
        target->tempoIndexAtPos(
            MathUtils::SaturatingTruncToInt(scene->sceneTickToGlobal(view->getTickForViewBegin())),
            true));
    const int end = target->tempoIndexAfterPos(
        MathUtils::SaturatingTruncToInt(scene->sceneTickToGlobal(view->getTickForViewEnd())));

    // Sorting into lists fixes the stacking: ramps are painted first, then unselected labels, then
    // selected ones, so a selected label stays on top where labels overlap.
    QList<int> unselected;
    QList<int> selected;
    QList<int> ramps;
    for (int index = first; index < end; ++index) {
        (global->isTempoSelected(index) ? selected : unselected).append(index);
        if (target->isLerp(index))
            ramps.append(index);
    }

    for (int idx : std::as_const(ramps)) {
        A_ASSERT(idx != tempoMgrTgt()->tempoCount() - 1);
        // A ramp on the last marker has nowhere to go: it is not drawn.
        if (idx + 1 >= target->tempoCount())
            continue;
        const QRectF label = getTempoLabelRect(idx, false);
        // The next marker may lie far outside the view when zoomed in, so both ends are bounded
        // before they reach the painter.
        const double x1 = boundedX(xForGlobalTick(target->getTempoPos(idx)));
        const double x2 = boundedX(xForGlobalTick(target->getTempoPos(idx + 1)));
        painter.fillRect(QRectF(x1, label.top(), x2 - x1, label.height()), kRampFill);
    }

    const double ratio = devicePixelRatioF();
    const auto drawLabels = [&](const QList<int> &indexes, bool isSelected) {
        for (int index : indexes) {
            // Relies on the order of the LabelType values: from BpmLabelNormal, selection adds 1
            // and a ramp adds 2, so a selected ramp marker is BpmLabelNormal + 3. Reordering that
            // enum breaks this.
            const int type = int(LabelType::BpmLabelNormal) + (isSelected ? 1 : 0)
                + (target->isLerp(index) ? 2 : 0);
            const QPixmap pixmap = global->getBpmLabelPixmap(index, LabelType(type), ratio);
            // Layout needs logical pixels: at a ratio of 2, a pixmap 80 device pixels wide takes
            // 40 here.
            const QSizeF size = pixmap.deviceIndependentSize();
            const double x = boundedX(xForGlobalTick(target->getTempoPos(index)));
            const QRect place = QRectF(QPointF(x, bottom - size.height() - 7), size).toRect();
            painter.drawPixmap(place, pixmap);
        }
    };
    drawLabels(unselected, false);
    drawLabels(selected, true);
}

// ---- pointer -----------------------------------------------------------------------------

void TimelineRulerTempoWidget::hoverUpdate(const QPointF &pos)
{
    if (m_dragMode != Idle)
        return;
    m_hoverArea = 0;
    m_pressedIndex = getTempoIndexForMousePos(pos);
    if (m_pressedIndex != -1)
        m_hoverArea = 1;
    unsetCursor();
}

void TimelineRulerTempoWidget::mousePressEvent(QMouseEvent *event)
{
    // Kept in global coordinates, the same ones that mouseMoveEvent measures its drag distance in.
    m_pressPoint = event->globalPosition();
    // Refreshed at the press as well, because the map or the scroll position may have changed
    // since the last move.
    if (m_dragMode == Idle)
        hoverUpdate(event->position());
    QOV_LOG_DEBUG << "tempo lane press: hover area" << m_hoverArea << "index" << m_pressedIndex;

    TempoManager *project = projectTempoMgr();
    const bool leftOrRight
        = event->button() == Qt::LeftButton || event->button() == Qt::RightButton;
    if (m_hoverArea == 1 && m_pressedIndex >= 0) {
        // Returning without ignore() keeps the event accepted, so a middle press on a label does
        // not start a scroll in the ruler.
        if (!leftOrRight || !project || !m_state)
            return;
        if (ActionFocus *focus = ActionFocus::instance())
            focus->grabFocus(ActionFocus::TempoLabel);
        // An already selected marker keeps the group for a drag; modifiers decide on release.
        const bool keep = m_state->isTempoSelected(m_pressedIndex, project) || controlHeld(event)
            || (shiftHeld(event) && m_state->lastSelectTriggeredTempo());
        if (!keep)
            m_state->setSelectedTempoIndex({m_pressedIndex}, project);
        if (event->button() == Qt::LeftButton)
            m_dragMode = Pressed;
        return;
    }

    if (leftOrRight && !shiftHeld(event) && !controlHeld(event) && m_state) {
        m_state->clearSelectedTempo();
        // A right press on empty lane is kept here, since the release will open the add menu. A
        // left press goes on to the ruler after the selection is cleared.
        if (event->button() == Qt::RightButton) {
            if (ActionFocus *focus = ActionFocus::instance())
                focus->grabFocus(ActionFocus::TempoLabel);
            return;
        }
    }
    // The ruler seeks, zooms or scrolls from an empty part of the lane.
    event->ignore();
}

void TimelineRulerTempoWidget::mouseMoveEvent(QMouseEvent *event)
{
    // The ruler gets idle moves too: it may be running a scroll or zoom drag whose press this lane
    // passed on.
    if (m_dragMode == Idle) {
        hoverUpdate(event->position());
        event->ignore();
        return;
    }
    TimelineView *view = m_state ? m_state->view() : nullptr;
    if (!view)
        return;
    const double tick = view->getTickForPaintX(event->position().x());
    TempoManager *project = projectTempoMgr();
    if (!project)
        return;

    // A press becomes a drag once the pointer has travelled the platform's drag distance, measured
    // as |dx| + |dy|. Shorter movements still count as a click on release.
    if (m_dragMode == Pressed) {
        const QPointF g = event->globalPosition();
        const double distance
            = std::abs(g.x() - m_pressPoint.x()) + std::abs(g.y() - m_pressPoint.y());
        if (distance >= QApplication::startDragDistance()) {
            m_dragMode = Dragging;
            // The drag is measured from where the threshold was crossed, not from the press, so
            // the markers do not jump by the threshold distance.
            m_pressPoint = g;
            m_pressTick = tick;
            // The edit is not opened for a selection that holds the first marker, which leaves
            // m_dragEditOpen false and the release with nothing to close.
            if (m_state->isTempoSelected(0, project)) {
                setCursor(
                    CursorFactory::cursorFactory(CursorFactory::QovCustomCursors::Forbidden, this));
            } else if (TimelineGlobalState *global = TimelineGlobalState::instance()) {
                global->beginUserTempoEdit();
                m_dragEditOpen = true;
            }
        }
    }
    // Deliberately not an else branch: the move that crosses the threshold already updates the
    // preview.
    if (m_dragMode == Dragging) {
        // The first marker stays at tick 0: a drag that holds it changes nothing.
        if (m_state->isTempoSelected(0, project)) {
            event->ignore();
            return;
        }
        dragTo(tick, event->position());
    }
}

// Turns the pointer's travel into one tick offset for the whole selection and hands it to the
// preview. Each call starts from the project's positions, which the preview leaves alone, so
// rounding does not add up over a drag. The caller has checked that m_state, its view and the
// project exist.
void TimelineRulerTempoWidget::dragTo(double sceneTick, const QPointF &pos)
{
    TimelineView *view = m_state->view();
    TimelineGraphicsScene *scene = m_state->scene();
    TempoManager *project = projectTempoMgr();
    if (!scene || m_pressedIndex < 0 || m_pressedIndex >= project->tempoCount())
        return;
    // Lets the view scroll horizontally during the drag; the resulting scroll comes back through
    // onHorizontalScroll.
    view->scheduleAutoScroll(
        QPoint(int(std::lround(boundedX(pos.x()))), int(std::lround(boundedX(pos.y())))), true,
        false);

    // The grabbed marker is the one that snaps, and the others keep their distance to it. Grabbed
    // at 960 and moved by 500 ticks, it aims at 1460; if the grid puts that at 1440, the whole
    // selection moves by 480.
    const double p0 = project->getTempoPos(m_pressedIndex);
    const double target = (sceneTick - m_pressTick) + p0;
    // Snap on the scene's scale, so that the grid of an editor not starting at tick 0 applies.
    const double snapped = scene->sceneTickToGlobal(
        scene->getCellConsideredTickForTick(scene->globalTickToScene(target), CellMode::Round));

    QList<int> selected = m_state->selectedTempoIndex(project).values();
    if (selected.isEmpty())
        return;
    // The values come out of a set in no particular order, but the first and last markers are
    // needed below.
    std::sort(selected.begin(), selected.end());
    const double first = project->getTempoPos(selected.first());
    const double last = project->getTempoPos(selected.last());
    // The earliest selected marker limits the way left. With the first at 480 and a grabbed marker
    // going from 960 to 0, the sum is 0 - 960 + 480 = -480, which is raised to 0, so the offset is
    // -480 and the first marker stops at tick 0.
    const double offset = std::max(0.0, snapped - p0 + first) - first;
    // The room is made before the preview is set, so that the last marker does not end up beyond
    // the project.
    m_state->expandProjectWhenNeeded(MathUtils::SaturatingTruncToInt(last + offset));
    setTempoDragPreviewOffset(MathUtils::SaturatingTruncToInt(offset));
}

// Ends whichever gesture is running: a click settles the selection, a drag commits its preview,
// and a right click opens a menu. The state is then reset on a common path, so a new branch must
// not return early.
void TimelineRulerTempoWidget::mouseReleaseEvent(QMouseEvent *event)
{
    TempoManager *project = projectTempoMgr();
    const int dragMode = m_dragMode;
    const int index = m_pressedIndex;
    bool handled = true;

    if (event->button() == Qt::LeftButton && dragMode == Pressed && project && m_state) {
        const int last = m_state->lastSelectTriggeredTempoID(project);
        // Shift selects everything between the marker last clicked without Shift and this one, in
        // either direction: from 5 to 2 gives 2, 3, 4 and 5. The range replaces the former
        // selection.
        if (shiftHeld(event) && m_state->lastSelectTriggeredTempo() && last >= 0 && last != index) {
            QSet<int> range;
            for (int i = std::min(last, index); i <= std::max(last, index); ++i)
                range.insert(i);
            m_state->setSelectedTempoIndex(range, project);
        } else {
            // A Shift click leaves the range's starting marker in place, so further Shift clicks
            // grow or shrink the range around it.
            if (!shiftHeld(event))
                m_state->setLastSelectTriggeredTempoID(index, project);
            if (controlHeld(event)) {
                m_state->setTempoSelected(
                    index, !m_state->isTempoSelected(index, project), project);
            } else if (m_state->isTempoSelected(index, project)) {
                // The press kept a selected group together in case of a drag. As none came, the
                // click now narrows it to this marker.
                m_state->setSelectedTempoIndex({index}, project);
            } else {
                // Can be reached when a modifier held at the press left the marker unselected and
                // has been let go since.
                m_state->clearSelectedTempo();
            }
        }
    } else if (dragMode == Dragging) {
        // Committed while the user edit opened by mouseMoveEvent is still open, and before the
        // offset is reset below.
        commitTempoDragPreview();
        // A drag released where it started commits nothing; its edit still ends here.
        if (m_dragEditOpen) {
            if (TimelineGlobalState *global = TimelineGlobalState::instance())
                global->endUserTempoEdit();
        }
    } else if (event->button() == Qt::RightButton && index >= 0) {
        if (m_state && m_state->haveTempoSelection())
            popupMenu(createLabelMenu());
    } else if (event->button() == Qt::RightButton && dragMode == Idle && m_state) {
        // The seek goes first because createAddMenu takes the new marker's position from the
        // caret.
        if (TimelineRulerGlobalState *global = gState())
            global->askSeekByMouseClick(m_state, event);
        popupMenu(createAddMenu());
    } else if (!(event->button() == Qt::LeftButton && m_releaseEndsEditorDoubleClick)) {
        // The release of a press that the ruler took (the lane stays the receiver).
        handled = false;
    }

    m_releaseEndsEditorDoubleClick = false;
    // Must become Idle before hoverUpdate below, which returns at once in the other modes and
    // would leave the index and the cursor stale.
    m_dragMode = Idle;
    m_dragEditOpen = false;
    m_pressedIndex = -1;
    // After a commit this clears the offset that was just applied; after a click it is already
    // zero.
    setTempoDragPreviewOffset(0);
    hoverUpdate(event->position());
    if (TimelineView *view = m_state ? m_state->view() : nullptr)
        view->stopAutoScroll();
    if (!handled)
        event->ignore();
}

void TimelineRulerTempoWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Qt delivers a double click in place of the second press, so the marker has to be looked up
    // again here.
    if (m_dragMode == Idle)
        hoverUpdate(event->position());
    TempoManager *project = projectTempoMgr();
    if (event->button() == Qt::LeftButton && m_hoverArea == 1 && project && m_pressedIndex >= 0
        && m_pressedIndex < project->tempoCount()) {
        openBpmEditor(m_pressedIndex);
        // The second release of the double click is still to come, and mouseReleaseEvent uses this
        // to recognise it.
        m_releaseEndsEditorDoubleClick = true;
        return;
    }
    event->ignore();
}

void TimelineRulerTempoWidget::wheelEvent(QWheelEvent *event)
{
    // Passed on to the ruler, which turns the wheel into zooming and scrolling.
    event->ignore();
}

// While the view scrolls under a resting pointer Qt sends no move, although the tick under the
// pointer changes. Replaying a move at the cursor keeps the dragged markers with it.
void TimelineRulerTempoWidget::onHorizontalScroll()
{
    if (m_dragMode != Dragging)
        return;
    mouseMoveEvent(TimelineRulerPrivate::mouseMoveAtCursor(this).get());
}

// ---- menus and edits ---------------------------------------------------------------------

void TimelineRulerTempoWidget::pushTempoEdit(const std::function<void(RIRUndoStack *)> &changes)
{
    RIRUndoStack *undoStack = RIRUndoStack::instance();
    if (!undoStack)
        return;
    // The callback runs between the two bracket commands and before this function returns, so
    // callers may capture a plain project pointer and an index in it.
    undoStack->push(new TempoEditStartCommand());
    changes(undoStack);
    undoStack->push(new TempoEditEndCommand());
}

void TimelineRulerTempoWidget::popupMenu(CommonMenu *menu)
{
    // createAddMenu returns null when there is nothing to add, in which case no menu appears.
    if (!menu)
        return;
    m_poppedMenu = menu;
    // Does not wait for the menu to close: the release handler goes on to reset its state while
    // the menu is open.
    menu->popup(QCursor::pos());
}

// Offers delete in any case and one ramp entry that depends on the selection: a single marker can
// lose the ramps on both its sides, two neighbours can gain or lose the ramp between them, and
// other selections get a disabled entry.
CommonMenu *TimelineRulerTempoWidget::createLabelMenu()
{
    auto *menu = new CommonMenu();
    if (SystemMenuCenter *center = SystemMenuCenter::instance())
        menu->addAction(center->createAction(SystemMenuAction::Delete, menu));

    Project *project = Project::instance();
    QList<int> selected;
    if (project && m_state)
        selected = m_state->selectedTempoIndex(project).values();
    std::sort(selected.begin(), selected.end());

    // The entries hold the markers themselves: a map changed while the menu is open leaves
    // them without effect rather than acting on other markers.
    using Marker = std::weak_ptr<TempoManager::Tempo>;
    // A ramp belongs to the marker it starts from, so the one arriving at marker i is stored on i
    // - 1. For marker 3 this clears the ramps 3 to 4 and 2 to 3 in a single undo step.
    const auto removeRampsAround = [](const Marker &marker) {
        Project *project = Project::instance();
        const auto tempo = marker.lock();
        const int i = project && tempo ? project->getTempoIndex(tempo) : -1;
        if (i < 0)
            return;
        pushTempoEdit([project, i](RIRUndoStack *undoStack) {
            undoStack->push(new TempoLerpCommand(i, project->isLerp(i), false));
            if (i > 0)
                undoStack->push(new TempoLerpCommand(i - 1, project->isLerp(i - 1), false));
        });
    };
    const auto setRamp = [](const Marker &marker, bool ramp) {
        Project *project = Project::instance();
        const auto tempo = marker.lock();
        const int lo = project && tempo ? project->getTempoIndex(tempo) : -1;
        // The neighbour is checked again when the entry is chosen, because the marker may have
        // become the last one since the menu was built.
        if (lo < 0 || lo + 1 >= project->tempoCount())
            return;
        pushTempoEdit([project, lo, ramp](RIRUndoStack *undoStack) {
            undoStack->push(new TempoLerpCommand(lo, project->isLerp(lo), ramp));
        });
    };

    const QString rampText = tr("BPM 渐变");
    const QString unrampText = tr("取消 BPM 渐变");
    // The list is filled only when the project exists, so a non-empty selection means that project
    // can be used in these branches.
    if (selected.size() == 1) {
        const int i = selected.first();
        if (project->isLerp(i) || (i > 0 && project->isLerp(i - 1))) {
            const Marker marker = project->getTempo(i);
            connect(menu->addAction(unrampText), &QAction::triggered, menu,
                [removeRampsAround, marker] { removeRampsAround(marker); });
        } else {
            menu->addAction(rampText)->setEnabled(false);
        }
    } else if (selected.size() == 2 && selected.at(1) == selected.at(0) + 1) {
        const int lo = selected.first();
        const Marker marker = project->getTempo(lo);
        // The state is taken when the menu is built and captured by the action, so the entry does
        // what its text said even if the ramp changes in the meantime.
        const bool ramps = project->isLerp(lo);
        connect(menu->addAction(ramps ? unrampText : rampText), &QAction::triggered, menu,
            [setRamp, marker, ramps] { setRamp(marker, !ramps); });
    } else {
        menu->addAction(rampText)->setEnabled(false);
    }
    return menu;
}

CommonMenu *TimelineRulerTempoWidget::createAddMenu()
{
    Project *project = Project::instance();
    if (!project || !m_state)
        return nullptr;
    const int tick = m_state->globalCaretTick();
    if (tick < 0 || project->tempoIndexAtPos(tick, false) != -1)
        return nullptr;
    // The new marker takes the tempo already in force at the caret, so adding it does not by
    // itself cause a jump there.
    const double bpm = project->bpmAtPos(tick);
    const int governing = project->tempoIndexAtPos(tick, true);
    // Inside a ramp the new marker starts a ramp as well, which lets the change continue to the
    // next marker instead of stopping at the new one.
    const bool ramp = governing >= 0 && project->isLerp(governing);

    auto *menu = new CommonMenu();
    // Position, tempo and ramp are captured by value, so the entry adds the marker where the caret
    // was when the menu was built, even if the caret moves on.
    connect(menu->addAction(tr("添加曲速标记")), &QAction::triggered, menu, [tick, bpm, ramp] {
        pushTempoEdit([tick, bpm, ramp](RIRUndoStack *undoStack) {
            undoStack->push(new TempoAddCommand(tick, bpm, ramp));
        });
    });
    return menu;
}

void TimelineRulerTempoWidget::openBpmEditor(int index)
{
    Project *project = Project::instance();
    TimelineRulerGlobalState *global = gState();
    if (!project || !global || !m_state)
        return;
    m_state->setSelectedTempoIndex({index}, project);

    // Created without a parent, which makes it a window of its own; that is why the geometry below
    // is in global coordinates.
    auto *editor = new FloatLineEdit(getTempoStr(index));
    m_bpmEditor = editor;
    editor->setFontSize(global->labelFont().pixelSize());
    // Held weakly instead of by index: markers may be added or removed while the editor is open,
    // and the index would then name another one.
    const std::weak_ptr<TempoManager::Tempo> marker = project->getTempo(index);
    // Using the lane as context drops the connection when the lane is destroyed, so the captured
    // this is not used after that.
    connect(editor, &FloatLineEdit::editingFinishedWithResult, this,
        [this, marker](const QString &text) { applyBpmEdit(marker, text); });
    const QPoint topLeft = mapToGlobal(getTempoLabelRect(index, false).topLeft()).toPoint();
    // Wide enough for six of the widest digits and a point.
    editor->setGeometry(topLeft.x(), topLeft.y(),
        int(6 * global->maxFontWidth() + global->pointFontWidth()),
        int(global->maxFontHeight() + 2));
    editor->show();
    editor->selectAll();
    editor->raise();
    editor->activateWindow();
    editor->setFocus();
}

void TimelineRulerTempoWidget::applyBpmEdit(
    const std::weak_ptr<TempoManager::Tempo> &marker, const QString &text)
{
    bool ok = false;
    // Text with anything but a number in it, such as "120 bpm", fails the conversion. Words like
    // "inf" and "nan" do convert, which is why the value is also checked for being finite.
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return;
    Project *project = Project::instance();
    const auto tempo = marker.lock();
    const int index = project && tempo ? project->getTempoIndex(tempo) : -1;
    // The marker left the map (an undo took it away): the edit has nothing to apply to.
    if (index < 0)
        return;
    const double bpm = std::clamp(value, kMinBpm, kMaxBpm);
    const double current = project->getBpm(index);
    // An unchanged tempo leaves no undo step behind. The comparison is relative and unsuited to
    // zero, but bpm is at least 30 here.
    if (qFuzzyCompare(bpm, current))
        return;
    pushTempoEdit([index, current, bpm](RIRUndoStack *undoStack) {
        undoStack->push(new TempoBpmCommand(index, current, bpm));
    });
}
