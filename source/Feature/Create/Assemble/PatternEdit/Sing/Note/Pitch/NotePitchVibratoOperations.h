#pragma once

// The vibrato tool's edit operations: add, start, amplitude, frequency, phase, envelope
// points and the rubber-band selection.

#include <QList>
#include <QPointF>
#include <QPointer>
#include <QRectF>

#include <functional>
#include <memory>

#include "Base/UIKit/Dragger/Dragger.h"
#include "Feature/Create/UndoStack/NotePitchCommands.h"

class SingNote;
class SingPattern;
class SingPatternEditState;
struct VibratoInfo;

// What every vibrato operation shares: the scene-to-model converters, the editor state and
// the notes recorded for the running gesture. The live vibratos change during the gesture;
// pushUndoStack records before and after as one step. GUI thread only.
class NotePitchVibratoOperation
{
public:
    using VibratoChangeInfo = NotePitchVibratoCommand::VibratoChangeInfo;
    using NoteList = QList<std::shared_ptr<SingNote>>;

    explicit NotePitchVibratoOperation(SingPatternEditState *state);

    // Records each note with its current vibrato; the gesture's pattern is the shown one. A
    // gesture still recorded is ended first.
    void enter(const NoteList &notes);
    // Repaints the piano roll.
    void update() const;
    // Ends the gesture: vibratos that no longer start before their end are removed, and the
    // notes whose vibrato changed by value land as one NotePitchVibratoCommand (none when
    // nothing changed). Safe to call at any time; the recorded notes are then forgotten.
    void pushUndoStack();

    // fn is called with every recorded note that still has a vibrato, in order.
    std::function<void(double)> forEachVibrato(
        std::function<void(std::shared_ptr<SingNote>, double)> fn) const;

    bool hasRecordedNotes() const { return !m_changes.isEmpty(); }

    // Two records hold the same vibrato, field by field; two nones are the same too.
    static bool sameVibrato(
        const std::shared_ptr<VibratoInfo> &a, const std::shared_ptr<VibratoInfo> &b);
    // The changes whose before and after differ, in order.
    static QList<VibratoChangeInfo> changedOnly(const QList<VibratoChangeInfo> &changes);
    // Pushes one NotePitchVibratoCommand of the changes that differ, for the pattern the
    // notes belong to (it may no longer be the shown one); nothing when none differs or the
    // pattern is gone. True when a command was pushed.
    static bool pushChanges(SingPatternEditState *state, const std::shared_ptr<SingPattern> &pattern,
        const QList<VibratoChangeInfo> &changes);

protected:
    // Back from the converters' values to the scene, through the calculators at the call.
    double tickToX(double tick) const;
    double semitoneToY(double semitone) const;
    // The current pattern, null when none is shown.
    std::shared_ptr<SingPattern> currPattern() const;

    // Scene x to pattern tick; scene y to semitone, an integer on the middle of its key row.
    // They read the piano roll's calculators at the call (the view may replace them) and
    // give the input unchanged without them.
    std::function<double(double)> m_xConverter;
    std::function<double(double)> m_yConverter;
    QPointer<SingPatternEditState> m_state;
    QList<VibratoChangeInfo> m_changes;
    // The pattern the recorded notes belong to.
    std::weak_ptr<SingPattern> m_pattern;
};

// An operation that is also the dragger the tool drives: dragMove reaches the handler
// directly, inside the emission.
template <typename T>
class NotePitchVibratoDraggerOperation : public NotePitchVibratoOperation, public Dragger<T, T>
{
public:
    explicit NotePitchVibratoDraggerOperation(SingPatternEditState *state)
        : NotePitchVibratoOperation(state)
        , Dragger<T, T>()
    { }
};

// Gives notes the default vibrato at the press; the drag moves its start (x) and scales its
// amplitude (2 per semitone upwards).
class NotePitchVibratoAddOperation : public NotePitchVibratoDraggerOperation<QPointF>
{
public:
    explicit NotePitchVibratoAddOperation(SingPatternEditState *state);

