#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"

#include <QMenu>
#include <QTimerEvent>

#include <algorithm>
#include <cmath>
#include <limits>

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Core/Log/QOVLog.h"
#include "Component/AudioModel/RIRAudioGraphModel.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/SingNote.h"
#include "Component/Project/SingNoteGroup.h"
#include "Component/Project/Track/SingTrack.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSManager.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRPianoScaleYAxisCalculator.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRTimelineScaleXAxisCalculator.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGlobalState.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/FacePView.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/SingNoteGraphicsObject.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/SingNoteGroupUI.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Scene/SingPatternEditGraphicsScene.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditUtils/SingPatternEditUtils.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/View/SingPatternEditView.h"
#include "Feature/Create/Assemble/Topbar/RIRTopbarModel.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "Feature/Create/CreateManager.h"
#include "Feature/Create/MainWindow/MainStudioWidget.h"
#include "Feature/Create/RIRAssembler.h"
#include "Feature/Create/UndoStack/NoteConsonantByTempoCommands.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"
#include "Feature/Settings/SettingsHelper.h"

namespace {
QPointer<SingPatternEditState> s_aliveSingState;

constexpr int kHintClearMs = 1000;
constexpr int kMinimumNoteLength = 15;
constexpr int kSmallestCellAsMinimum = 16;

// The note items (or only the selected ones) in the scene's display order.
QList<SingNoteGraphicsObject *> itemsByView(
    const SingPatternEditGraphicsScene *scene, bool selectedOnly)
{
    if (!scene)
        return {};
    return selectedOnly ? scene->selectedNoteItems(SingPatternEditEnums::View)
                        : scene->noteItems(SingPatternEditEnums::View);
}
} // namespace

SingPatternEditState::SingPatternEditState(QObject *parent)
    : TimelineState(parent)
{
    // The piano roll is not the edit-active editor until the user works in it.
    setEditActive(false);
    A_ASSERT(!s_aliveSingState);
    s_aliveSingState = this;

    connect(this, &SingPatternEditState::currPatternChanged, this,
        &TimelineState::clearHorizontalSelectionRange);
    connect(this, &SingPatternEditState::backendMayUpdatedNote, this,
        &SingPatternEditState::updateHorizontalExtendFromSelectedNotes);
    connect(this, &TimelineState::reloadModuleAsked, this, &SingPatternEditState::onReloadModule);
    connect(this, &SingPatternEditState::visionMayChanged, this,
        &SingPatternEditState::updateAutoPageOnVisionChanged);
    if (TimelineGlobalState *global = TimelineState::global()) {
        connect(
            global, &TimelineGlobalState::pianoCellChanged, this, &TimelineState::userCellChanged);
        connect(global, &TimelineGlobalState::tempoUserEditEnd, this,
            &SingPatternEditState::reRoundAllPatternNoteConsonantLength);
    }
    if (SVSManager *svs = SVSManager::instance()) {
        connect(
            svs, &SVSManager::dirtyTypeChanged, this, [this](std::shared_ptr<SingPattern> pattern) {
                if (!pattern || pattern != m_currPattern)
                    return;
                if (SingPatternEditView *v = view())
                    v->visionUpdate();
                if (m_facePView)
                    m_facePView->update();
            });
    }
}

SingPatternEditState::~SingPatternEditState()
{
    stopHintTimer();
    if (s_aliveSingState == this)
        s_aliveSingState = nullptr;
}

SingPatternEditState *SingPatternEditState::aliveObject()
{
    A_ASSERT(s_aliveSingState);
    return s_aliveSingState;
}

SingPatternEditState *SingPatternEditState::aliveObjectIfAny()
{
    return s_aliveSingState;
}

// ---- pattern -------------------------------------------------------------------------------

void SingPatternEditState::setCurrPattern(
    const std::shared_ptr<SingTrack> &track, const std::shared_ptr<SingPattern> &pattern)
{
    if (track == m_currTrack && pattern == m_currPattern)
        return;
    m_currTrack = track;
    m_currPattern = pattern;
    if (pattern)
        followArrangementRebuilds();
    emit currPatternChanged();
}

