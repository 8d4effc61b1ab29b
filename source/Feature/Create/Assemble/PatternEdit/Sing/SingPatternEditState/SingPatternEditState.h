#pragma once

#include <QKeyCombination>
#include <QList>
#include <QPointF>
#include <QPointer>

#include <functional>
#include <memory>
#include <utility>

#include "Component/Project/Language.h"
#include "Component/Project/MetaParamInfo.h"
#include "Component/Project/MetaRealParamInfo.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSDirtyType.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineState.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/FaceP.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/FacePView.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/PianoTools.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditEnums.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/View/SingPatternEditVision.h"

class BasePattern;
class QMenu;
class QWheelEvent;
class QWidget;
class RIRPianoScaleYAxisCalculator;
class RIRUndoStack;
class SingNote;
class SingNoteGraphicsObject;
class SingPattern;
class SingPatternEditGraphicsScene;
class SingPatternEditView;
class SingTrack;
class TrackViewState;

// The piano roll's state and the hub of its editor: the sing pattern it shows (with its
// track), the chosen tools, the parameter panel's category, mode and tool, the hinted and
// highlighted pitch and the saved vision. Menus, toolbar and panels ask the scene, view and
// tools to act through its `...Asked` signals. One is alive at a time. GUI thread only.
class SingPatternEditState : public TimelineState
{
    Q_OBJECT

public:
    explicit SingPatternEditState(QObject *parent = nullptr);
    ~SingPatternEditState() override;

    // The alive state; logs an assertion and gives null when none is alive.
    static SingPatternEditState *aliveObject();
    // The same without the assertion, for callers that also run while no editor exists.
    static SingPatternEditState *aliveObjectIfAny();

    // ---- pattern -------------------------------------------------------------------------

    // Shows the pattern (null: none) of the track; nothing when both are the ones held.
    void setCurrPattern(
        const std::shared_ptr<SingTrack> &track, const std::shared_ptr<SingPattern> &pattern);
    const std::shared_ptr<SingTrack> &currTrack() const { return m_currTrack; }
    std::shared_ptr<SingPattern> currPattern() const { return m_currPattern; }
    // The current track's index in the live project, -1 when none.
    int currTrackIndex() const;
    // -1 without a current track or pattern.
    int currPatternIndex() const;
    // Asked only while a track is current.
    LanguageNS::Language currTrackLanguage() const;
    bool hasPatternRendered() const;
    bool isPatternSelected(std::shared_ptr<BasePattern> pattern) const;
    bool hasPatternsSelected() const;
    void updateDirtyParamsIfNeeded();

    // ---- notes ---------------------------------------------------------------------------

    // Nothing without a current pattern; a note it holds already is not added twice.
    void addNoteInCurrPattern(const std::shared_ptr<SingNote> &note);
    void deleteNoteInCurrPattern(const std::shared_ptr<SingNote> &note);

    // ---- views (null until registered) -----------------------------------------------------

    SingPatternEditView *view() const;
    SingPatternEditGraphicsScene *scene() const;
    RIRPianoScaleYAxisCalculator *scaleCalcY() const;
    void setFacePView(FacePView *view);
    FacePView *paramsView() const { return m_facePView; }
    void grabFocus();
    RIRUndoStack *undoStack() const;

    // ---- tools ---------------------------------------------------------------------------

    PianoTools::ToolMode toolMode() const { return m_toolMode; }
    PianoTools::MouseTool mouseModeTool() const { return m_mouseModeTool; }
    PianoTools::PitchTool pitchModeTool() const { return m_pitchModeTool; }

    // ---- parameter panel -------------------------------------------------------------------

    FaceP::Category paramsFront() const { return m_paramsFront; }
    FaceP::Category paramsBack() const { return m_paramsBack; }
    FaceP::FacePEditMode paramsEditMode() const { return m_paramsEditMode; }
    FaceP::FacePEditTool paramsEditTool() const { return m_paramsEditTool; }

    // ---- parameter curve access ----------------------------------------------------------

