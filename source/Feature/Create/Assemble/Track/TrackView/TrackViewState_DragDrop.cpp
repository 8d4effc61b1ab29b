// Track headers dragged up and down the header column: the insertion row and the drop action
// while the drag is over the column, and the move or copy on drop.
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"

#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QStringList>
#include <QUndoCommand>

#include <algorithm>
#include <cmath>

#include "Component/Project/Project.h"
#include "Component/Project/Track/BaseTrack.h"
#include "Feature/Clipboard/QOVClipboard.h"
#include "Feature/Create/Assemble/Track/Head/TrackHeadArea.h"
#include "Feature/Create/Assemble/Track/Scene/TrackGraphicsScene.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackView.h"
#include "Feature/Create/UndoStack/PatternSelectionCommands.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"
#include "Feature/Create/UndoStack/TrackCommands.h"

namespace {

// Marks payloads made here; a drop from another program never carries an object property.
const char kOwnPayloadProperty[] = "qovTrackIndexesOfThisProcess";

// Header drags come from headers of this studio only: a drag from another program has no
// source object, and its payload could name any rows.
bool isOwnTrackDrag(const QDropEvent *event)
{
    const QMimeData *data = event ? event->mimeData() : nullptr;
    if (!data || !data->hasFormat(TrackViewState::kTrackIndexesMimeType))
        return false;
    return event->source() || data->property(kOwnPayloadProperty).toBool();
}

void resetHeaderDragState(TrackViewState *state)
{
    TrackView *view = state->view();
    if (TrackHeadArea *column = view ? view->thWidget() : nullptr)
        column->resetAllDragState();
}

} // namespace

QList<int> TrackViewState::readTrackIndexes(const QByteArray &payload, int trackCount)
{
    QList<int> indexes;
    if (trackCount <= 0)
        return indexes;
    QSet<int> seen;
    const QStringList parts = QString::fromUtf8(payload).split(QLatin1Char(','));
    for (const QString &part : parts) {
        bool ok = false;
        const int index = part.toInt(&ok, 10);
        if (!ok || index < 0 || index >= trackCount || seen.contains(index))
            continue;
        seen.insert(index);
        indexes.append(index);
        // Every row is named once at most.
        if (indexes.size() == trackCount)
            break;
    }
    return indexes;
}

QByteArray TrackViewState::writeTrackIndexes(const QList<int> &indexes)
{
    QStringList parts;
    parts.reserve(indexes.size());
    for (int index : indexes)
        parts.append(QString::number(index));
    return parts.join(QLatin1Char(',')).toUtf8();
}

QMimeData *TrackViewState::createTrackIndexesMimeData(const QList<int> &indexes)
{
    auto *data = new QMimeData;
    data->setData(kTrackIndexesMimeType, writeTrackIndexes(indexes));
    data->setProperty(kOwnPayloadProperty, true);
    return data;
}

void TrackViewState::setThDropIndicatorIndex(int index)
{
    if (index == m_thDropIndicatorIndex)
        return;
    const int old = m_thDropIndicatorIndex;
    m_thDropIndicatorIndex = index;
    emit thDropIndicatorIndexChanged(index, old);
}

void TrackViewState::setThDropAction(Qt::DropAction action)
{
    if (action == m_thDropAction)
        return;
    m_thDropAction = action;
    emit thDropActionChanged();
}

void TrackViewState::enterThDrop(QDragEnterEvent *event)
{
    if (!isOwnTrackDrag(event))
        return;
    event->accept();
    setThDropIndicatorIndex(-1);
    setThDropAction(event->dropAction());
}

