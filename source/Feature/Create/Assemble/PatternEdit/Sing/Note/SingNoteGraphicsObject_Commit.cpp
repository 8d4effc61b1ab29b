/*
 * Turns the preview values of a note block into undo commands and settles what overlapping notes
 * do to each other's length, vibrato and breath. commitPreview passes a parent command to
 * addCommitCommands, which compares the preview fields with the note and the stored shadow fields
 * and adds child commands for the differences; a closing command then ends the preview. hideShadow
 * commits its change into the parent at once, while revertShadow leaves its change in the preview
 * fields for a later commit. The vibrato and breath steps find their neighbours through the
 * scene's view order and skip notes marked as deleted.
 */
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/SingNoteGraphicsObject.h"

#include <QGraphicsScene>
#include <QUndoCommand>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <utility>

#include "Base/Core/Log/QOVLog.h"
#include "Component/LanguageUtils/LanguageUtils.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/Project.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRPianoScaleYAxisCalculator.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRTimelineScaleXAxisCalculator.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/SingNoteGroupUI.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Scene/SingPatternEditGraphicsScene.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditUtils/SingPatternEditUtils.h"
#include "Feature/Create/UndoStack/FacePCommands.h"
#include "Feature/Create/UndoStack/NoteCommandGroup.h"
#include "Feature/Create/UndoStack/NoteCommands.h"
#include "Feature/Create/UndoStack/NotePitchCommands.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"

// ---- shadows and settling --------------------------------------------------------------------

namespace {

// The scene's items in shown order and this item's place among them; -1 when it is not
// filed (a drag copy, or no scene).
qsizetype placeInViewOrder(const SingNoteGraphicsObject *item,
    const QList<SingNoteGraphicsObject *> &items, const QList<int> &keys)
{
    const int key = item->viewPos();
    // The search needs keys in ascending order and parallel to items. Notes may share a start, so
    // the run of equal keys is walked: with keys 0, 480, 480, 960 and key 480 it tests places 1
    // and 2 and stops at 3.
    auto it = std::lower_bound(keys.cbegin(), keys.cend(), key);
    for (qsizetype i = it - keys.cbegin(); i < items.size() && i < keys.size(); ++i) {
        if (keys.at(i) != key)
            break;
        if (items.at(i) == item)
            return i;
    }
    QOV_LOG_WARN << "note item missing from the shown order, searching all of it";
    return items.indexOf(item);
}

bool outOfPattern(const SingNoteGraphicsObject *item)
{
    return item->isPreviewDelete() || item->viewShadowDelete();
}

} // namespace

// Makes the cut shape permanent: the shadow takes over the shown position and length, so no longer
// form is left to return to. A note shown with 240 ticks over a shadow of 480 ends with both at
// 240.
void SingNoteGraphicsObject::hideShadow(QUndoCommand *parent)
{
    Q_ASSERT(parent);
    // Q_ASSERT does nothing in a release build, so the test is repeated. A null parent must not
    // reach commitPreview, which would push a separate undo step.
    if (!parent) {
        QOV_LOG_CRITICAL << "hideShadow without a command parent ignored";
        return;
    }
    if (!m_note || !showShadow())
        return;
    beginPreview();
    if (m_previewShadowDelete) {
        // The note a covering one swallowed goes for good.
        setPreviewDelete(true);
    } else {
        setPreviewShadowPosSnapshot(m_previewPos);
        setPreviewShadowDur(m_previewDur);
    }
    commitPreview(parent);
}