int SingPatternEditState::currTrackIndex() const
{
    if (!m_currTrack)
        return -1;
    return Project::instance()->getTrackIndex(m_currTrack);
}

int SingPatternEditState::currPatternIndex() const
{
    if (!m_currTrack || !m_currPattern)
        return -1;
    return m_currTrack->getPatternIndex(m_currPattern);
}

LanguageNS::Language SingPatternEditState::currTrackLanguage() const
{
    A_ASSERT(currTrack());
    return m_currTrack ? m_currTrack->defaultLanguage() : LanguageNS::Language::CHN;
}

bool SingPatternEditState::hasPatternRendered() const
{
    return TimelineState::hasPatternRendered(m_currPattern);
}

bool SingPatternEditState::isPatternSelected(std::shared_ptr<BasePattern> pattern) const
{
    const TrackViewState *arrangement = TrackViewState::aliveObject();
    return arrangement && arrangement->isPatternPartiallySelected(pattern, true);
}

bool SingPatternEditState::hasPatternsSelected() const
{
    const TrackViewState *arrangement = TrackViewState::aliveObject();
    return arrangement && arrangement->havePatternSelection();
}

void SingPatternEditState::updateDirtyParamsIfNeeded()
{
    SVSManager *svs = SVSManager::instance();
    if (svs && m_currPattern && svs->isNeedFetchParams(m_currPattern))
        svs->startFetchParams(m_currPattern);
}

void SingPatternEditState::followArrangementRebuilds()
{
    TrackViewState *arrangement = TrackViewState::aliveObject();
    if (!arrangement || arrangement == m_rebuildSource)
        return;
    m_rebuildSource = arrangement;
    connect(arrangement, &TrackViewState::patternEditSceneRebuildAsked, this,
        [this](const std::shared_ptr<PatternTrack> &, const std::shared_ptr<BasePattern> &pattern) {
            if (pattern && pattern == m_currPattern)
                emit currPatternRebuildAsked();
        });
}

// ---- notes ---------------------------------------------------------------------------------

void SingPatternEditState::addNoteInCurrPattern(const std::shared_ptr<SingNote> &note)
{
    if (!m_currPattern || !note)
        return;
    if (m_currPattern->contains(note)) {
        QOV_LOG_WARN << "note already in the pattern" << note.get();
        return;
    }
    m_currPattern->addNote(note);
    emit noteAdded(note);
}

void SingPatternEditState::deleteNoteInCurrPattern(const std::shared_ptr<SingNote> &note)
{
    if (!m_currPattern || !note)
        return;
    m_currPattern->deleteNote(note);
    emit noteDeleted(note);
}

// ---- views ---------------------------------------------------------------------------------

SingPatternEditView *SingPatternEditState::view() const
{
    return qobject_cast<SingPatternEditView *>(TimelineState::view());
}

SingPatternEditGraphicsScene *SingPatternEditState::scene() const
{
    return qobject_cast<SingPatternEditGraphicsScene *>(TimelineState::scene());
}

RIRPianoScaleYAxisCalculator *SingPatternEditState::scaleCalcY() const
{
    const SingPatternEditView *v = view();
    return v ? v->scaleCalcY() : nullptr;
}

void SingPatternEditState::setFacePView(FacePView *view)
{
    m_facePView = view;
}

void SingPatternEditState::grabFocus()
{
    if (SingPatternEditView *v = view())
        v->setFocus(Qt::OtherFocusReason);
}

RIRUndoStack *SingPatternEditState::undoStack() const
{
    return RIRUndoStack::instance();
}

// ---- tools ---------------------------------------------------------------------------------

void SingPatternEditState::setToolMode(PianoTools::ToolMode mode)
{
    if (mode == m_toolMode)
        return;
    m_toolMode = mode;
    emit pianoToolModeChanged();
    emit pianoToolChanged();
}

