#pragma once

#include <QUndoCommand>

#include <memory>
#include <utility>

class AudioPattern;
class AudioPatternEditState;
class AudioTrack;

// The time selection of the audio pattern editor, in ticks as the state holds it.
struct AudioPatternEditSelectionSnapshot
{
    std::pair<double, double> range {0.0, 0.0};

    static AudioPatternEditSelectionSnapshot takeSnapshot(AudioPatternEditState *state);
    // Shows the range (extend 0), puts the shared caret on the edited track at the range's
    // begin, truncated toward zero, and lets the playback position follow the caret unless
    // the engine plays.
    void apply(AudioPatternEditState *state) const;

    bool operator==(const AudioPatternEditSelectionSnapshot &other) const
    {
        return range == other.range;
    }
    bool operator!=(const AudioPatternEditSelectionSnapshot &other) const
    {
        return !(*this == other);
    }
};

// A change of the editor's selection. Caret moves (ranges narrower than one tick) in a row
// merge into one step whose undo returns to the caret before the first move.
class AudioPatternSelectCommand : public QUndoCommand
{
public:
    static constexpr int kMergeId = 3;

    AudioPatternSelectCommand(AudioPatternEditState *state,
        const AudioPatternEditSelectionSnapshot &oldSnapshot,
        const AudioPatternEditSelectionSnapshot &newSnapshot, QUndoCommand *parent = nullptr);
    ~AudioPatternSelectCommand() override;

    void undo() override;
    void redo() override;
    int id() const override { return kMergeId; }
    bool mergeWith(const QUndoCommand *other) override;

    // Records the change from before to after on the studio's undo stack; an unchanged
    // selection records nothing, since its step would do nothing.
    static void pushIfChanged(AudioPatternEditState *state,
        const AudioPatternEditSelectionSnapshot &before,
        const AudioPatternEditSelectionSnapshot &after);

    const AudioPatternEditSelectionSnapshot &oldSnapshot() const { return m_oldSnapshot; }
    const AudioPatternEditSelectionSnapshot &newSnapshot() const { return m_newSnapshot; }

private:
    AudioPatternEditState *m_state;
    AudioPatternEditSelectionSnapshot m_oldSnapshot;
    AudioPatternEditSelectionSnapshot m_newSnapshot;
};

// A change of an audio pattern's gain (decibels); never merges.
class AudioPatternGainCommand : public QUndoCommand
{
public:
    AudioPatternGainCommand(AudioPatternEditState *state, std::shared_ptr<AudioTrack> track,
        std::shared_ptr<AudioPattern> pattern, double oldGain, double newGain,
        QUndoCommand *parent = nullptr);
    ~AudioPatternGainCommand() override;

    void undo() override;
    void redo() override;

private:
    void applyGain(double gain);

    AudioPatternEditState *m_state;
    std::shared_ptr<AudioTrack> m_track;
    std::shared_ptr<AudioPattern> m_pattern;
    double m_oldGain;
    double m_newGain;
};
