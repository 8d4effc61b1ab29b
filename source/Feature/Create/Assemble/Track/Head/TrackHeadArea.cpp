/*
 * Keeps the column of headers in step with trackAdded and trackRemoved. A header's place in the
 * layout comes from the project index, while m_headers keeps creation order and m_headerByTrack
 * serves lookups; all three must change together. The add row follows the headers, and its layout
 * index is the upper limit for each insertion. Header drags are handed to the state, whose
 * thDropIndicatorIndexChanged moves the white line. Middle drags and wheel turns leave as signals.
 * reset makes the layout, so it has to run before an announcement can be handled.
 */
#include "Feature/Create/Assemble/Track/Head/TrackHeadArea.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QUndoCommand>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "Base/Core/ActionFocus/ActionFocus.h"
#include "Base/Core/Assert/QOVAssert.h"
#include "Base/UIKit/Menu/CommonMenu.h"
#include "Component/Project/Project.h"
#include "Component/Project/Track/BaseTrack.h"
#include "Component/Project/Track/TrackFactory.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRTrackScaleYAxisCalculator.h"
#include "Feature/Create/Assemble/Track/Head/Headers/TrackAddHeader.h"
#include "Feature/Create/Assemble/Track/Head/Headers/TrackBaseHeader.h"
#include "Feature/Create/Assemble/Track/Head/Headers/TrackHeaderFactory.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackUtils.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "Feature/Create/UndoStack/PatternSelectionCommands.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"
#include "Feature/Create/UndoStack/TrackCommands.h"
#include "Feature/SystemMenu/SystemMenuCenter.h"

namespace {

const QColor kBackground(0x20, 0x22, 0x26);
constexpr int kWidth = 88;

} // namespace