// Ends the shadow in the preview and returns whether there was one. With isMoving the note goes
// back to its shadow shape, otherwise the shown shape is kept and becomes the shadow: shown
// 600/360 over shadow 480/480 gives 480/480 when moving and 600/360 when not.
bool SingNoteGraphicsObject::revertShadow(bool isMoving)
{
    if (!m_note || !showShadow())
        return false;
    beginPreview();
    if (m_previewShadowDelete) {
        // Back in the pattern while the gesture runs, so that the groups see it; the commit
        // records the return and discarding takes it out again.
        SingPatternEditState *editState = m_state;
        const std::shared_ptr<SingPattern> pattern = editState ? editState->currPattern() : nullptr;
        if (pattern && !pattern->contains(m_note))
            editState->addNoteInCurrPattern(m_note);
    }
    const int start = isMoving ? m_previewShadowPosSnapshot : m_previewPos;
    const int dur = isMoving ? m_previewShadowDur : m_previewDur;
    // A move in progress starts from where the note stood before it was cut.
    if (isMoving && m_pressStartTick >= 0)
        m_pressStartTick += start - m_previewPos;
    SingPatternEditGraphicsScene *s = scene();
    // Both sort keys are read before the fields change, because the scene's caches are told the
    // old key of the item.
    const int oldView = viewPos();
    const int oldSnapshot
        = s ? SingPatternEditGraphicsScene::sortKey(this, SingPatternEditEnums::Snapshot) : 0;
    // Qt needs this call before the bounding rectangle changes, or its item index goes stale.
    prepareGeometryChange();
    m_previewPos = start;
    m_previewDur = dur;
    m_previewShadowPosSnapshot = start;
    m_previewShadowDur = dur;
    m_previewShadowDelete = false;
    if (s && viewPos() != oldView)
        s->updateNoteItemViewSortCacheOn(this, oldView);
    if (s && SingPatternEditGraphicsScene::sortKey(this, SingPatternEditEnums::Snapshot) != oldSnapshot)
        s->updateNoteItemSnapshotSortCacheOn(this, oldSnapshot);
    updatePosition();
    update();
    return true;
}

// Drops a vibrato that would start at or after the end of the note's sound. For a note at 480 with
// vibrato start 240 the limit must exceed 720: a next note at 760 with 30 ticks of head consonants
// gives 730 and keeps it, with 50 ticks it gives 710 and removes it.
void SingNoteGraphicsObject::removeInvalidVibrato(QUndoCommand *parent)
{
    if (!m_note || !parent || !m_note->vibrato() || outOfPattern(this))
        return;
    int limit = viewEnd();
    if (const SingPatternEditGraphicsScene *s = scene()) {
        const QList<SingNoteGraphicsObject *> items = s->noteItems(SingPatternEditEnums::View);
        const QList<int> keys = s->noteItemSortKeys(SingPatternEditEnums::View);
        const qsizetype place = placeInViewOrder(this, items, keys);
        // The nearest neighbour still in the pattern decides. If this item has no place in the
        // order, the loop is skipped and the note's own end remains the limit.
        for (qsizetype i = place + 1; place >= 0 && i < items.size(); ++i) {
            const SingNoteGraphicsObject *next = items.at(i);
            if (outOfPattern(next))
                continue;
            // The next note's consonants end this one's sound.
            limit = std::min(limit, next->viewPos() - next->viewHeadConsonantSumLen());
            break;
        }
    }
    if (limit > viewPos() + m_note->vibrato()->startPos())
        return;
    new NotePitchVibratoCommand(m_state,
        {NotePitchVibratoCommand::VibratoChangeInfo(m_note, m_note->vibratoInfo(), nullptr)},
        parent);
    m_note->setVibratoSelected(false);
}

// Returns -1 when there is no scene, no earlier note in the pattern, or no place for this item in
// the order; callers have to test for that before using it as a tick.
int SingNoteGraphicsObject::previousViewEnd() const
{
    const SingPatternEditGraphicsScene *s = scene();
    if (!s)
        return -1;
    const QList<SingNoteGraphicsObject *> items = s->noteItems(SingPatternEditEnums::View);
    const QList<int> keys = s->noteItemSortKeys(SingPatternEditEnums::View);
    const qsizetype place = placeInViewOrder(this, items, keys);
    for (qsizetype i = place - 1; i >= 0 && i < items.size(); --i) {
        const SingNoteGraphicsObject *item = items.at(i);
        if (outOfPattern(item))
            continue;
        return item->viewEnd();
    }
    return -1;
}

// Distance from the note's start back to the start of its breath. With 40 ticks of consonants and
// 100 of breath, a note at 480 has its breath position at 340.
int SingNoteGraphicsObject::viewBreathLength() const
{
    return m_note ? viewHeadConsonantSumLen() + m_note->effectiveBrLen() : 0;
}

int SingNoteGraphicsObject::viewBreathPos() const
{
    return viewPos() - viewBreathLength();
}

