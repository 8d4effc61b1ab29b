// The arrangement state's solo and mute rules.
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"

#include <QUndoCommand>

#include <algorithm>

#include "Base/Core/Assert/QOVAssert.h"
#include "Component/Project/Project.h"
#include "Component/Project/Track/BaseTrack.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"
#include "Feature/Create/UndoStack/TrackCommands.h"

namespace {

// An action that changes nothing leaves no undo step.
void pushUnlessEmpty(QUndoCommand *parent)
{
    // Takes over the parent command in both cases: an empty one is deleted here, any other is
    // handed to the undo stack. Callers must not touch it afterwards.
    if (parent->childCount() == 0) {
        delete parent;
        return;
    }
    RIRUndoStack::instance()->push(parent);
}

} // namespace

// With Ctrl held only this track toggles and all others keep their solo. A plain click is
// exclusive: the track, or the whole selection if it belongs to it, takes the new state and every
// other track loses its solo, all in one undo step.
void TrackViewState::processSoloButtonClick(
    const std::shared_ptr<BaseTrack> &track, Qt::KeyboardModifiers modifiers)
{
    A_ASSERT(track);
    if (!track)
        return;
    RIRUndoStack *stack = RIRUndoStack::instance();
    if (modifiers.testFlag(Qt::ControlModifier)) {
        stack->push(new TrackSoloCommand(this, track, track->solo(), !track->solo()));
        return;
    }
    const bool oldSolo = track->solo();
    const bool newSolo = !oldSolo;
    const QList<std::shared_ptr<BaseTrack>> group
        = isTrackSelected(track) ? selectedTracks() : QList<std::shared_ptr<BaseTrack>> {track};
    auto *parent = new QUndoCommand;
    // Members already in the new state get no command. With A and B selected, B and C soloed and A
    // clicked, the step holds two commands: A on and C off. Each command belongs to the parent it
    // is constructed with.
    for (const std::shared_ptr<BaseTrack> &member : group) {
        if (member->solo() == oldSolo)
            new TrackSoloCommand(this, member, member->solo(), newSolo, parent);
    }
    // Runs also when the click turns solo off, so no track outside the group stays soloed either
    // way.
    Project::instance()->foreachTrack([this, &group, parent](std::shared_ptr<BaseTrack> other) {
        if (other->solo() && !group.contains(other))
            new TrackSoloCommand(this, other, true, false, parent);
    });
    pushUnlessEmpty(parent);
}

// The given track alone decides the new state, which then goes to the whole selection, even where
// the selected tracks differ.
void TrackViewState::processSoloActionTrigger(const std::shared_ptr<BaseTrack> &track)
{
    A_ASSERT(isTrackSelected(track));
    if (!track)
        return;
    pushSoloExclusiveToSelection(!track->solo());
}

void TrackViewState::processSoloShortcutTrigger()
{
    const QList<std::shared_ptr<BaseTrack>> selected = selectedTracks();
    // Without this return an empty selection would count as all soloed, and the push below would
    // clear the solo of every track.
    if (selected.isEmpty())
        return;
    // A shortcut has no clicked track to go by, so the selection decides: solo goes off only if
    // all of it is soloed, and a mixed selection is soloed completely.
    const bool allSoloed = std::all_of(selected.cbegin(), selected.cend(),
        [](const std::shared_ptr<BaseTrack> &track) { return track->solo(); });
    pushSoloExclusiveToSelection(!allSoloed);
}

// Brings selected tracks to the given state and clears solo on all others, whichever state is
// given. Only tracks that really change get a command.
void TrackViewState::pushSoloExclusiveToSelection(bool solo)
{
    auto *parent = new QUndoCommand;
    Project::instance()->foreachTrack([this, solo, parent](std::shared_ptr<BaseTrack> track) {
        if (!isTrackSelected(track)) {
            if (track->solo())
                new TrackSoloCommand(this, track, true, false, parent);
        } else if (track->solo() != solo) {
            new TrackSoloCommand(this, track, track->solo(), solo, parent);
        }
    });
    pushUnlessEmpty(parent);
}

void TrackViewState::processMuteButtonClick(const std::shared_ptr<BaseTrack> &track)
{
    processMuteToggle(track);
}

// Unlike solo, mute never touches tracks outside the selection. An unselected track toggles alone;
// a selected one takes along the selected tracks that share its old state, while the rest are
// already where the toggle leads.
void TrackViewState::processMuteToggle(const std::shared_ptr<BaseTrack> &track)
{
    if (!track)
        return;
    RIRUndoStack *stack = RIRUndoStack::instance();
    if (!isTrackSelected(track)) {
        stack->push(new TrackMuteCommand(this, track, track->mute(), !track->mute()));
        return;
    }
    const bool oldMute = track->mute();
    auto *parent = new QUndoCommand;
    for (const std::shared_ptr<BaseTrack> &selected : selectedTracks()) {
        if (selected->mute() == oldMute)
            new TrackMuteCommand(this, selected, selected->mute(), !oldMute, parent);
    }
    pushUnlessEmpty(parent);
}

void TrackViewState::processMuteActionTrigger(const std::shared_ptr<BaseTrack> &track)
{
    A_ASSERT(isTrackSelected(track));
    processMuteToggle(track);
}