void SingPatternEditState::setMouseModeTool(PianoTools::MouseTool newMouseModeTool)
{
    if (newMouseModeTool == m_mouseModeTool)
        return;
    m_mouseModeTool = newMouseModeTool;
    if (m_toolMode == PianoTools::PTM_Mouse)
        emit pianoToolChanged();
}

void SingPatternEditState::setPitchModeTool(PianoTools::PitchTool newPitchModeTool)
{
    if (newPitchModeTool == m_pitchModeTool)
        return;
    m_pitchModeTool = newPitchModeTool;
    if (m_toolMode == PianoTools::PTM_Pitch)
        emit pianoToolChanged();
}

// ---- parameter panel -----------------------------------------------------------------------

void SingPatternEditState::setParamsFront(FaceP::Category newParamsFront)
{
    if (newParamsFront == m_paramsFront)
        return;
    m_paramsFront = newParamsFront;
    emit paramsFrontChanged();
}

void SingPatternEditState::setParamsBack(FaceP::Category newParamsBack)
{
    if (newParamsBack == m_paramsBack)
        return;
    m_paramsBack = newParamsBack;
    emit paramsBackChanged();
}

void SingPatternEditState::setParamsEditMode(FaceP::FacePEditMode newParamsEditMode)
{
    if (newParamsEditMode == m_paramsEditMode)
        return;
    m_paramsEditMode = newParamsEditMode;
    emit paramsEditModeChanged();
}

void SingPatternEditState::setParamsEditTool(FaceP::FacePEditTool newParamsEditTool)
{
    if (newParamsEditTool == m_paramsEditTool)
        return;
    m_paramsEditTool = newParamsEditTool;
    emit paramsEditToolChanged();
}

void SingPatternEditState::onReloadModule()
{
    setEditingPianoHintEnabled(true);
    m_lastVisionPattern.reset();
    m_lastVisionRange = {-1.0, -1.0};
    setParamsFront(FaceP::PA_Energy);
    setParamsBack(FaceP::PA_None);
}

// ---- pitch hint and highlight --------------------------------------------------------------

void SingPatternEditState::hintPitch(int pitch, bool hold)
{
    if (pitch == m_lastHintedPitch)
        return;
    if (RIRAudioGraphModel *audio = RIRAudioGraphModel::instance())
        audio->playNoteHint(pitch);
    setLastHintedPitch(pitch, hold);
}

void SingPatternEditState::setLastHintedPitch(int pitch, bool hold)
{
    if (pitch != -1 && !hold) {
        // A series of unheld hints clears a fixed time after its first one.
        if (m_hintTimerId == 0)
            m_hintTimerId = startTimer(kHintClearMs);
    } else {
        stopHintTimer();
    }
    if (pitch == m_lastHintedPitch)
        return;
    m_lastHintedPitch = pitch;
    emit lastHintedPitchChanged();
}

void SingPatternEditState::resetLastHintedPitch()
{
    stopHintTimer();
    if (m_lastHintedPitch == -1)
        return;
    m_lastHintedPitch = -1;
    emit lastHintedPitchChanged();
}

void SingPatternEditState::stopHintTimer()
{
    if (m_hintTimerId == 0)
        return;
    killTimer(m_hintTimerId);
    m_hintTimerId = 0;
}

void SingPatternEditState::timerEvent(QTimerEvent *event)
{
    if (m_hintTimerId == 0 || event->timerId() != m_hintTimerId) {
        TimelineState::timerEvent(event);
        return;
    }
    resetLastHintedPitch();
}

void SingPatternEditState::setEditingPianoHintEnabled(bool newEditingPianoHintEnabled)
{
    if (newEditingPianoHintEnabled == m_editingPianoHintEnabled)
        return;
    m_editingPianoHintEnabled = newEditingPianoHintEnabled;
    emit editingPianoHintEnabledChanged(newEditingPianoHintEnabled);
}

void SingPatternEditState::setHighlightPitch(int pitch)
{
    if (pitch == m_highlightPitch)
        return;
    m_highlightPitch = pitch;
    emit highlightPitchChanged();
}