TrackHeadArea::TrackHeadArea(
    TrackViewState *state, RIRTrackScaleYAxisCalculator *scaleCalc, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_scaleCalc(scaleCalc)
{
    setFocusPolicy(Qt::ClickFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    setMinimumHeight(m_scaleCalc ? m_scaleCalc->trackHeight() : 0);
    setFixedWidth(kWidth);
    setAutoFillBackground(true);
    QPalette pal = palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        pal.setColor(group, QPalette::Base, kBackground);
    setPalette(pal);

    // Made before reset, which puts it into the layout. The drop line does not exist yet at that
    // point, which is why reset tests it for null.
    m_addHeader = new TrackAddHeader(state, scaleCalc, this);
    reset();
    setAcceptDrops(true);

    m_dropIndicator = new QFrame(this);
    m_dropIndicator->hide();
    m_dropIndicator->setLineWidth(0);
    m_dropIndicator->setStyleSheet(QStringLiteral("background-color:white;"));
    m_dropIndicator->setFixedHeight(2);
    m_dropIndicator->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    // Connected last, when the layout and the drop line that the handlers use are in place.
    if (m_state) {
        connect(m_state, &TrackViewState::trackAdded, this,
            [this](std::shared_ptr<BaseTrack> track, bool) { onTrackAdded(track); });
        connect(m_state, &TrackViewState::trackRemoved, this,
            [this](std::shared_ptr<BaseTrack> track, int indexBefore, bool) {
                onTrackRemoved(track, indexBefore);
            });
        connect(m_state, &TrackViewState::thDropIndicatorIndexChanged, this,
            &TrackHeadArea::syncWithDropIndicatorIndex);
    }
}

TrackHeadArea::~TrackHeadArea() = default;

void TrackHeadArea::reset()
{
    // The widgets stay children of the column; only their places go.
    delete layout();
    // A widget takes a new layout only after its old one is gone, hence the delete first.
    auto *column = new QVBoxLayout(this);
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    for (TrackBaseHeader *header : std::as_const(m_headers)) {
        header->hide();
        header->setParent(nullptr);
        // Deferred, so a header that is still handling an event can finish; hiding and unparenting
        // have already taken it off the column.
        header->deleteLater();
    }
    m_headers.clear();
    // Cleared together with the list, or getHeaderFor would hand out headers that are about to be
    // deleted.
    m_headerByTrack.clear();
    // A drag cannot outlive a load; the line is put back by the next indicator change.
    if (m_dropIndicator)
        m_dropIndicator->hide();
    column->addWidget(m_addHeader);
    column->addStretch(1);
}

TrackBaseHeader *TrackHeadArea::getHeaderFor(const std::shared_ptr<BaseTrack> &track) const
{
    // A null track finds nothing, since onTrackAdded never inserts a null key.
    return m_headerByTrack.value(track.get(), nullptr);
}

void TrackHeadArea::resetAllDragState()
{
    for (TrackBaseHeader *header : std::as_const(m_headers))
        header->resetDragState();
}

int TrackHeadArea::dropIndicatorIndex() const
{
    return m_state ? m_state->thDropIndicatorIndex() : -1;
}

QSize TrackHeadArea::sizeHint() const
{
    const int rowHeight = m_scaleCalc ? m_scaleCalc->trackHeight() : 0;
    // With three tracks and a row height of 60 this gives 88 x 240, the fourth row being the add
    // row.
    return QSize(kWidth, (Project::instance()->trackCount() + 1) * rowHeight);
}

void TrackHeadArea::onTrackAdded(const std::shared_ptr<BaseTrack> &track)
{
    auto *column = qobject_cast<QVBoxLayout *>(layout());
    A_ASSERT(column);
    if (!column || !track)
        return;
    TrackBaseHeader *header = TrackHeaderFactory::create(track, m_state, m_scaleCalc, this);
    if (!header)
        return;
    m_headers.append(header);
    m_headerByTrack.insert(track.get(), header);
    // Within the headers above the add row: a column that missed a load must not corrupt
    // its layout.
    const int index
        = std::clamp(Project::instance()->getTrackIndex(track), 0, column->indexOf(m_addHeader));
    // With three headers the add row is at 3, so a project index of 5 becomes 3 and one of -1
    // becomes 0. std::clamp needs an upper limit of at least 0, which holds because reset puts the
    // add row into the layout.
    column->insertWidget(index, header);
    header->show();
    // The size hint depends on the track count, so the parent layout has to ask for it again.
    updateGeometry();
}

void TrackHeadArea::onTrackRemoved(const std::shared_ptr<BaseTrack> &track, int indexBefore)
{
    QLayout *column = layout();
    TrackBaseHeader *header = getHeaderFor(track);
    // A track announced before the column was made has no header to take away.
    if (!column || !header)
        return;
    // Looked up for the assertions alone, to check that layout and project order agree. What is
    // removed below is the header found by track.
    QLayoutItem *item = column->itemAt(indexBefore);
    QWidget *widget = item ? item->widget() : nullptr;
    A_ASSERT(widget);
    A_ASSERT(widget == header);
    m_headers.removeOne(header);
    m_headerByTrack.remove(track.get());
    column->removeWidget(header);
    header->hide();
    header->deleteLater();
    updateGeometry();
}

void TrackHeadArea::syncWithDropIndicatorIndex(int newIndex, int oldIndex)
{
    auto *column = qobject_cast<QVBoxLayout *>(layout());
    if (!column)
        return;
    // Taken out first so that the new index counts headers only. With three headers and the line
    // at 1, a move to 3 puts it below the last header; had the line stayed in, 3 would fall
    // between the second and the third.
    if (oldIndex != -1)
        column->removeWidget(m_dropIndicator);
    if (newIndex == -1) {
        m_dropIndicator->hide();
        return;
    }
    // The limit is the add row's index, so the line never lands below that row.
    column->insertWidget(std::clamp(newIndex, 0, column->indexOf(m_addHeader)), m_dropIndicator);
    m_dropIndicator->show();
}

void TrackHeadArea::insertEmptyTrackBelowSelectedTracks()
{
    if (!m_state)
        return;
    const QList<int> selected = m_state->selectedTrackIDs();
    // A selection list of 1 and 3 gives index 4; no selection in a project of five tracks gives 5.
    const int index = selected.isEmpty() ? Project::instance()->trackCount() : selected.last() + 1;
    const std::shared_ptr<BaseTrack> track = TrackFactory::createEmptyTrack();
    // Taken before the commands are pushed, while the old selection still stands, so that the
    // select command has it to go back to.
    const TrackSelectionSnapshot before = TrackSelectionSnapshot::takeSnapshot(m_state);
    auto *parent = new QUndoCommand();
    // Both commands belong to the parent, which redoes its children in order and undoes them in
    // reverse: the track is there before it is selected and is deselected before it goes.
    new TrackAddCommand(m_state, track, index, parent, false);
    new TrackSelectCommand(m_state, before, TrackSelectionSnapshot {QList<int> {index}}, parent);
    // The stack takes ownership of the parent; without a stack it is deleted here along with its
    // children.
    if (RIRUndoStack *stack = RIRUndoStack::instance())
        stack->push(parent);
    else
        delete parent;
}

// childAt returns the innermost child, perhaps a button inside a header, so the loop climbs the
// parents until it meets a header or the column itself.
int TrackHeadArea::trackIndexAt(const QPoint &pos) const
{
    // A header's own index wherever over it; the line, the add row and below: the end.
    for (QWidget *widget = childAt(pos); widget && widget != this;
         widget = widget->parentWidget()) {
        if (auto *header = qobject_cast<TrackBaseHeader *>(widget))
            return header->trackID();
    }
    return -1;
}

// ---- mouse -------------------------------------------------------------------------------

void TrackHeadArea::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::MiddleButton) {
        m_middlePressGlobalPos = event->globalPosition();
        m_middlePressed = true;
        // Sent for each middle press, even one that never becomes a drag, so listeners cannot
        // count on a matching middleDragEnd.
        emit middleDragTendToBegin();
    } else if (m_state) {
        m_state->clearSelectedTracks();
    }
    // The base handler ignores the event, so the parent widget gets to see it too.
    QWidget::mousePressEvent(event);
}

