/*
 * Carries out a singer drop for both header kinds. It reads the payload, resolves the singer,
 * builds a new sing track around it and lets TrackUtils fill a parent command with the change.
 * That command and a selection command are then pushed inside one macro, so a single undo takes
 * back both. A refused drop returns before any command is built.
 */
#include "Feature/Create/Assemble/Track/Head/Headers/internal/TrackSingerDrop.h"

#include <QDropEvent>
#include <QMimeData>
#include <QPointer>
#include <QScrollBar>
#include <QUndoCommand>

#include "Base/Core/Log/QOVLog.h"
#include "Component/Project/SingTrackInfo.h"
#include "Component/Project/Singer/OfficialSinger.h"
#include "Component/Project/Singer/Singer.h"
#include "Component/Project/Singer/SingerDragPayload.h"
#include "Component/Project/Track/SingTrack.h"
#include "Feature/Create/Assemble/Track/Head/Headers/TrackBaseHeader.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackUtils.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackView.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "Feature/Create/UndoStack/PatternSelectionCommands.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"

namespace TrackSingerDrop {

bool apply(TrackBaseHeader *header, QDropEvent *event, Target target)
{
    if (!SingerDragPayload::hasFormat(event->mimeData()))
        return false;
    const std::optional<SingerIndex> index = SingerDragPayload::read(event->mimeData());
    if (!index) {
        QOV_LOG_WARN << "refused a singer drop whose payload does not read.";
        event->ignore();
        return false;
    }
    // An index that names no singer gives the empty singer, which is still a singer to drop.
    const std::shared_ptr<Singer> singer = Singer::getSinger(*index);
    TrackViewState *state = header->state();
    RIRUndoStack *stack = RIRUndoStack::instance();
    if (!singer || !state || !stack) {
        event->ignore();
        return false;
    }

    // Read before the push, which may replace the track. The index still names the row afterwards
    // and is what the selection command uses.
    const int trackIndex = header->trackID();
    auto newTrack = std::make_shared<SingTrack>(
        std::make_shared<SingTrackInfo>(QStringLiteral("#000000"), singer->info()));
    const LanguageNS::Language language = SingTrack::determineNewTrackLanguage(singer->language());

    auto *parent = new QUndoCommand();
    TrackUtils::prepareTrackFor(trackIndex, newTrack, state, parent, language, true);
    // No child commands means there is nothing to undo, so no step is pushed. The stack has not
    // taken the parent over, so it is deleted here. The event is still accepted.
    if (parent->childCount() == 0) {
        delete parent;
    } else {
        // Replacing the empty track rebuilds its row; the user keeps the view where it was.
        QPointer<TrackView> view = target == Target::EmptyTrack ? state->view() : nullptr;
        const int scroll = view ? view->verticalScrollBar()->value() : 0;
        stack->beginMacro(QString());
        stack->push(parent);
        // Taken after the first push, so that undoing the selection returns to the state the track
        // change left behind.
        const TrackSelectionSnapshot before = TrackSelectionSnapshot::takeSnapshot(state);
        stack->push(new TrackSelectCommand(state, before, TrackSelectionSnapshot {{trackIndex}}));
        stack->endMacro();
        if (view)
            view->verticalScrollBar()->setValue(scroll);

        // The singer's class decides: one that is not an OfficialSinger brings up the
        // configuration panel. Passing true keeps a panel that is already open from being flipped
        // shut.
        if (!std::dynamic_pointer_cast<OfficialSinger>(singer))
            header->toggleTrackConfigPanelVisibility(true);
        if (target == Target::SingTrack)
            emit state->addTrackBySingerSucceed(*index);
    }
    event->acceptProposedAction();
    return true;
}

} // namespace TrackSingerDrop
