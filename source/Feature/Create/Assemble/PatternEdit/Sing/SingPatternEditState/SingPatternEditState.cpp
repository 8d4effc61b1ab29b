#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Base/Core/Log/QOVLog.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/SingNote.h"
#include "Component/Project/SingNoteGroup.h"
#include "Component/Project/Track/SingTrack.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGlobalState.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineView.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/SingNoteGraphicsObject.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Scene/SingPatternEditGraphicsScene.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditUtils/SingPatternEditUtils.h"
#include "Feature/Create/Assemble/Track/TrackViewState.h"
#include "Feature/Create/UndoStack/NoteConsonantByTempoCommands.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"

namespace {
SingPatternEditState *s_aliveSingPatternEditState = nullptr;
} // namespace

SingPatternEditState::SingPatternEditState(QObject *parent)
    : TimelineState(parent)
{
    if (s_aliveSingPatternEditState)
        QOV_LOG_WARN << "a second piano-roll state replaces the alive one";
    s_aliveSingPatternEditState = this;
    if (TimelineGlobalState *global = TimelineState::global())
        connect(global, &TimelineGlobalState::tempoUserEditEnd, this,
            &SingPatternEditState::reRoundAllPatternNoteConsonantLength);
}

SingPatternEditState::~SingPatternEditState()
{
    if (s_aliveSingPatternEditState == this)
        s_aliveSingPatternEditState = nullptr;
}

SingPatternEditState *SingPatternEditState::aliveObject()
{
    return s_aliveSingPatternEditState;
}

int SingPatternEditState::currTrackIndex() const
{
    if (!m_currTrack)
        return -1;
    return Project::instance()->getTrackIndex(m_currTrack);
}

void SingPatternEditState::setCurrPattern(
    const std::shared_ptr<SingTrack> &track, const std::shared_ptr<SingPattern> &pattern)
{
    m_currTrack = pattern ? track : nullptr;
    m_currPattern = pattern;
    if (SingPatternEditGraphicsScene *s = scene())
        s->setTickBegin(pattern ? pattern->pos() : 0);
    if (pattern)
        followArrangementRebuilds();
    rebuildNoteItems();
    emit currPatternChanged();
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
                rebuildNoteItems();
        });
}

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

SingPatternEditGraphicsScene *SingPatternEditState::scene() const
{
    return qobject_cast<SingPatternEditGraphicsScene *>(TimelineState::scene());
}

RIRGraphicsView *SingPatternEditState::view() const
{
    return TimelineState::view();
}

RIRScaleAxisCalculator *SingPatternEditState::scaleCalcY() const
{
    const TimelineView *v = TimelineState::view();
    return v ? v->scaleCalcY() : nullptr;
}

RIRUndoStack *SingPatternEditState::undoStack() const
{
    return RIRUndoStack::instance();
}

void SingPatternEditState::caretSetSelectionHandler(int trackIdx, int tick)
{
    Q_UNUSED(trackIdx)
    const TimelineGraphicsScene *s = TimelineState::scene();
    const double sceneTick = s ? s->globalTickToScene(tick) : double(tick);
    setHorizontalSelectionRange(sceneTick, sceneTick);
}

void SingPatternEditState::rebuildNoteItems()
{
    SingPatternEditGraphicsScene *s = scene();
    if (!s)
        return;
    s->clearNoteItems();
    if (!m_currPattern)
        return;
    for (const std::shared_ptr<SingNote> &note : m_currPattern->notes())
        s->addNoteItem(new SingNoteGraphicsObject(this, scaleCalcX(), scaleCalcY(), note));
    s->resortNoteItems(SingPatternEditEnums::Entity);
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
    if (m_currPattern && s) {
        for (SingNoteGraphicsObject *item : s->noteItems())
            item->refresh(QRectF(), false);
    }
}