    void enter(const NoteList &notes, QPointF pressPoint);
    // Scene point to (tick, semitone).
    QPointF mouse2coor(QPointF mouse) const override;

private:
    void onDragMove(QPointF coor);

    double m_pressSemitone = 0.0;
    double m_startAmplitude = 1.0;
};

// The tool sets the grab offset (scene x - band left) through dragStart.
class NotePitchVibratoStartPosOperation : public NotePitchVibratoDraggerOperation<double>
{
public:
    explicit NotePitchVibratoStartPosOperation(SingPatternEditState *state);

    // Scene x to tick.
    double mouse2coor(double mouse) const override;

private:
    void onDragMove(double tick);
};

// The tool sets the grab offset (scene y - band top) through dragStart; the band's top edge
// follows the mouse.
class NotePitchVibratoAmplitudeOperation : public NotePitchVibratoDraggerOperation<double>
{
public:
    explicit NotePitchVibratoAmplitudeOperation(SingPatternEditState *state);

    // Scene y to semitone.
    double mouse2coor(double mouse) const override;

private:
    void onDragMove(double semitone);
};

// One unit per 30 px, rising to the right, within [3, 10].
class NotePitchVibratoFrequencyOperation : public NotePitchVibratoDraggerOperation<double>
{
public:
    explicit NotePitchVibratoFrequencyOperation(SingPatternEditState *state);

    void enter(const NoteList &notes, double pressX);
    double mouse2coor(double mouse) const override;

private:
    void onDragMove(double frequency);

    double m_pressTick = 0.0;
    double m_startFrequency = 0.0;
};

// One unit per 60 px, rising to the right, within [-1, 1].
class NotePitchVibratoPhaseOperation : public NotePitchVibratoDraggerOperation<double>
{
public:
    explicit NotePitchVibratoPhaseOperation(SingPatternEditState *state);

    void enter(const NoteList &notes, double pressX);
    double mouse2coor(double mouse) const override;

private:
    void onDragMove(double phase);

    double m_pressTick = 0.0;
    double m_startPhase = 0.0;
};

// Drags one inner envelope point of one note's vibrato; ratio and level each within [0, 1].
class NotePitchVibratoControlPointOperation : public NotePitchVibratoDraggerOperation<QPointF>
{
public:
    explicit NotePitchVibratoControlPointOperation(SingPatternEditState *state);

    // pointIndex: the point's index in the envelope (1 for the first inner point);
    // grabOffset: the press point minus the point's centre.
    void enter(const std::shared_ptr<SingNote> &note, int pointIndex, QPointF grabOffset);
    // Scene point to (tick, semitone).
    QPointF mouse2coor(QPointF mouse) const override;

    std::shared_ptr<SingNote> note() const;
    double ratio(double tick) const;
    // 0 at the bottom of the band, 1 at its top.
    double level(double semitone) const;

private:
    void onDragMove(QPointF coor);

    double m_vibratoStartTick = 0.0;
    double m_vibratoLength = 0.0;
    int m_pointIndex = 0;
};

// The rubber band: marks the vibratos it touches. Records no notes and pushes nothing.
class NotePitchVibratoSelectOperation : public NotePitchVibratoDraggerOperation<QPointF>
{
public:
    explicit NotePitchVibratoSelectOperation(SingPatternEditState *state);

    void enter(QPointF pressPoint);
    void exit();
    // Scene point to (tick, semitone).
    QPointF mouse2coor(QPointF mouse) const override;

    // The band in scene coordinates between the press and the mouse.
    QRectF rect(QPointF mouse) const;
    // The band in (tick, semitone) between the press and the given point.
    QRectF selectRect(double tick, double semitone) const;
    // The note's vibrato in (tick, semitone); empty for a note without one or outside the
    // shown pattern.
    QRectF vibratoRect(const std::shared_ptr<SingNote> &note) const;

private:
    void onDragMove(QPointF coor);

    double m_anchorSemitone = 0.0;
    double m_anchorTick = 0.0;
};