void SingPatternEditState::resetHighlightPitch()
{
    setHighlightPitch(-1);
}

// ---- selection -----------------------------------------------------------------------------

bool SingPatternEditState::haveNoteSelection() const
{
    const SingPatternEditView *v = view();
    const SingPatternEditGraphicsScene *s = scene();
    if (!v || !v->scene() || !s || !m_currPattern)
        return false;
    return s->haveNoteSelection();
}

QList<std::shared_ptr<SingNote>> SingPatternEditState::selectedNotes() const
{
    QList<std::shared_ptr<SingNote>> notes;
    const SingPatternEditGraphicsScene *s = scene();
    if (!s)
        return notes;
    for (const SingNoteGraphicsObject *item : s->selectedNoteItems())
        notes.append(item->note());
    return notes;
}

bool SingPatternEditState::isNoteSelected(std::shared_ptr<SingNote> note) const
{
    const SingPatternEditGraphicsScene *s = scene();
    const SingNoteGraphicsObject *item = s ? s->getNoteItemFor(note) : nullptr;
    return item && item->isSelected();
}

std::pair<double, double> SingPatternEditState::getHorizontalSelectionFromSelectedNotes() const
{
    if (!haveNoteSelection())
        return {0.0, 0.0};
    const QList<SingNoteGraphicsObject *> items = itemsByView(scene(), true);
    return {double(items.first()->viewPos()), double(items.last()->viewEnd())};
}

double SingPatternEditState::getHorizontalExtendFromSelectedNotes(double begin) const
{
    if (!haveNoteSelection())
        return 0.0;
    const SingNoteGraphicsObject *first = itemsByView(scene(), true).first();
    if (first->viewIsTenuto())
        return 0.0;
    const SingNoteGroupUI group
        = SingNoteGroupUI::getNoteGroupUIFor(const_cast<SingPatternEditState *>(this), first, true);
    if (group.isEmpty())
        return 0.0;
    return std::max(begin - group.effectiveViewHeadConsonantBegin(), 0.0);
}

void SingPatternEditState::updateHorizontalSelectionFromSelectedNotes()
{
    const std::pair<double, double> range = getHorizontalSelectionFromSelectedNotes();
    setHorizontalSelectionRange(range, getHorizontalExtendFromSelectedNotes(range.first));
}

void SingPatternEditState::updateHorizontalExtendFromSelectedNotes()
{
    const std::pair<double, double> range = horizontalSelectionRange();
    setHorizontalSelectionRange(range, getHorizontalExtendFromSelectedNotes(range.first));
}

bool SingPatternEditState::haveBreathSelection() const
{
    if (!m_currPattern)
        return false;
    const auto &notes = m_currPattern->notes();
    return std::any_of(notes.begin(), notes.end(),
        [](const std::shared_ptr<SingNote> &note) { return note->breathSelected(); });
}

bool SingPatternEditState::haveVibratoSelection() const
{
    if (!m_currPattern)
        return false;
    const auto &notes = m_currPattern->notes();
    return std::any_of(notes.begin(), notes.end(),
        [](const std::shared_ptr<SingNote> &note) { return note->vibratoSelected(); });
}

bool SingPatternEditState::haveAnchorSelection() const
{
    return m_currPattern && !m_currPattern->pitchDeltaAnchors().selectedAnchorIndexs().isEmpty();
}

SingNoteGraphicsObject *SingPatternEditState::lastSingleSelectTriggeredNote() const
{
    return m_lastSingleSelectTriggeredNote;
}

void SingPatternEditState::setLastSingleSelectTriggeredNote(SingNoteGraphicsObject *item)
{
    m_lastSingleSelectTriggeredNote = item;
}

bool SingPatternEditState::shouldShowSelectionBackground() const
{
    if (haveNoteSelection())
        return false;
    if (!hasHorizontalSelectionRange() && !isLineSelection())
        return false;
    const SingPatternEditView *v = view();
    if (v && v->isRubberBanding())
        return false;
    return m_toolMode != PianoTools::PTM_Pitch;
}