int SingNoteGraphicsObject::previewBreathLength() const
{
    return m_note ? previewHeadConsonantSumLen() + m_note->effectiveBrLen() : 0;
}

int SingNoteGraphicsObject::previewBreathPos() const
{
    return m_previewPos - previewBreathLength();
}

// Refits the stored breath length, which counts from the note's start and so includes the head
// consonants. Take a note at 1920 with 40 ticks of consonants and 200 of breath: the breath starts
// at 1680. If the previous note ends at 1700, the length becomes 220, or 0 when the gap from 1700
// to 1880 lasts too short.
void SingNoteGraphicsObject::moveAndTrimBreath(QUndoCommand *parent)
{
    if (!m_note || !parent || outOfPattern(this))
        return;
    const int breath = m_note->brLen();
    if (breath <= 0)
        return;
    // The breath proper keeps its length in front of the shown head consonants.
    int length = m_note->effectiveBrLen() + viewHeadConsonantSumLen();
    const int previousEnd = previousViewEnd();
    const SingPatternEditGraphicsScene *s = scene();
    if (s && previousEnd >= 0 && previousEnd > viewBreathPos()) {
        // The gap is compared as time, since the limit is a time and the duration of a tick
        // depends on the tempo.
        const double consonantStart = s->tickToTimeLocal(viewPos() - viewHeadConsonantSumLen());
        const double gap = consonantStart - s->tickToTimeLocal(previousEnd);
        // Too short a gap takes no breath at all.
        length = gap >= SingPatternEditUtils::SVSClientConfigs::breathMinTime()
            ? viewPos() - previousEnd
            : 0;
    }
    if (length == breath)
        return;
    new FacePBreathCommand(
        m_state, {FacePBreathCommand::BrChangeInfo(m_note, breath, length)}, parent);
    if (length == 0)
        m_note->setBreathSelected(false);
}

void SingNoteGraphicsObject::commitPreview(QUndoCommand *parent)
{
    if (!parent) {
        // Nobody collects the commands: they become a step of their own rather than
        // being lost.
        auto *group = new NoteCommandGroup(m_state);
        commitPreview(group);
        // The inner call has already ended the preview if there was nothing to record. The stack
        // owns a pushed group; an empty one has no owner and is deleted here.
        if (group->childCount() > 0 && m_state)
            m_state->undoStack()->push(group);
        else
            delete group;
        return;
    }
    // Child commands are redone in the order they were added, so the end of the preview comes
    // after this note's changes.
    if (addCommitCommands(parent)) {
        new NoteCommitPreviewEndCommand(this, parent);
        return;
    }
    // With nothing recorded the preview still has to end, so the command runs once from the stack
    // frame and leaves no undo entry.
    NoteCommitPreviewEndCommand end(this);
    end.redo();
}

