// The arrangement state's menu entries.
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"

#include <QAction>
#include <QCoreApplication>
#include <QHash>
#include <QMenu>
#include <QPointer>

#include <algorithm>

#include "Base/Core/Log/QOVLog.h"
#include "Component/Project/Pattern/AudioPattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/Track/SingTrack.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGlobalState.h"
#include "Feature/Create/Assemble/Track/Scene/Pattern/PatternBaseGraphicsObject.h"
#include "Feature/Create/Assemble/Track/Scene/TrackGraphicsScene.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"

// Indices that resolve to no track are dropped, so the list never holds null and can be shorter
// than selectedTrackIDs(). The order is that of the IDs.
QList<std::shared_ptr<BaseTrack>> TrackViewState::selectedTracks() const
{
    QList<std::shared_ptr<BaseTrack>> tracks;
    const Project *project = Project::instance();
    for (int index : selectedTrackIDs()) {
        if (std::shared_ptr<BaseTrack> track = project->getTrackAt(index))
            tracks.append(track);
    }
    return tracks;
}

// True also when there is no scene and when no pattern is fully selected, since all_of accepts an
// empty list. A true result therefore doesn't prove that there is something to delete.
bool TrackViewState::canDeleteSelectedPattern() const
{
    const TrackGraphicsScene *s = scene();
    if (!s)
        return true;
    const QList<PatternBaseGraphicsObject *> items = s->fullySelectedPatternItems();
    return std::all_of(items.cbegin(), items.cend(),
        [](const PatternBaseGraphicsObject *item) { return item->canDelete(); });
}

bool TrackViewState::canMergeSelectedPattern() const
{
    return !isLineSelection() && havePartiallyPatternSelection(false);
}

// The global state builds the menu, which reads the current cell count through the first callback
// and writes the chosen one through the second. Without a global state there is no menu, so
// callers must expect null.
QMenu *TrackViewState::createTrackCellControlMenu(QWidget *parent)
{
    TimelineGlobalState *global = TimelineState::global();
    if (!global)
        return nullptr;
    return global->createCellControlMenu(
        [] {
            const Project *project = Project::instance();
            return project ? project->trackCells() : 0;
        },
        [self = QPointer<TrackViewState>(this)](int value) {
            Project *project = Project::instance();
            // The callback may run after this state is gone, hence the QPointer. Choosing the
            // current value again stops here, so it doesn't mark the project as changed.
            if (!self || !project || project->trackCells() == value)
                return;
            // The project announces the change through the global state.
            project->setTrackCells(value);
            // No undo command is pushed for the new cell count, so the undo stack has to be told
            // separately.
            if (RIRUndoStack *stack = RIRUndoStack::instance())
                stack->makeExtraDirty();
        },
        &TimelineGlobalState::trackCellChanged, parent);
}