// ---- caret ---------------------------------------------------------------------------------

void SingPatternEditState::caretSetSelectionHandler(int trackIdx, int tick)
{
    Q_UNUSED(trackIdx)
    if (!m_currPattern)
        return;
    const int pos = m_currPattern->pos();
    if (tick < pos || tick > pos + m_currPattern->dur()) {
        setHorizontalSelectionRange(0.0, 0.0, 0.0);
        return;
    }
    const TimelineGraphicsScene *s = TimelineState::scene();
    const double sceneTick = s ? s->globalTickToScene(tick) : double(tick - pos);
    setHorizontalSelectionRange(sceneTick, sceneTick, 0.0);
}

bool SingPatternEditState::isCaretInPattern() const
{
    const TimelineGraphicsScene *s = TimelineState::scene();
    return s && s->isCaretInScene();
}

SingNoteGraphicsObject *SingPatternEditState::getNoteUnderCaret() const
{
    if (!isCaretInPattern() || !isLineSelection())
        return nullptr;
    const int caret = caretTick();
    for (SingNoteGraphicsObject *item : itemsByView(scene(), false)) {
        if (item->viewPos() < caret && caret < item->viewEnd())
            return item;
    }
    return nullptr;
}

// ---- coordinates ---------------------------------------------------------------------------

float SingPatternEditState::computeTimeX(float x)
{
    const SingPatternEditView *v = view();
    const TimelineGraphicsScene *s = TimelineState::scene();
    if (!v || !s)
        return 0.0f;
    const double sceneX = v->mapToScene(QPoint(int(x), 0)).x();
    return float(s->sceneTimeToGlobal(s->getTimeForPaintX(sceneX)));
}

QList<float> SingPatternEditState::computeTimesX(int first, int count)
{
    if (count <= 0)
        return {};
    const SingPatternEditView *v = view();
    const TimelineGraphicsScene *s = TimelineState::scene();
    if (!v || !s)
        return QList<float>(count, 0.0f);
    // The steps of computeTimeX, in its order, so every value comes out bit for bit the same.
    const RIRTimelineScaleXAxisCalculator *calc = s->scaleCalcX();
    const Project *project = Project::instance();
    const double t0 = s->sceneTimeToGlobal(0.0);
    const double x0 = calc->getPaintXForTime(t0);
    QList<float> times;
    times.reserve(count);
    for (int x = first; x < first + count; ++x) {
        const double sceneX = v->mapToScene(QPoint(x, 0)).x();
        const double local = project->pos2Time(calc->getTickForPaintX(x0 + sceneX)) - t0;
        times.append(float(local + t0));
    }
    return times;
}

float SingPatternEditState::computeRawX(float seconds)
{
    const SingPatternEditView *v = view();
    const TimelineGraphicsScene *s = TimelineState::scene();
    if (!v || !s)
        return 0.0f;
    const double sceneX = s->getPaintXForTime(s->globalTimeToScene(seconds));
    return float(v->mapFromScene(QPointF(sceneX, 0.0)).x());
}

// ---- grid ----------------------------------------------------------------------------------

int SingPatternEditState::cellConsideredMinimumNoteLength() const
{
    const RIRTimelineScaleXAxisCalculator *calc = scaleCalcX();
    if (calc && calc->shouldConsiderCell() && calc->cellSpacing() >= kSmallestCellAsMinimum)
        return calc->cellSpacing();
    return kMinimumNoteLength;
}

QMenu *SingPatternEditState::createPianoCellControlMenu(QWidget *parent)
{
    TimelineGlobalState *global = TimelineState::global();
    if (!global)
        return nullptr;
    return global->createCellControlMenu(
        [] {
            const Project *project = Project::instance();
            return project ? project->pianoCells() : 0;
        },
        // The menu may outlive this state.
        [self = QPointer<SingPatternEditState>(this)](int value) {
            Project *project = Project::instance();
            if (!self || !project || project->pianoCells() == value)
                return;
            project->setPianoCells(value);
            emit self->userCellChanged();
            if (RIRUndoStack *stack = self->undoStack())
                stack->makeExtraDirty();
        },
        &TimelineGlobalState::pianoCellChanged, parent);
}