    // Function objects that read, write or clear the curve of a category on the pattern
    // current at the call; each keeps that pattern alive and acts on it even after the piano
    // roll shows another one. Empty without a current pattern or when the category has no
    // such curve (only air, falsetto, tension and energy have direct values; formant has an
    // envelope only). Times are global seconds.
    std::function<void(QList<QPointF>)> setParamsFuncFactory(FaceP::Category category) const;
    std::function<MetaParamInfo(float, float)> getMetaInfoFuncFactory(
        FaceP::Category category) const;
    std::function<void(MetaParamInfo)> setMetaInfoFuncFactory(FaceP::Category category) const;
    std::function<void(float, float)> clearParamFuncFactory(FaceP::Category category) const;
    std::function<void(QList<QPointF>)> setRealParamsFuncFactory(FaceP::Category category) const;
    std::function<MetaRealParamInfo(float, float)> getMetaRealInfoFuncFactory(
        FaceP::Category category) const;
    std::function<void(MetaRealParamInfo)> setMetaRealInfoFuncFactory(
        FaceP::Category category) const;
    std::function<void(float, float)> clearRealParamFuncFactory(FaceP::Category category) const;
    // Copies the predicted values of the range into the direct values.
    std::function<void(float, float)> setDefault2UserFuncFactory(FaceP::Category category) const;

    // ---- pitch hint and highlight ------------------------------------------------------------

    // Sounds the pitch (-1: silence) unless it is the one hinted already. An unheld hint
    // clears 1000 ms after the first unheld hint of a series.
    void hintPitch(int pitch, bool hold);
    // As hintPitch without the sound and without the early return.
    void setLastHintedPitch(int pitch, bool hold);
    void resetLastHintedPitch();
    int lastHintedPitch() const { return m_lastHintedPitch; }
    // The id of the timer that clears an unheld hint, 0 while none runs.
    int hintTimerId() const { return m_hintTimerId; }
    bool editingPianoHintEnabled() const { return m_editingPianoHintEnabled; }
    int highlightPitch() const { return m_highlightPitch; }
    void setHighlightPitch(int pitch);
    void resetHighlightPitch();

    // ---- selection ---------------------------------------------------------------------------

    bool haveNoteSelection() const;
    QList<std::shared_ptr<SingNote>> selectedNotes() const;
    bool isNoteSelected(std::shared_ptr<SingNote> note) const;
    // Scene ticks: the selected notes' shown span, (0, 0) without a selection.
    std::pair<double, double> getHorizontalSelectionFromSelectedNotes() const;
    // How far the first selected note's head consonants reach before begin.
    double getHorizontalExtendFromSelectedNotes(double begin) const;
    void updateHorizontalExtendFromSelectedNotes();
    bool haveBreathSelection() const;
    bool haveVibratoSelection() const;
    bool haveAnchorSelection() const;
    SingNoteGraphicsObject *lastSingleSelectTriggeredNote() const;
    void setLastSingleSelectTriggeredNote(SingNoteGraphicsObject *item);
    // Whether the scene paints the horizontal selection band.
    bool shouldShowSelectionBackground() const;

    // ---- caret ---------------------------------------------------------------------------

    void caretSetSelectionHandler(int trackIdx, int tick) override;
    bool isCaretInPattern() const;
    // The note the caret lies strictly inside, null when none.
    SingNoteGraphicsObject *getNoteUnderCaret() const;

    // ---- coordinates (view x, global seconds) ------------------------------------------------

    float computeTimeX(float x);
    // computeTimeX at x = first .. first + count - 1, the same values; the scene's start and
    // the project are looked up once instead of four times a column.
    QList<float> computeTimesX(int first, int count);
    float computeRawX(float seconds);

    // ---- grid ----------------------------------------------------------------------------

    // Ticks: the grid cell when the grid applies and is 16 ticks or more, else 15.
    int cellConsideredMinimumNoteLength() const;
    QMenu *createPianoCellControlMenu(QWidget *parent);

    // ---- vision --------------------------------------------------------------------------

    SingPatternEditVision vision() const { return m_vision; }
    void setVision(const SingPatternEditVision &vision) { m_vision = vision; }
    // Asks the view to show the scene-tick range; a repeated empty range of the same pattern
    // is dropped.
    void tryEmitVisionChange(std::pair<double, double> range);

    // ---- limits (seconds) --------------------------------------------------------------------

    double consonantLengthMinLimit() const;
    double consonantLengthMaxLimit() const;

    // ---- consonants after a tempo edit ----------------------------------------------------

