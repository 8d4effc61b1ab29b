/*
 * Carries out the piano-roll note commands on the model, the scene and the synthesis group.
 * NoteBaseCommand supplies the steps, and the concrete commands put them in order: change the note
 * or its pattern membership, mark it dirty or reset the group, then update the view and tell the
 * arrangement as needed. Its helpers ask m_target at the time of the call which pattern is shown,
 * so one command can be redone through the editor and undone on the pattern alone. Value commands
 * reach their apply through NoteValueCommand, with the old value on undo and the new one on redo.
 */
#include "Feature/Create/UndoStack/NoteCommands.h"

#include <utility>

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Core/Log/QOVLog.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/SingNote.h"
#include "Component/Project/Track/SingTrack.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSGroup.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/SingNoteGraphicsObject.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Scene/SingPatternEditGraphicsScene.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"

// ---- NoteBaseCommand ----------------------------------------------------------------------

NoteBaseCommand::NoteBaseCommand(SingPatternEditState *state, std::shared_ptr<SingNote> note,
    SingNoteGraphicsObject *item, QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_target(state)
    , m_note(std::move(note))
    , m_item(item)
    , m_track(state ? state->currTrack() : nullptr)
{
    // A missing pattern is only logged here and the command is still built; steps that begin with
    // checkPattern then return without changing anything.
    A_ASSERT(m_note);
    if (!m_target.pattern())
        QOV_LOG_WARN << "note command made while the piano roll shows no pattern";
}

NoteBaseCommand::~NoteBaseCommand() = default;

bool NoteBaseCommand::checkPattern() const
{
    A_ASSERT(m_target.pattern());
    A_ASSERT(m_note);
    return m_target.pattern() && m_note;
}

bool NoteBaseCommand::patternContainsNote() const
{
    return m_target.pattern() && m_target.pattern()->contains(m_note);
}

// Does nothing when the note is already in, so a second call cannot list it twice.
void NoteBaseCommand::addNoteToPattern()
{
    if (!m_target.pattern() || patternContainsNote())
        return;
    if (m_target.isShown())
        m_target.state()->addNoteInCurrPattern(m_note);
    else
        m_target.pattern()->addNote(m_note);
}

// Unlike addNoteToPattern this does not test membership, so callers establish first that the note
// is in the pattern.
void NoteBaseCommand::removeNoteFromPattern()
{
    if (!m_target.pattern())
        return;
    if (m_target.isShown())
        m_target.state()->deleteNoteInCurrPattern(m_note);
    else
        m_target.pattern()->deleteNote(m_note);
}

void NoteBaseCommand::markNoteDirty()
{
    if (SVSGroup *group = m_target.synthesisGroup())
        group->setDirty(m_note);
}

void NoteBaseCommand::resetGroup()
{
    if (SVSGroup *group = m_target.synthesisGroup())
        group->resetNotes();
}

SingNoteGraphicsObject *NoteBaseCommand::findNoteUIObjOnCurrScene() const
{
    return m_target.shownItemFor(m_note);
}

void NoteBaseCommand::refreshUIObj()
{
    if (SingNoteGraphicsObject *item = findNoteUIObjOnCurrScene())
        item->refresh(QRectF(), false);
}

// Sent whether or not the piano roll shows the pattern, because the arrangement can display it
// either way. m_track is the track that was current when the command was made, not the one current
// now. With no TrackViewState alive the call does nothing.
void NoteBaseCommand::refreshTrackViewPattern()
{
    if (!m_target.pattern())
        return;
    if (TrackViewState *trackState = TrackViewState::aliveObject())
        emit trackState->pianoViewNoteChanged(m_track, m_target.pattern());
}

// Returns null when the pattern is not shown, so callers test the result before using the item.
// The scene takes over the new item; the command keeps no pointer to it.
SingNoteGraphicsObject *NoteBaseCommand::createNoteItem(bool shadowDelete)
{
    SingPatternEditGraphicsScene *scene = m_target.shownScene();
    if (!scene)
        return nullptr;
    SingPatternEditState *state = m_target.state();
    auto *item
        = new SingNoteGraphicsObject(state, state->scaleCalcX(), state->scaleCalcY(), m_note);
    // Set before the item joins the scene, so it is never there without its flag.
    if (shadowDelete)
        item->setShadowDelete(true);
    scene->addNoteItem(item);
    return item;
}

bool NoteBaseCommand::removeNoteItem()
{
    SingNoteGraphicsObject *item = findNoteUIObjOnCurrScene();
    if (!item)
        return false;
    // A found item implies that the pattern is shown, hence the scene is used without a test. The
    // scene has to let go of the item while it is still alive; after the delete, QPointers to it
    // read null.
    m_target.shownScene()->removeNoteItem(item);
    delete item;
    return true;
}

// ---- NoteAddCommand -----------------------------------------------------------------------

NoteAddCommand::NoteAddCommand(
    SingPatternEditState *state, std::shared_ptr<SingNote> note, QUndoCommand *parent)
    : NoteBaseCommand(state, std::move(note), nullptr, parent)
{ }

void NoteAddCommand::redo()
{
    if (!checkPattern())
        return;
    // Read before anything changes. If the note is in already it is not added again, but it still
    // gets a fresh item.
    const bool alreadyIn = patternContainsNote();
    A_ASSERT(!alreadyIn);
    // The preview item drawn while the note was being added makes way for a fresh one.
    removeNoteItem();
    if (!alreadyIn)
        addNoteToPattern();
    createNoteItem(false);
    resetGroup();
    m_target.visionUpdate();
    refreshTrackViewPattern();
}

void NoteAddCommand::undo()
{
    if (!checkPattern())
        return;
    A_ASSERT(patternContainsNote());
    markNoteDirty();
    // Only a shown pattern has an item to remove, so the check on the result belongs inside this
    // branch. The removal stands outside the assertion, so it does not depend on how A_ASSERT
    // treats its argument.
    if (m_target.isShown()) {
        const bool currNoteUIObj = removeNoteItem();
        A_ASSERT(currNoteUIObj);
    }
    removeNoteFromPattern();
    resetGroup();
    m_target.visionUpdate();
    refreshTrackViewPattern();
}

// ---- NoteDeleteCommand --------------------------------------------------------------------

NoteDeleteCommand::NoteDeleteCommand(SingPatternEditState *state, std::shared_ptr<SingNote> note,
    bool shadowDeleted, QUndoCommand *parent)
    : NoteBaseCommand(state, std::move(note), nullptr, parent)
    , m_shadowDeleted(shadowDeleted)
{ }

void NoteDeleteCommand::redo()
{
    if (!checkPattern())
        return;
    // A shadow-deleted note is out of the pattern already; its item still goes.
    m_removedByRedo = patternContainsNote();
    // For a shadow-deleted note this is false: redo only takes the item away, and undo makes a
    // flagged item again while the note stays out of the pattern.
    if (m_removedByRedo)
        removeNoteFromPattern();
    markNoteDirty();
    QOV_LOG_DEBUG << "deleting" << findNoteUIObjOnCurrScene() << "entity=" << m_note.get();
    removeNoteItem();
    resetGroup();
    m_target.visionUpdate();
    refreshTrackViewPattern();
}

void NoteDeleteCommand::undo()
{
    if (!checkPattern())
        return;
    // m_removedByRedo carries the state from redo to undo, so undo puts back only what the last
    // redo took out.
    if (m_removedByRedo && !patternContainsNote())
        addNoteToPattern();
    if (SingNoteGraphicsObject *existing = findNoteUIObjOnCurrScene()) {
        QOV_LOG_CRITICAL << "find a existing noteUIObj on scene" << existing;
        A_ASSERT(!findNoteUIObjOnCurrScene());
        // One item per note: the stray item makes way for the fresh one.
        removeNoteItem();
    }
    if (SingNoteGraphicsObject *item = createNoteItem(m_shadowDeleted))
        item->refresh(QRectF(), false);
    resetGroup();
    m_target.visionUpdate();
    refreshTrackViewPattern();
}

// ---- NoteGeometryCommand ------------------------------------------------------------------

NoteGeometryCommand::NoteGeometryCommand(SingPatternEditState *state,
    std::shared_ptr<SingNote> note, SingNoteGraphicsObject *item, const NoteGeometry &from,
    const NoteGeometry &to, QUndoCommand *parent)
    : NoteBaseCommand(state, std::move(note), item, parent)
    , m_from(from)
    , m_to(to)
{ }

// value is the geometry to reach, other the one being left; undo and redo call this with the two
// swapped. For a move from 480 to 960, oldPos is 480, the note leaves the list, gets 960 and goes
// back in at its new place, and both sort caches are then updated from 480.
void NoteGeometryCommand::apply(const NoteGeometry &value, const NoteGeometry &other)
{
    if (!checkPattern())
        return;
    // QGraphicsItem must hear of a new outline before it changes, so this comes ahead of setDur.
    // Moves and pitch changes alone skip it.
    if (value.dur != other.dur) {
        if (SingNoteGraphicsObject *item = findNoteUIObjOnCurrScene())
            item->callPrepareGeometryChange();
    }
    // Taken from the note before setPos, as the sort caches below need the position under which
    // the item was filed.
    const int oldPos = m_note->pos();
    // Out and in again keeps the note list sorted. A shadow-deleted note stays out: only
    // the shadow commands bring it back.
    const bool inPattern = patternContainsNote();
    if (inPattern)
        removeNoteFromPattern();
    m_note->setPos(value.pos);
    if (inPattern)
        addNoteToPattern();
    if (m_target.isShown()) {
        if (SingPatternEditGraphicsScene *scene = m_target.shownScene()) {
            scene->updateNoteItemEntitySortCacheOn(findNoteUIObjOnCurrScene(), oldPos);
            scene->updateNoteItemViewSortCacheOn(findNoteUIObjOnCurrScene(), oldPos);
        }
    }
    m_note->setDur(value.dur);
    m_note->setPitch(value.pitch);
    markNoteDirty();
    resetGroup();
    // Runs once position, duration and pitch are all written, so the sorting, the stacking order
    // and the repaint see the final geometry.
    if (m_target.isShown()) {
        if (SingPatternEditGraphicsScene *scene = m_target.shownScene())
            scene->resortNoteItems(SingPatternEditEnums::Entity);
        if (SingNoteGraphicsObject *item = findNoteUIObjOnCurrScene()) {
            item->syncZValue();
            item->refresh(QRectF(), false);
        }
    }
    m_target.visionUpdate();
    refreshTrackViewPattern();
}

// ---- NoteLRCCommand -----------------------------------------------------------------------

NoteLRCCommand::NoteLRCCommand(SingPatternEditState *state, std::shared_ptr<SingNote> note,
    SingNoteGraphicsObject *item, const SingNoteLyric &from, const SingNoteLyric &to,
    QUndoCommand *parent)
    : NoteValueCommand(state, std::move(note), item, from, to, parent)
{ }

void NoteLRCCommand::apply(const SingNoteLyric &value)
{
    if (!checkPattern())
        return;
    // Lyric and syllable belong together: both are written before the mark and the signal, so no
    // listener sees a new lyric with an old syllable.
    m_note->setLyric(value.lyric);
    m_note->setSyllable(value.syllable);
    markNoteDirty();
    resetGroup();
    refreshUIObj();
    if (m_target.isShown())
        emit m_target.state()->noteLRCChanged(m_note);
    refreshTrackViewPattern();
}

// ---- NoteLanguageCommand ------------------------------------------------------------------

NoteLanguageCommand::NoteLanguageCommand(SingPatternEditState *state,
    std::shared_ptr<SingNote> note, SingNoteGraphicsObject *item, LanguageNS::Language from,
    LanguageNS::Language to, QUndoCommand *parent)
    : NoteValueCommand(state, std::move(note), item, from, to, parent)
{ }

void NoteLanguageCommand::apply(const LanguageNS::Language &value)
{
    if (!checkPattern())
        return;
    m_note->setLanguage(value);
    // The signal belongs to the editor's state, so it is sent only while that state shows this
    // pattern. Directly connected slots run before the note is marked dirty, but already read the
    // new language.
    if (m_target.isShown())
        emit m_target.state()->noteLanguageChanged(m_note);
    markNoteDirty();
    refreshUIObj();
}

// ---- consonant commands -------------------------------------------------------------------

NoteConsonantHeadCommand::NoteConsonantHeadCommand(SingPatternEditState *state,
    std::shared_ptr<SingNote> note, SingNoteGraphicsObject *item, const QList<int> &from,
    const QList<int> &to, QUndoCommand *parent)
    : NoteValueCommand(state, std::move(note), item, from, to, parent)
{ }

void NoteConsonantHeadCommand::apply(const QList<int> &value)
{
    if (!checkPattern())
        return;
    // Head consonants extend the item to the left.
    if (SingNoteGraphicsObject *item = findNoteUIObjOnCurrScene())
        item->callPrepareGeometryChange();
    // The whole list is replaced, so undo needs only the old list and not which entry changed.
    m_note->setHeadConsonants(value);
    markNoteDirty();
    m_target.visionUpdate();
}

NoteConsonantTailCommand::NoteConsonantTailCommand(SingPatternEditState *state,
    std::shared_ptr<SingNote> note, SingNoteGraphicsObject *item, const QList<int> &from,
    const QList<int> &to, QUndoCommand *parent)
    : NoteValueCommand(state, std::move(note), item, from, to, parent)
{ }

// Tail lengths are written without announcing a geometry change; the repaint comes from
// visionUpdate alone.
void NoteConsonantTailCommand::apply(const QList<int> &value)
{
    if (!checkPattern())
        return;
    m_note->setTailConsonants(value);
    markNoteDirty();
    m_target.visionUpdate();
}