// ---- vision --------------------------------------------------------------------------------

void SingPatternEditState::tryEmitVisionChange(std::pair<double, double> range)
{
    if (range == m_lastVisionRange && m_currPattern == m_lastVisionPattern
        && std::abs(range.first - range.second) < 1.0)
        return;
    m_lastVisionRange = range;
    m_lastVisionPattern = m_currPattern;
    emit visionChangeAsked(range);
}

void SingPatternEditState::updateAutoPageOnVisionChanged()
{
    if (isPlaying())
        return;
    CreateManager *manager = CreateManager::instance();
    MainStudioWidget *studio = manager ? manager->getMainStudioWidget() : nullptr;
    RIRAssembler *assembler = studio ? studio->assembler() : nullptr;
    RIRTopbarModel *topbar = assembler ? assembler->topbarModel() : nullptr;
    const SingPatternEditView *v = view();
    if (!topbar || !v)
        return;
    if (SettingsHelper::TempPageDuration() > v->visionViewTime())
        topbar->tempCancelAutoPage();
    else
        topbar->tempOpenAutoPage();
}

// ---- limits --------------------------------------------------------------------------------

double SingPatternEditState::consonantLengthMinLimit() const
{
    return SingPatternEditUtils::SVSClientConfigs::consonantMinLength();
}

double SingPatternEditState::consonantLengthMaxLimit() const
{
    return SingPatternEditUtils::SVSClientConfigs::consonantMaxLength();
}

// ---- consonants after a tempo edit -------------------------------------------------------

void SingPatternEditState::reRoundAllPatternNoteConsonantLength()
{
    Project *project = Project::instance();
    RIRUndoStack *stack = undoStack();
    if (!project || !stack)
        return;
    namespace Configs = SingPatternEditUtils::SVSClientConfigs;
    project->foreachSingTrack([this, project, stack](std::shared_ptr<SingTrack> track) {
        track->foreachPattern([this, project, stack](std::shared_ptr<SingPattern> pattern) {
            // Consonant ticks are relative to the pattern start.
            const int start = pattern->pos();
            const double startTime = project->pos2Time(start);
            const auto tickToTime = [project, start, startTime](int tick) {
                return project->pos2Time(static_cast<double>(start) + tick) - startTime;
            };
            const auto timeToTick = [project, start, startTime](double seconds) {
                const double tick = std::round(project->time2Pos(seconds + startTime)) - start;
                return static_cast<int>(
                    std::clamp(tick, static_cast<double>(std::numeric_limits<int>::min()),
                        static_cast<double>(std::numeric_limits<int>::max())));
            };
            pattern->foreachNote([&](std::shared_ptr<SingNote> note) {
                const double maxLength = Configs::consonantMaxLength();
                const double minLength = Configs::consonantMinLength();
                const QList<int> head = note->headConsonants();
                const QList<int> tail = note->tailConsonants();
                const QList<int> newHead = SingPatternEditUtils::doRoundConsonants(
                    maxLength, minLength, head, note->pos(), tickToTime, timeToTick);
                const QList<int> newTail = tail.isEmpty()
                    ? tail
                    : SingPatternEditUtils::doRoundConsonants(maxLength, minLength, tail,
                        SingNoteGroup::getNoteGroupFor(pattern, note).tailConsonantEnd(),
                        tickToTime, timeToTick);
                if (newHead != head)
                    stack->push(
                        new NoteConsonantHeadByTempoCommand(this, note, head, newHead, pattern));
                if (newTail != tail)
                    stack->push(
                        new NoteConsonantTailByTempoCommand(this, note, tail, newTail, pattern));
            });
        });
    });
    SingPatternEditGraphicsScene *s = scene();
    if (m_currPattern && s)
        s->refreshNotes();
}