    // Rounds the head and tail consonant lengths of every note of every sing pattern again
    // under the present tempo map, pushing one command per list that changes (inside an open
    // tempo edit they join its step); then repaints the shown pattern's notes. Runs on
    // tempoUserEditEnd.
    void reRoundAllPatternNoteConsonantLength();

public slots:
    void setToolMode(PianoTools::ToolMode mode);
    void setMouseModeTool(PianoTools::MouseTool newMouseModeTool);
    void setPitchModeTool(PianoTools::PitchTool newPitchModeTool);
    void setParamsFront(FaceP::Category newParamsFront);
    void setParamsBack(FaceP::Category newParamsBack);
    void setParamsEditMode(FaceP::FacePEditMode newParamsEditMode);
    void setParamsEditTool(FaceP::FacePEditTool newParamsEditTool);
    void setEditingPianoHintEnabled(bool newEditingPianoHintEnabled);
    void updateHorizontalSelectionFromSelectedNotes();

signals:
    void viewFocusChanged();
    void viewFoldVisibleChanged(bool visible);
    void currPatternChanged();
    void pianoToolModeChanged();
    void pianoToolChanged();
    void changeNoteLangAsked(LanguageNS::Language lang);
    void currPatternClipMayChanged();
    void currPatternRebuildAsked();
    void pieceParamUpdated();
    void paramDirtyTriggered(SVSDirtyType dirtyType);
    void paramsFrontChanged();
    void paramsBackChanged();
    void paramsEditModeChanged();
    void paramsEditToolChanged();
    void parameterViewWheelEventHappend(QWheelEvent *event);
    void parameterViewAlignTickToXAsked(double sceneTick, double viewportX);
    void pianoToolBarKeyPressed(QKeyCombination keyCombination);
    void pianoToolBarKeyReleased(QKeyCombination keyCombination);
    void backendMayUpdatedNote();
    void backendUpdatedPieceParam();
    void highlightPitchChanged();
    void currTrackColorChanged();
    void noteSelectionChanged();
    void breathSelectionChanged();
    // The set of notes whose vibrato is selected changed.
    void vibratoSelectionChanged();
    void anchorSelectionChanged();
    void editLyricForSelectedNotesAsked();
    void selectAllNotesAsked();
    void copySelectedNotesAsked();
    void pasteSelectedNotesAsked();
    void cutSelectedNotesAsked();
    void cloneSelectedNotesAsked();
    void deleteSelectedNotesAsked();
    void visionViewAllAsked();
    void quantifyNotesAsked();
    void splitNoteAsked();
    void selectAllBreathAsked();
    void deleteSelectedBreathAsked();
    void copyParamsInSelectionAsked();
    void cutParamsInSelectionAsked();
    void deleteParamsInSelectionAsked();
    void selectAllVibratoAsked();
    void deleteSelectedVibratoAsked();
    void selectAllAnchorAsked();
    void deleteSelectedAnchorAsked();
    void lastHintedPitchChanged();
    void editingPianoHintEnabledChanged(bool newValue);
    void currTrackDefaultLanguageChanged();
    void visionChangeAsked(std::pair<double, double> range);
    void visionMayChanged();
    void noteAdded(std::shared_ptr<SingNote> note);
    void noteDeleted(std::shared_ptr<SingNote> note);
    void noteLanguageChanged(std::shared_ptr<SingNote> note);
    void noteLRCChanged(std::shared_ptr<SingNote> note);

protected:
    void timerEvent(QTimerEvent *event) override;

private slots:
    void updateAutoPageOnVisionChanged();

private:
    // A pattern whose content the arrangement replaced is rebuilt.
    void followArrangementRebuilds();
    void onReloadModule();
    void stopHintTimer();

    QPointer<FacePView> m_facePView;
    std::shared_ptr<SingTrack> m_currTrack;
    std::shared_ptr<SingPattern> m_currPattern;

    PianoTools::ToolMode m_toolMode = PianoTools::PTM_Mouse;
    PianoTools::MouseTool m_mouseModeTool = PianoTools::PMT_Pointer;
    PianoTools::PitchTool m_pitchModeTool = PianoTools::PIT_Pen;
    QPointer<SingNoteGraphicsObject> m_lastSingleSelectTriggeredNote;

    FaceP::Category m_paramsFront = FaceP::PA_Breath;
    FaceP::Category m_paramsBack = FaceP::PA_None;
    FaceP::FacePEditMode m_paramsEditMode = FaceP::PM_Envelop;
    FaceP::FacePEditTool m_paramsEditTool = FaceP::PT_Pen;

    int m_highlightPitch = -1;
    int m_lastHintedPitch = -1;
    bool m_editingPianoHintEnabled = true;
    int m_hintTimerId = 0;

    SingPatternEditVision m_vision;
    std::shared_ptr<SingPattern> m_lastVisionPattern;
    std::pair<double, double> m_lastVisionRange {-1.0, -1.0};

    QPointer<TrackViewState> m_rebuildSource;
};