void TrackViewState::moveThDrop(QDragMoveEvent *event, std::function<int(const QPoint &)> rowAt)
{
    if (!isOwnTrackDrag(event))
        return;
    const QPointF position = event->position();
    const QPoint point(int(std::lround(position.x())), int(std::lround(position.y())));
    // Below the last track, and anything past it, is the end of the list.
    const int trackCount = Project::instance()->trackCount();
    int index = rowAt ? rowAt(point) : -1;
    if (index < 0 || index > trackCount)
        index = trackCount;
    setThDropIndicatorIndex(index);
    event->setDropAction(
        event->modifiers().testFlag(Qt::AltModifier) ? Qt::CopyAction : Qt::MoveAction);
    event->accept();
    setThDropAction(event->dropAction());
}

void TrackViewState::leaveThDrop(QDragLeaveEvent *event)
{
    setThDropIndicatorIndex(-1);
    setThDropAction(Qt::IgnoreAction);
    if (event)
        event->setAccepted(false);
}

void TrackViewState::dropThDrop(QDropEvent *event)
{
    if (!isOwnTrackDrag(event)) {
        setThDropIndicatorIndex(-1);
        return;
    }
    const int trackCount = Project::instance()->trackCount();
    QList<int> indexes
        = readTrackIndexes(event->mimeData()->data(kTrackIndexesMimeType), trackCount);
    // A drop that no move placed has no row to go to.
    const int indicator = m_thDropIndicatorIndex;
    if (indexes.isEmpty() || indicator < 0) {
        setThDropIndicatorIndex(-1);
        return;
    }

    if (event->dropAction() == Qt::CopyAction) {
        if (TrackGraphicsScene *s = scene()) {
            // The copies go through the clipboard the user never filled: it is given back.
            QOVClipboard *clipboard = QOVClipboard::instance();
            if (clipboard)
                clipboard->saveState();
            s->saveSelectedTrackToClipboard(false);
            s->pasteTrack(std::min(indicator, trackCount));
            if (clipboard)
                clipboard->restoreState();
            event->setDropAction(Qt::CopyAction);
            event->accept();
        }
        setThDropIndicatorIndex(-1);
        return;
    }
    if (event->dropAction() != Qt::MoveAction) {
        setThDropIndicatorIndex(-1);
        return;
    }

    std::sort(indexes.begin(), indexes.end(), std::greater<int>());
    // Dropping just below the dragged block means dropping at its top. A row past the end is
    // the end, so no track can be put back beyond the list and get lost.
    int row = std::clamp(indicator, 0, trackCount);
    while (row > 0 && isTrackSelected(row - 1))
        --row;
    const int below = int(
        std::count_if(indexes.cbegin(), indexes.cend(), [row](int index) { return index < row; }));
    const int count = int(indexes.size());
    const int target = std::clamp(row - below, 0, trackCount - count);

    const int smallest = indexes.last();
    const bool contiguous = indexes.first() - smallest + 1 == count;
    if (contiguous && smallest == target) {
        setThDropIndicatorIndex(-1);
        event->setAccepted(false);
        resetHeaderDragState(this);
        return;
    }

    setThDropIndicatorIndex(-1);
    Project *project = Project::instance();
    QList<std::shared_ptr<BaseTrack>> tracks;
    for (int index : std::as_const(indexes))
        tracks.append(project->getTrackAt(index));
    const TrackSelectionSnapshot before = TrackSelectionSnapshot::takeSnapshot(this);
    TrackSelectionSnapshot moved;
    for (int i = 0; i < count; ++i)
        moved.selectedTrackIDs.append(target + i);
    auto *parent = new QUndoCommand;
    // Removing a track deselects its row, on redo and on undo alike: the selection is put
    // back after the tracks on both sides, by a first child for undo and a last for redo.
    new TrackSelectCommand(this, before, before, parent);
    for (const auto &track : std::as_const(tracks))
        new TrackDeleteCommand(this, track, parent, true);
    for (const auto &track : std::as_const(tracks))
        new TrackAddCommand(this, track, target, parent, true);
    new TrackSelectCommand(this, before, moved, parent);
    RIRUndoStack::instance()->push(parent);
    event->setDropAction(Qt::MoveAction);
    event->accept();
    resetHeaderDragState(this);
}