void TrackHeadArea::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF global = event->globalPosition();
    if (!m_middleDragging && m_middlePressed) {
        const QPointF d = global - m_middlePressGlobalPos;
        // Horizontal and vertical travel are added: with a drag distance of 10, a move of 6 and 5
        // makes 11 and starts the drag.
        if (std::abs(d.x()) + std::abs(d.y()) > QApplication::startDragDistance()) {
            m_middleDragging = true;
            setCursor(Qt::ClosedHandCursor);
        }
    }
    // Measured from the press, not from the last move: positions 12 and then 20 pixels below it
    // send 12 and 20, so listeners must not add the values up.
    if (m_middleDragging)
        emit middleDragMove(int(global.y() - m_middlePressGlobalPos.y()));
    QWidget::mouseMoveEvent(event);
}

void TrackHeadArea::mouseReleaseEvent(QMouseEvent *event)
{
    // A right release clears the selection too, before its menu opens.
    if (event->button() != Qt::MiddleButton && m_state)
        m_state->clearSelectedTracks();
    // Each button other than the right one ends the gesture, so a left release during a middle
    // drag also stops it.
    if (event->button() != Qt::RightButton) {
        if (m_middleDragging)
            emit middleDragEnd();
        m_middlePressed = false;
        m_middleDragging = false;
        m_middlePressGlobalPos = QPointF();
        unsetCursor();
    } else {
        popupContextMenu(event->globalPosition().toPoint());
    }
    QWidget::mouseReleaseEvent(event);
}

void TrackHeadArea::popupContextMenu(const QPoint &globalPos)
{
    auto *menu = new CommonMenu(nullptr);
    // exec runs its own event loop, in which the state could be destroyed; the QPointer then turns
    // null and the action does nothing.
    QPointer<TrackViewState> state(m_state);
    QAction *append = menu->addAction(tr("新建空轨道"));
    connect(append, &QAction::triggered, menu, [state] {
        if (state)
            TrackUtils::appendEmptyTrack(state);
    });
    menu->addSeparator();
    if (SystemMenuCenter *center = SystemMenuCenter::instance())
        menu->addAction(center->createAction(SystemMenuAction::Paste, menu));
    menu->exec(globalPos);
}

void TrackHeadArea::wheelEvent(QWheelEvent *event)
{
    QWidget::wheelEvent(event);
    // The event lives only as long as this call, so listeners must be connected directly, not
    // queued.
    emit wheelEventHappened(event);
}

void TrackHeadArea::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    if (event->reason() == Qt::MouseFocusReason) {
        // The flag and the inline controls keep the focus where it was.
        for (TrackBaseHeader *header : std::as_const(m_headers)) {
            // A focus event carries no position, so the cursor is asked for it.
            const QPoint local = header->mapFromGlobal(QCursor::pos());
            if (!header->rect().contains(local))
                continue;
            if (TrackBaseHeader::isInMuteFlagArea(QPointF(local))
                || header->isInControlRect(local)) {
                // Queued because the focus change is still under way here. The return leaves
                // ActionFocus untouched.
                QTimer::singleShot(0, this, [this] { clearFocus(); });
                return;
            }
        }
    }
    // Reached for keyboard and other focus reasons as well, without the header test.
    if (ActionFocus *focus = ActionFocus::instance())
        focus->grabFocus(ActionFocus::Track);
}

void TrackHeadArea::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), kBackground);
}

// ---- header drag and drop ----------------------------------------------------------------

void TrackHeadArea::dragEnterEvent(QDragEnterEvent *event)
{
    if (m_state)
        m_state->enterThDrop(event);
}

void TrackHeadArea::dragMoveEvent(QDragMoveEvent *event)
{
    // The callback lets the state turn positions into rows without knowing this column's widgets.
    if (m_state)
        m_state->moveThDrop(event, [this](const QPoint &pos) { return trackIndexAt(pos); });
}

void TrackHeadArea::dragLeaveEvent(QDragLeaveEvent *event)
{
    if (m_state)
        m_state->leaveThDrop(event);
}

void TrackHeadArea::dropEvent(QDropEvent *event)
{
    if (m_state)
        m_state->dropThDrop(event);
}
