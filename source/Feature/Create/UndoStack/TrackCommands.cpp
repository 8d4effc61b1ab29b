/*
 * Carries track changes of the arrangement into the project and then tells the view state about
 * them. Adding and deleting mirror each other: redo records whether it took effect, and undo does
 * nothing unless it did. The property commands pass their old and new values to TrackValueCommand
 * and supply apply(), which sets one value and emits the matching signal. Without a view state the
 * project still changes and only the signals are skipped.
 */
#include "Feature/Create/UndoStack/TrackCommands.h"

#include <QMessageLogger>
#include <QtGlobal>

#include "Base/Core/Assert/QOVAssert.h"
#include "Component/Project/Project.h"
#include "Component/Project/Singer/SingerMix.h"
#include "Component/Project/Track/BaseTrack.h"
#include "Component/Project/Track/SingTrack.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackView.h"

namespace {

// Selection is addressed by index, so this must run while the track is still in the project; after
// the removal the same index belongs to the track behind it.
void deselectTrack(TrackViewState *state, int index)
{
    if (state && state->isTrackSelected(index))
        state->setTrackSelected(index, false);
}

} // namespace

// ---- adding and removing ------------------------------------------------------------------

TrackAddCommand::TrackAddCommand(TrackViewState *state, std::shared_ptr<BaseTrack> track,
    int index, QUndoCommand *parent, bool dryRun)
    : QUndoCommand(parent)
    , m_state(state)
    , m_track(std::move(track))
    , m_targetIndex(index)
    , m_dryRun(dryRun)
{ }

// The dry-run flag does not hold back the insertion; it is only passed on to the listeners with
// the signal.
void TrackAddCommand::redo()
{
    m_inserted = Project::instance()->insertTrack(m_targetIndex, m_track) != nullptr;
    if (!m_inserted) {
        QOV_LOG_WARN << "track not inserted at" << m_targetIndex << "; nothing announced.";
        return;
    }
    if (m_state)
        emit m_state->trackAdded(m_track, m_dryRun);
}

void TrackAddCommand::undo()
{
    // Without this test, a redo that inserted nothing would lead to the index check below and end
    // the program.
    if (!m_inserted)
        return;
    Project *project = Project::instance();
    const int index = project->getTrackIndex(m_track);
    // The stack's strict order puts the track back where redo inserted it; anything else
    // means the history no longer matches the project.
    if (index != m_targetIndex) {
        // fatal() terminates the process, so the removal below is reached only when the index
        // matches.
        QMessageLogger(__FILE__, __LINE__, nullptr)
            .fatal("Invariant failed: \"index == m_targetIndex\" (index %d, m_targetIndex %d)",
                index, m_targetIndex);
    }
    deselectTrack(m_state, index);
    project->deleteTrack(m_track);
    m_inserted = false;
    // The track has left the project and can no longer be looked up there, so listeners get its
    // former index as an argument.
    if (m_state)
        emit m_state->trackRemoved(m_track, index, m_dryRun);
}

// The index is read through m_track because the parameter has been moved from by then. Members are
// initialized in declaration order, so m_track has to stay declared before m_targetIndex.
TrackDeleteCommand::TrackDeleteCommand(
    TrackViewState *state, std::shared_ptr<BaseTrack> track, QUndoCommand *parent, bool dryRun)
    : QUndoCommand(parent)
    , m_state(state)
    , m_track(std::move(track))
    , m_targetIndex(Project::instance()->getTrackIndex(m_track))
    , m_dryRun(dryRun)
{ }

void TrackDeleteCommand::redo()
{
    Project *project = Project::instance();
    // A track that moved since construction is removed from where it is now.
    const int index = project->getTrackIndex(m_track);
    A_ASSERT(index == m_targetIndex);
    if (index < 0) {
        QOV_LOG_WARN << "the track is not in the project; nothing removed.";
        m_removed = false;
        return;
    }
    deselectTrack(m_state, index);
    // The command's shared pointer keeps the track alive while it is out of the project. Undo
    // therefore brings back the same object, and other commands on the stack that hold it stay
    // valid.
    project->deleteTrack(m_track);
    m_removed = true;
    if (m_state)
        emit m_state->trackRemoved(m_track, index, m_dryRun);
}

void TrackDeleteCommand::undo()
{
    // Covers a redo that found no track: inserting here would add one that the command never took
    // out.
    if (!m_removed)
        return;
    Project *project = Project::instance();
    // The recorded index may lie beyond the list when the track had moved down before the
    // removal; the track still has to come back.
    const int index = qBound(0, m_targetIndex, project->trackCount());
    // With 3 tracks left, a recorded 5 becomes 3, which puts the track behind the last one; 0 to 3
    // pass unchanged.
    if (index != m_targetIndex)
        QOV_LOG_WARN << "index" << m_targetIndex << "out of range; the track goes to" << index;
    project->insertTrack(index, m_track);
    m_removed = false;
    if (m_state)
        emit m_state->trackAdded(m_track, m_dryRun);
}

// ---- properties ---------------------------------------------------------------------------

