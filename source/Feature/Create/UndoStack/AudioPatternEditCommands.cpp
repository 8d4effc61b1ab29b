/*
 * Undo steps for the audio pattern editor, one kind for its selection and one for a pattern's
 * gain. A selection step holds a snapshot from before the change and one from after, and undo or
 * redo shows the matching one through apply(). A gain step writes its stored value to the pattern
 * and then announces it through the editor state. Both keep absolute values, not differences, so
 * applying the same side twice leaves the same result.
 */
#include "Feature/Create/UndoStack/AudioPatternEditCommands.h"

#include <algorithm>
#include <cmath>

#include "Base/Core/Log/QOVLog.h"
#include "Component/Project/Pattern/AudioPattern.h"
#include "Component/Project/Track/AudioTrack.h"
#include "Feature/Create/Assemble/PatternEdit/Audio/AudioPatternEditState.h"
#include "Feature/Create/UndoStack/CaretRange.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"

// Without a state the result is the default range (0, 0), which counts as a caret at tick 0.
AudioPatternEditSelectionSnapshot AudioPatternEditSelectionSnapshot::takeSnapshot(
    AudioPatternEditState *state)
{
    AudioPatternEditSelectionSnapshot snapshot;
    if (state)
        snapshot.range = state->horizontalSelectionRange();
    else
        QOV_LOG_WARN << "no audio pattern editor state to take the selection from";
    return snapshot;
}

void AudioPatternEditSelectionSnapshot::apply(AudioPatternEditState *state) const
{
    if (!state) {
        QOV_LOG_WARN << "no audio pattern editor state to show the selection in";
        return;
    }
    state->setHorizontalSelectionRange(range, 0);
    // Nothing here orders the pair, so the smaller end is taken as the begin: (960.7, 480.9) puts
    // the caret at tick 480.
    const double begin = std::min(range.first, range.second);
    state->askCaretChange(state->targetTrackIndex(), static_cast<int>(begin), false);
    // After the caret move: the playback position must land on the caret being shown, not
    // on the one being left.
    state->tryChangePlaybackPositionToCaret(false);
}

AudioPatternSelectCommand::AudioPatternSelectCommand(AudioPatternEditState *state,
    const AudioPatternEditSelectionSnapshot &oldSnapshot,
    const AudioPatternEditSelectionSnapshot &newSnapshot, QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_state(state)
    , m_oldSnapshot(oldSnapshot)
    , m_newSnapshot(newSnapshot)
{ }

AudioPatternSelectCommand::~AudioPatternSelectCommand() = default;

void AudioPatternSelectCommand::undo()
{
    m_oldSnapshot.apply(m_state);
}

void AudioPatternSelectCommand::redo()
{
    m_newSnapshot.apply(m_state);
}

bool AudioPatternSelectCommand::mergeWith(const QUndoCommand *other)
{
    if (!other || other->id() != id())
        return false;
    const auto *next = dynamic_cast<const AudioPatternSelectCommand *>(other);
    if (!next)
        return false;
    // This command's own old range is deliberately left out of the test. A step from (0, 960) to a
    // caret at 100 absorbs a click to 200, and its undo brings back (0, 960). A wide range in one
    // of the three tested places would vanish from the history, so it keeps its own step.
    if (!isCaretRange(m_newSnapshot.range) || !isCaretRange(next->m_oldSnapshot.range)
        || !isCaretRange(next->m_newSnapshot.range))
        return false;
    m_newSnapshot = next->m_newSnapshot;
    return true;
}

void AudioPatternSelectCommand::pushIfChanged(AudioPatternEditState *state,
    const AudioPatternEditSelectionSnapshot &before, const AudioPatternEditSelectionSnapshot &after)
{
    // The comparison is exact and ordered: (480, 960) and (960, 480) count as a change.
    if (before == after)
        return;
    if (RIRUndoStack *stack = RIRUndoStack::instance())
        stack->push(new AudioPatternSelectCommand(state, before, after));
}

AudioPatternGainCommand::AudioPatternGainCommand(AudioPatternEditState *state,
    std::shared_ptr<AudioTrack> track, std::shared_ptr<AudioPattern> pattern, double oldGain,
    double newGain, QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_state(state)
    , m_track(std::move(track))
    , m_pattern(std::move(pattern))
    , m_oldGain(oldGain)
    , m_newGain(newGain)
{ }

AudioPatternGainCommand::~AudioPatternGainCommand() = default;

void AudioPatternGainCommand::undo()
{
    applyGain(m_oldGain);
}

void AudioPatternGainCommand::redo()
{
    applyGain(m_newGain);
}

void AudioPatternGainCommand::applyGain(double gain)
{
    if (!m_pattern) {
        QOV_LOG_WARN << "no audio pattern to set the gain" << gain << "on";
        return;
    }
    // Set before the signal goes out, so a listener that reads the pattern finds the new gain.
    // Without a state the pattern still changes, but nothing is announced.
    m_pattern->setGain(static_cast<float>(gain));
    if (m_state)
        emit m_state->patternGainChanged(m_track, m_pattern);
}