bool SingNoteGraphicsObject::addCommitCommands(QUndoCommand *parent)
{
    if (!m_preview || !m_note)
        return false;
    SingPatternEditState *state = m_state;
    const std::shared_ptr<SingPattern> pattern = state ? state->currPattern() : nullptr;
    if (!pattern) {
        QOV_LOG_WARN << "a preview committed while the piano roll shows no pattern is dropped";
        return false;
    }
    // The parent may already hold commands of other notes, so the growth of the count is the
    // result, not the count itself.
    const int before = parent->childCount();
    // A continuation note sings no consonants of its own.
    if (LanguageUtils::isTenuto(m_previewLyric)) {
        m_previewHeadConsonants.clear();
        m_previewTailConsonants.clear();
    }

    // A note drawn or pasted and deleted in the same gesture never reaches the pattern, so
    // nothing of it is recorded (an undo would otherwise put it in).
    const bool isNew = neverInPattern();
    if (isNew && m_previewDelete)
        return false;
    // The add command comes first, so the later ones act on a note that is already in the pattern;
    // undo runs them in reverse and takes the note out last.
    if (isNew) {
        new NoteAddCommand(state, m_note, parent);
        syncZValue();
    }

    const NoteGeometry from {m_note->pos(), m_note->dur(), m_note->pitch()};
    const NoteGeometry to {m_previewPos, m_previewDur, m_previewPitch};
    if (from != to) {
        new NoteGeometryCommand(state, m_note, this, from, to, parent);
        syncZValue();
    }

    const bool lyricKept
        = m_previewLyric == m_note->lyric() && m_previewSyllable == m_note->syllable();
    if (lyricKept) {
        // A difference in either list records both, so head and tail change together.
        if (m_previewHeadConsonants != m_note->headConsonants()
            || m_previewTailConsonants != m_note->tailConsonants()) {
            new NoteConsonantHeadCommand(
                state, m_note, this, m_note->headConsonants(), m_previewHeadConsonants, parent);
            new NoteConsonantTailCommand(
                state, m_note, this, m_note->tailConsonants(), m_previewTailConsonants, parent);
        }
    } else {
        new NoteLRCCommand(state, m_note, this, {m_note->lyric(), m_note->syllable()},
            {m_previewLyric, m_previewSyllable}, parent);
        // The old lengths do not fit a new lyric; only lists that came along with the lyric
        // (a note taking over its group's lyric) stay.
        const QList<int> head
            = m_previewConsonantsTakenOver ? m_previewHeadConsonants : QList<int>();
        const QList<int> tail
            = m_previewConsonantsTakenOver ? m_previewTailConsonants : QList<int>();
        new NoteConsonantHeadCommand(state, m_note, this, m_note->headConsonants(), head, parent);
        new NoteConsonantTailCommand(state, m_note, this, m_note->tailConsonants(), tail, parent);
    }

    // The shadow values are compared with the item's own fields, as they are not read from the
    // note.
    if (m_previewShadowDur != m_shadowDur)
        new NoteShadowDurChangeCommand(
            state, m_note, this, m_shadowDur, m_previewShadowDur, parent);
    if (m_previewShadowPosSnapshot != m_shadowPosSnapshot)
        new NoteShadowPosSnapshotChangeCommand(
            state, m_note, this, m_shadowPosSnapshot, m_previewShadowPosSnapshot, parent);
    if (m_previewShadowDelete != m_shadowDelete)
        new NoteShadowDeleteCommand(
            state, m_note, this, m_shadowDelete, m_previewShadowDelete, parent);
    // Deletion is added last: redo applies the other changes before it, and undo puts the note
    // back before reversing them.
    if (m_previewDelete)
        new NoteDeleteCommand(state, m_note, m_previewShadowDelete, parent);
    return parent->childCount() > before;
}

bool SingNoteGraphicsObject::neverInPattern() const
{
    const SingPatternEditState *editState = m_state;
    const std::shared_ptr<SingPattern> pattern = editState ? editState->currPattern() : nullptr;
    // A note swallowed by a covering one is also absent from the pattern, but its stored shadow
    // mark shows that it was there before, so it does not count as new.
    return m_note && pattern && !m_shadowDelete && !pattern->contains(m_note);
}

SingNoteGraphicsObject *SingNoteGraphicsObject::previousNoteItem() const
{
    if (!m_note || m_dragCopyPreviewItem)
        return nullptr;
    const SingPatternEditGraphicsScene *s = scene();
    if (!s) {
        // Lyric tools lay items on a plain scene: the note that starts last before this one.
        QGraphicsScene *plainScene = QGraphicsItem::scene();
        if (!plainScene)
            return nullptr;
        SingNoteGraphicsObject *previous = nullptr;
        for (QGraphicsItem *item : plainScene->items()) {
            // toGraphicsObject gives null for items that are not graphics objects, and
            // qobject_cast passes null on.
            auto *noteItem = qobject_cast<SingNoteGraphicsObject *>(item->toGraphicsObject());
            if (!noteItem || noteItem == this || !noteItem->note())
                continue;
            const int pos = noteItem->note()->pos();
            if (pos < m_note->pos() && (!previous || pos > previous->note()->pos()))
                previous = noteItem;
        }
        return previous;
    }
    // Unlike previousViewEnd, this does not skip notes marked as deleted. The test on place covers
    // both the first note and, in a release build, an item that was not found.
    const QList<SingNoteGraphicsObject *> items = s->noteItems(s->lastResortBase());
    const qsizetype place = items.indexOf(const_cast<SingNoteGraphicsObject *>(this));
    Q_ASSERT(place >= 0);
    return place > 0 ? items.at(place - 1) : nullptr;
}