TrackNameCommand::TrackNameCommand(TrackViewState *state, std::shared_ptr<BaseTrack> track,
    const QString &oldName, const QString &newName, QUndoCommand *parent)
    : TrackValueCommand(state, std::move(track), oldName, newName, parent)
{ }

// Serves both directions, so it must depend on nothing but the value passed in. The other apply()
// methods follow the same pattern: set first, then signal, so listeners read the new value from
// the track.
void TrackNameCommand::apply(const QString &value)
{
    m_track->setName(value);
    if (m_state)
        emit m_state->trackNameChanged(m_track);
}

TrackColorCommand::TrackColorCommand(TrackViewState *state, std::shared_ptr<BaseTrack> track,
    const QColor &oldColor, const QColor &newColor, QUndoCommand *parent)
    : TrackValueCommand(state, std::move(track), oldColor, newColor, parent)
{ }

void TrackColorCommand::apply(const QColor &value)
{
    m_track->setColor(value);
    if (m_state)
        emit m_state->trackColorChanged(m_track);
}

TrackGainCommand::TrackGainCommand(TrackViewState *state, std::shared_ptr<BaseTrack> track,
    float oldGain, float newGain, QUndoCommand *parent)
    : TrackValueCommand(state, std::move(track), oldGain, newGain, parent)
{ }

void TrackGainCommand::apply(const float &value)
{
    m_track->setGain(value);
    if (m_state)
        emit m_state->trackGainChanged(m_track);
}

TrackPanCommand::TrackPanCommand(TrackViewState *state, std::shared_ptr<BaseTrack> track,
    float oldPan, float newPan, QUndoCommand *parent)
    : TrackValueCommand(state, std::move(track), oldPan, newPan, parent)
{ }

void TrackPanCommand::apply(const float &value)
{
    m_track->setPan(value);
    if (m_state)
        emit m_state->trackPanChanged(m_track);
}

TrackMuteCommand::TrackMuteCommand(TrackViewState *state, std::shared_ptr<BaseTrack> track,
    bool oldMute, bool newMute, QUndoCommand *parent)
    : TrackValueCommand(state, std::move(track), oldMute, newMute, parent)
{ }

void TrackMuteCommand::apply(const bool &value)
{
    m_track->setMute(value);
    if (m_state)
        emit m_state->trackMuteChanged(m_track);
}

TrackSoloCommand::TrackSoloCommand(TrackViewState *state, std::shared_ptr<BaseTrack> track,
    bool oldSolo, bool newSolo, QUndoCommand *parent)
    : TrackValueCommand(state, std::move(track), oldSolo, newSolo, parent)
{ }

void TrackSoloCommand::apply(const bool &value)
{
    m_track->setSolo(value);
    if (!m_state)
        return;
    // This signal names just the one track, so the refresh of the head area is asked for
    // separately.
    emit m_state->trackSoloChanged(m_track);
    emit m_state->headAreaUpdateAsked();
}

TrackLanguageCommand::TrackLanguageCommand(TrackViewState *state,
    std::shared_ptr<SingTrack> track, LanguageNS::Language oldLanguage,
    LanguageNS::Language newLanguage, QUndoCommand *parent)
    : TrackValueCommand(state, std::move(track), oldLanguage, newLanguage, parent)
{ }

void TrackLanguageCommand::apply(const LanguageNS::Language &value)
{
    m_track->setDefaultLanguage(value);
    if (m_state)
        emit m_state->trackDefaultLanguageChanged(m_track);
}

TrackSingerCommand::TrackSingerCommand(TrackViewState *state, std::shared_ptr<SingTrack> track,
    const SingerMixInfo &oldSinger, const SingerMixInfo &newSinger, QUndoCommand *parent)
    : TrackValueCommand(state, std::move(track), oldSinger, newSinger, parent)
{ }

void TrackSingerCommand::apply(const SingerMixInfo &value)
{
    // Replaces the whole mix with one built from the stored record, whereas the commands derived
    // from SingerMixCommand edit the existing mix in place.
    m_track->setSinger(SingerMix(value));
    if (!m_state)
        return;
    // False here means the change does matter for synthesis, in both directions.
    emit m_state->trackSingerChanged(m_track, false);
    // QWidget::update() only schedules a repaint, so the view is drawn later from the event loop,
    // not inside this call.
    if (QWidget *view = m_state->view())
        view->update();
}

// Derives from QUndoCommand directly because the master belongs to the project and there is no
// track to hold; undo() and redo() share apply() by hand.
TrackMasterGainCommand::TrackMasterGainCommand(
    TrackViewState *state, float oldGain, float newGain, QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_state(state)
    , m_oldGain(oldGain)
    , m_newGain(newGain)
{ }

void TrackMasterGainCommand::undo()
{
    apply(m_oldGain);
}

void TrackMasterGainCommand::redo()
{
    apply(m_newGain);
}

void TrackMasterGainCommand::apply(float gain)
{
    Project::instance()->master().setGain(gain);
    // The null track stands for the master, so a listener of trackGainChanged has to test the
    // pointer before using it.
    if (m_state)
        emit m_state->trackGainChanged(nullptr);
}
