#pragma once

#include <QPointer>

#include <memory>

#include "Feature/Create/Assemble/Common/Timeline/TimelineState.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/PianoTools.h"

class TrackViewState;

class RIRGraphicsView;
class RIRScaleAxisCalculator;
class RIRUndoStack;
class SingNote;
class SingPattern;
class SingPatternEditGraphicsScene;
class SingTrack;

// The piano roll's state: the sing pattern it shows (with its track), the note list edits
// of that pattern and the signals the editor's parts listen to. One is alive at a time.
// The scene holds one item per note of the shown pattern. GUI thread only.
class SingPatternEditState : public TimelineState
{
    Q_OBJECT

public:
    explicit SingPatternEditState(QObject *parent = nullptr);
    ~SingPatternEditState() override;

    // The alive state, null when none.
    static SingPatternEditState *aliveObject();

    std::shared_ptr<SingPattern> currPattern() const { return m_currPattern; }
    std::shared_ptr<SingTrack> currTrack() const { return m_currTrack; }
    // The current track's index in the live project, -1 when none.
    int currTrackIndex() const;
    // Shows the pattern (null: none): the scene's note items are made anew and the scene
    // starts at the pattern's start tick, so scene ticks are pattern ticks.
    void setCurrPattern(
        const std::shared_ptr<SingTrack> &track, const std::shared_ptr<SingPattern> &pattern);

    // Nothing without a current pattern; a note it holds already is not added twice.
    void addNoteInCurrPattern(const std::shared_ptr<SingNote> &note);
    void deleteNoteInCurrPattern(const std::shared_ptr<SingNote> &note);

    // Null without a view.
    SingPatternEditGraphicsScene *scene() const;
    RIRGraphicsView *view() const;
    RIRScaleAxisCalculator *scaleCalcY() const;
    RIRUndoStack *undoStack() const;

    void caretSetSelectionHandler(int trackIdx, int tick) override;

    // The chosen tools: the mode, and the tool last chosen in each mode.
    PianoTools::ToolMode toolMode() const { return m_toolMode; }
    PianoTools::MouseTool mouseModeTool() const { return m_mouseModeTool; }
    PianoTools::PitchTool pitchModeTool() const { return m_pitchModeTool; }
    void setToolMode(PianoTools::ToolMode mode) { m_toolMode = mode; }
    void setMouseModeTool(PianoTools::MouseTool tool) { m_mouseModeTool = tool; }
    void setPitchModeTool(PianoTools::PitchTool tool) { m_pitchModeTool = tool; }

    // ---- consonants after a tempo edit ----------------------------------------------------

    // Rounds the head and tail consonant lengths of every note of every sing pattern again
    // under the present tempo map, pushing one command per list that changes (inside an open
    // tempo edit they join its step); then repaints the shown pattern's notes. Runs on
    // tempoUserEditEnd.
    void reRoundAllPatternNoteConsonantLength();

signals:
    void currPatternChanged();
    void noteAdded(std::shared_ptr<SingNote> note);
    void noteDeleted(std::shared_ptr<SingNote> note);
    void noteLRCChanged(std::shared_ptr<SingNote> note);
    void noteLanguageChanged(std::shared_ptr<SingNote> note);
    // The set of notes whose vibrato is selected changed.
    void vibratoSelectionChanged();

private:
    void rebuildNoteItems();
    // A pattern whose content the arrangement replaced gets fresh note items.
    void followArrangementRebuilds();

    std::shared_ptr<SingTrack> m_currTrack;
    std::shared_ptr<SingPattern> m_currPattern;

    PianoTools::ToolMode m_toolMode = PianoTools::PTM_Mouse;
    PianoTools::MouseTool m_mouseModeTool = PianoTools::PMT_Pointer;
    PianoTools::PitchTool m_pitchModeTool = PianoTools::PIT_Pen;
    QPointer<TrackViewState> m_rebuildSource;
};
