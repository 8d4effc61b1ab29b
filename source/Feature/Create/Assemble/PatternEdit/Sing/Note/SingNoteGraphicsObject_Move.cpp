// Moves and clips of the selected notes, computed on the item that leads them. Every step
// starts from the committed notes (callers discard previews and revert shadows first), so the
// deltas are totals and the limits read committed positions and lengths.

#include "Feature/Create/Assemble/PatternEdit/Sing/Note/SingNoteGraphicsObject.h"

#include <algorithm>
#include <cstdlib>

#include "Base/Core/Assert/QOVAssert.h"
#include "Component/Project/SingNote.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRPianoScaleYAxisCalculator.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/SingNoteGroupUI.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Scene/SingPatternEditGraphicsScene.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditUtils/SingPatternEditUtils.h"

namespace {

using NoteList = QList<std::shared_ptr<SingNote>>;

constexpr int kMaxPitch = 127;
// The shortest note when the state cannot say.
constexpr int kFallbackMinimumLength = 15;

// This and the two helpers below read the note itself rather than its preview, falling back to the
// shown value for an item without a note. Since deltas are totals, a note at 480 dragged by 30 and
// then 60 ends at 540, not 570.
int committedPos(const SingNoteGraphicsObject *item)
{
    return item->note() ? item->note()->pos() : item->viewPos();
}

int committedDur(const SingNoteGraphicsObject *item)
{
    return item->note() ? item->note()->dur() : item->viewDur();
}

int committedPitch(const SingNoteGraphicsObject *item)
{
    return item->note() ? item->note()->pitch() : item->viewPitch();
}

int minimumLength(SingPatternEditState *state)
{
    return state ? state->cellConsideredMinimumNoteLength() : kFallbackMinimumLength;
}

// Of several allowed deltas the one nearest zero, the earliest on ties: the whole selection
// stops together at the first limit any note meets.
template <typename Allowed>
int commonDelta(const QList<SingNoteGraphicsObject *> &items, Allowed allowed)
{
    int common = 0;
    bool first = true;
    for (const SingNoteGraphicsObject *item : items) {
        const int delta = allowed(item);
        // The flag lets the first delta in, which could never beat the initial 0 otherwise. Deltas
        // of 5, 3 and 4 give 3, one note with no room gives 0 and holds all of them, and an empty
        // list also gives 0.
        if (first || std::abs(delta) < std::abs(common))
            common = delta;
        first = false;
    }
    return common;
}

} // namespace

// ---- horizontal moves ---------------------------------------------------------------------------

void SingNoteGraphicsObject::beginHMove()
{
    SingPatternEditGraphicsScene *s = scene();
    if (!s)
        return;
    // Selected notes remember where they started; the others get -1, which hMove() reads as no
    // origin.
    for (SingNoteGraphicsObject *item : s->noteItems())
        item->m_pressStartTick = item->isSelected() ? item->viewPos() : -1;
    s->recordSelectParams();
}

void SingNoteGraphicsObject::endHMove()
{
    if (SingPatternEditGraphicsScene *s = scene()) {
        // All items are cleared, not just those selected at the start, because hMove() also gives
        // an origin to notes it adds to the selection.
        for (SingNoteGraphicsObject *item : s->noteItems())
            item->m_pressStartTick = -1;
    }
    // Repeated outside the loop so the origin is dropped even without a scene, or when the scene
    // does not list this item.
    m_pressStartTick = -1;
}

// One item is chosen to snap the requested distance, and its rounded delta is applied to all
// selected notes, so the spacing between them is kept. The remaining steps trim neighbours, settle
// overlaps and shift the previewed range by the same delta.
void SingNoteGraphicsObject::hMove(int ticks)
{
    SingPatternEditGraphicsScene *s = scene();
    SingPatternEditState *state = m_state;
    if (!s || !state)
        return;
    const SingNoteGroupUI ownGroup = SingNoteGroupUI::getNoteGroupUIFor(state, this, true);
    const NoteList &groupNotes = ownGroup.notes();

    bool innerGroup = false;
    if (ticks != 0) {
        m_moveChangedSelection = true;
        const NoteItemList selected = s->selectedNoteItems();
        // True only when the selection is a proper part of this item's group: two notes out of
        // three qualify, but all three, or two with a note from elsewhere, do not. The empty case
        // is excluded explicitly, because all_of holds for an empty list.
        innerGroup = !selected.isEmpty() && selected.size() < groupNotes.size()
            && std::all_of(selected.cbegin(), selected.cend(),
                [&groupNotes](const SingNoteGraphicsObject *item) {
                    return groupNotes.contains(item->note());
                });
        if (!innerGroup) {
            // Notes of one group move together: the selection grows to whole groups.
            bool grown = false;
            for (const SingNoteGraphicsObject *item : selected) {
                const SingNoteGroupUI group = SingNoteGroupUI::getNoteGroupUIFor(state, item, true);
                for (const std::shared_ptr<SingNote> &note : group.notes()) {
                    SingNoteGraphicsObject *member = s->getNoteItemFor(note);
                    if (!member || member->isSelected())
                        continue;
                    // The press gave this unselected member no origin, so it is set here before
                    // the member moves with the others.
                    member->m_pressStartTick = member->viewPos();
                    member->setSelected(true);
                    grown = true;
                }
            }
            if (grown) {
                const auto [begin, end] = state->horizontalSelectionRange();
                const auto [notesBegin, notesEnd] = state->getHorizontalSelectionFromSelectedNotes();
                // The range is only widened to take in the added notes: 0 to 960 with notes
                // spanning 480 to 1440 becomes 0 to 1440.
                state->setHorizontalSelectionRange(std::min(begin, notesBegin),
                    std::max(end, notesEnd), state->horizontalSelectionExtend());
                state->updateHorizontalExtendFromSelectedNotes();
            }
        }
    }

    // Fetched again because the selection may just have grown.
    const NoteItemList selected = s->selectedNoteItems();
    if (selected.isEmpty())
        return;
    int rounded = 0;
    if (innerGroup) {
        // Inside a group the note at the leading edge meets the limit first: the last one when
        // moving right, the first when moving left. This relies on the selected items being in
        // time order.
        const SingNoteGraphicsObject *lead = ticks > 0 ? selected.last() : selected.first();
        rounded = lead->roundHMoveInnerGroup(ticks, ownGroup);
    } else {
        rounded = selected.first()->roundHMoveGroups(ticks);
    }
    for (SingNoteGraphicsObject *item : selected) {
        item->beginPreview();
        const int origin
            = item->m_pressStartTick >= 0 ? item->m_pressStartTick : committedPos(item);
        item->setPreviewPos(origin + rounded);
    }
    // Neighbours can be fitted only once all selected notes have their new positions, since the
    // edges of each selected run are read from them.
    if (innerGroup) {
        innerGroupExclusive();
        s->reRoundAllConsontantLength();
    }
    settleMovedItems(withShadowReverted(selected, s->lastShadowRevertedNotes(), true));
    // After the pattern grew, so that the range is not clamped to the old end.
    previewShiftedSelectionRange(rounded);
}

// Copies snap as whole groups through the first copy. No neighbour is trimmed and nothing is
// settled, so the notes underneath keep their shape during the drag.
void SingNoteGraphicsObject::dragCopyHMove(int ticks)
{
    SingPatternEditGraphicsScene *s = scene();
    if (!s)
        return;
    const NoteItemList copies = s->dragCopyPreviewItems();
    if (copies.isEmpty())
        return;
    const int rounded = copies.first()->roundHMoveGroups(ticks);
    int end = -1;
    for (SingNoteGraphicsObject *copy : copies) {
        copy->beginPreview();
        const int origin
            = copy->m_pressStartTick >= 0 ? copy->m_pressStartTick : committedPos(copy);
        copy->setPreviewPos(origin + rounded);
        end = std::max(end, copy->viewEnd());
    }
    // As in hMove(), the pattern grows before the shifted range is previewed.
    if (end >= 0)
        s->expandPatternWhenNeeded(end);
    previewShiftedSelectionRange(rounded);
}

void SingNoteGraphicsObject::previewShiftedSelectionRange(int ticks) const
{
    SingPatternEditGraphicsScene *s = scene();
    const SingPatternEditState *state = m_state;
    // Without a selection range there is nothing to show shifted.
    if (!s || !state || !state->hasHorizontalSelectionRange())
        return;
    const auto [begin, end] = state->horizontalSelectionRange();
    s->setPreviewHorizontalSelectionRange({begin + ticks, end + ticks});
}

// Snaps either the start or the end, whichever lands closer to the requested place, and returns
// the delta from the origin. With origin 480, length 200 and 50 ticks, the note asks for 530 to
// 730. If the start snaps to 480 and the end to 720, the starts on offer are 480 and 520; 520 is
// nearer, so 40 is returned.
int SingNoteGraphicsObject::roundHMoveGroups(int ticks) const
{
    const int origin = m_pressStartTick >= 0 ? m_pressStartTick : viewPos();
    const int start = origin + ticks;
    const int dur = viewDur();
    // Without a scene the distance stays unsnapped, but the floor at 0 below still applies: origin
    // 100 moved by -150 gives -100.
    int result = start;
    if (const SingPatternEditGraphicsScene *s = scene()) {
        const int byStart = s->getWithNoteCellConsideredTickForTick(start, CellMode::Round, false);
        // -1: no note bound near the end, which then has no snap point of its own.
        const int snappedEnd
            = s->getWithNoteCellConsideredTickForTick(start + dur, CellMode::Round, true);
        result = byStart;
        if (snappedEnd != -1) {
            const int byEnd = snappedEnd - dur;
            // On a tie the end's snap point wins.
            if (std::abs(byStart - start) >= std::abs(byEnd - start))
                result = byEnd;
        }
    }
    // No note starts before the pattern.
    return std::max(0, result) - origin;
}

// Snaps like a whole-group move, then limits the result by the note's place in the group. Moving
// towards a neighbour uses up its length just as a clip does, so the clip limits are reused.
int SingNoteGraphicsObject::roundHMoveInnerGroup(int ticks, const SingNoteGroupUI &groupUI) const
{
    const int rounded = roundHMoveGroups(ticks);
    const NoteList &group = groupUI.notes();
    if (group.isEmpty())
        return rounded;
    if (m_note == group.first()) {
        // The next note of the group keeps its minimum length.
        if (rounded > 0)
            return roundRightClip(rounded);
        // The lyric note does not pass the note before it.
        const int previousEnd = previousViewEnd();
        // A negative end sets no limit on this side, which leaves only the pattern start already
        // applied by the rounding.
        if (previousEnd < 0)
            return rounded;
        // With the note at 480 and the previous end at 400, a move of -120 is cut to -80. The
        // inner minimum keeps an existing overlap from turning a left move into a right one.
        return std::max(rounded, std::min(0, previousEnd - viewPos()));
    }
    // Nothing in the group follows the last note, so its move to the right is not limited here.
    if (m_note == group.last())
        return rounded >= 0 ? rounded : roundLeftClip(rounded);
    return rounded >= 0 ? roundRightClip(rounded) : roundLeftClip(rounded);
}

// ---- vertical moves -----------------------------------------------------------------------------

void SingNoteGraphicsObject::vMove(int semitones)
{
    if (SingPatternEditGraphicsScene *s = scene())
        vMoveImpl(s->selectedNoteItems(), m_note, semitones);
}

void SingNoteGraphicsObject::vMoveMusicalScaleFoldOn(int rows)
{
    if (SingPatternEditGraphicsScene *s = scene())
        vMoveMusicalScaleFoldOnImpl(s->selectedNoteItems(), m_note, rows);
}

void SingNoteGraphicsObject::dragCopyVMove(int semitones)
{
    if (SingPatternEditGraphicsScene *s = scene())
        vMoveImpl(s->dragCopyPreviewItems(), m_note, semitones);
}

void SingNoteGraphicsObject::dragCopyVMoveMusicalScaleFoldOn(int rows)
{
    if (SingPatternEditGraphicsScene *s = scene())
        vMoveMusicalScaleFoldOnImpl(s->dragCopyPreviewItems(), m_note, rows);
}

void SingNoteGraphicsObject::hintMovedPitch(
    const NoteItemList &items, const std::shared_ptr<SingNote> &note) const
{
    SingPatternEditState *state = m_state;
    if (!state || !note || !state->editingPianoHintEnabled())
        return;
    // Searched by note because the moving items may be the drag copies rather than this item. If
    // none of them carries the note, no pitch is hinted.
    const auto shown = std::find_if(items.cbegin(), items.cend(),
        [&note](const SingNoteGraphicsObject *item) { return item->note() == note; });
    // Held until endVMove, so a drag sounds each new pitch once.
    if (shown != items.cend())
        state->hintPitch((*shown)->viewPitch(), true);
}

void SingNoteGraphicsObject::endVMove()
{
    if (m_state)
        m_state->resetLastHintedPitch();
}

void SingNoteGraphicsObject::vMoveImpl(
    const NoteItemList &items, const std::shared_ptr<SingNote> &note, int semitones)
{
    if (items.isEmpty())
        return;
    // Pitches 60 and 125 moved by 5 allow 5 and 2, so both move by 2 and the interval is kept.
    const int common = commonDelta(items, [semitones](const SingNoteGraphicsObject *item) {
        const int pitch = committedPitch(item);
        return std::clamp(pitch + semitones, 0, kMaxPitch) - pitch;
    });
    // With no common room the notes are left without a preview and simply show their committed
    // pitch.
    if (common != 0) {
        for (SingNoteGraphicsObject *item : items) {
            item->beginPreview();
            item->setPreviewPitch(committedPitch(item) + common);
        }
    }
    hintMovedPitch(items, note);
}

void SingNoteGraphicsObject::vMoveMusicalScaleFoldOnImpl(
    const NoteItemList &items, const std::shared_ptr<SingNote> &note, int rows)
{
    // The item's own scale is preferred; the state's stands in when the item has none of this
    // type.
    auto *calcY = qobject_cast<RIRPianoScaleYAxisCalculator *>(scaleCalcY());
    if (!calcY && m_state)
        calcY = m_state->scaleCalcY();
    // At least one row is needed, as std::clamp is undefined when its upper bound is below its
    // lower one.
    if (items.isEmpty() || !calcY || calcY->toneCount() <= 0)
        return;
    const auto rowOfPitch = [calcY](int pitch) {
        const int row = calcY->getMSFoldOnToneForNormalTone(pitch, false);
        // A pitch folded away moves from the row nearest to it.
        return row >= 0 ? row : calcY->getMSFoldOnToneForNormalTone(pitch, true);
    };
    const int lastRow = calcY->toneCount() - 1;
    // The distance is counted and limited in folded rows, not semitones.
    const int common = commonDelta(items, [&](const SingNoteGraphicsObject *item) {
        const int row = rowOfPitch(committedPitch(item));
        return std::clamp(row + rows, 0, lastRow) - row;
    });
    if (common != 0) {
        for (SingNoteGraphicsObject *item : items) {
            item->beginPreview();
            // Each note converts its own row back to a pitch, so distances in rows are kept while
            // those in semitones may change: in a C major scale, C and E moved up one row become D
            // and F, four semitones apart before and three after.
            item->setPreviewPitch(
                calcY->getNormalToneForMSFoldOnTone(rowOfPitch(committedPitch(item)) + common));
        }
    }
    hintMovedPitch(items, note);
}

// ---- clips --------------------------------------------------------------------------------------

void SingNoteGraphicsObject::leftClip(int ticks)
{
    clipFunc(ticks, &SingNoteGraphicsObject::roundLeftClip, &SingNoteGraphicsObject::doLeftClip);
}

void SingNoteGraphicsObject::rightClip(int ticks)
{
    clipFunc(ticks, &SingNoteGraphicsObject::roundRightClip, &SingNoteGraphicsObject::doRightClip);
}

// Shared by both edges: round gives the delta a note allows and apply carries it out. The smallest
// allowed delta is used for all selected notes, so they stop together.
void SingNoteGraphicsObject::clipFunc(int ticks, RoundFunc round, ApplyFunc apply)
{
    SingPatternEditGraphicsScene *s = scene();
    SingPatternEditState *state = m_state;
    if (!s || !state)
        return;
    NoteItemList shadowed;
    // Collected before any clip is applied, because showShadow() compares the shown geometry with
    // the shadow's and the steps below change both.
    for (SingNoteGraphicsObject *item : s->noteItems()) {
        if (!item->isSelected() && item->showShadow())
            shadowed.append(item);
    }
    const NoteItemList selected = s->selectedNoteItems();
    // Starts from this item, so its limit counts even if it is not in the selected list.
    int rounded = (this->*round)(ticks);
    for (const SingNoteGraphicsObject *item : selected) {
        const int delta = (item->*round)(ticks);
        if (std::abs(delta) < std::abs(rounded))
            rounded = delta;
    }
    for (SingNoteGraphicsObject *item : selected)
        (item->*apply)(rounded);
    // A separate pass, because a run may hold several selected notes and its edges are final only
    // after each of them is clipped.
    for (SingNoteGraphicsObject *item : selected)
        item->innerGroupExclusive();
    settleMovedItems(withShadowReverted(selected, shadowed, false));
    s->reRoundAllConsontantLength();
    state->updateHorizontalSelectionFromSelectedNotes();
}

// Positive ticks lengthen the note and negative ones shorten it. With a length of 480 and a
// minimum of 60, a request of -450 is cut to -420, while a note of 40 does not shrink at all.
int SingNoteGraphicsObject::roundRightClip(int ticks) const
{
    const int length = committedDur(this);
    const int minimum = minimumLength(m_state);
    int newLength = length + ticks;
    if (ticks >= 0) {
        // The next note of the group keeps its minimum; beyond that the pattern grows.
        const NoteList group = SingNoteGroupUI::getNoteGroupUIFor(m_state, this, true).notes();
        const qsizetype index = group.indexOf(m_note);
        if (index >= 0 && index + 1 < group.size()) {
            // With length 480, a next note of 240 and a minimum of 60, the limit is 660, so 300
            // ticks become 180. If the next note is already below the minimum, the limit falls
            // under the current length and the outer maximum holds the delta at 0.
            const int limit = length + group.at(index + 1)->dur() - minimum;
            newLength = std::max(length, std::min(newLength, limit));
        }
    } else {
        // Shortening never lengthens a note that is already below the minimum.
        newLength = std::max(newLength, std::min(minimum, length));
    }
    return newLength - length;
}

// Positive ticks move the start right and shorten the note; negative ones move it left and
// lengthen it.
int SingNoteGraphicsObject::roundLeftClip(int ticks) const
{
    const int pos = committedPos(this);
    const int length = committedDur(this);
    const int minimum = minimumLength(m_state);
    if (ticks >= 0) {
        // Length 100 with a minimum of 60 allows 40 of a requested 50. A note already below the
        // minimum allows 0.
        if (length - ticks < minimum)
            ticks = std::max(0, length - minimum);
        return ticks;
    }
    const NoteList group = SingNoteGroupUI::getNoteGroupUIFor(m_state, this, true).notes();
    qsizetype index = group.indexOf(m_note);
    // A note not found in its group is reported and then limited as if it followed the last one.
    // For an empty group the index stays negative and only the pattern start limits it.
    if (index < 0 && !group.isEmpty()) {
        qov_assert_online("thisIt != group.cend()", __FILE__, __LINE__);
        index = group.size();
    }
    // A group's lyric note may reach back to the pattern start; a "-" note leaves the note
    // before it at least the minimum length.
    const int lowest = index > 0 ? group.at(index - 1)->pos() + minimum : 0;
    // With the previous note at 240 and a minimum of 60, the lowest start is 300, so a note at 480
    // asked to go -250 gets -180. The minimum with 0 keeps a note already before that point from
    // being pushed right.
    if (pos + ticks < lowest)
        ticks = std::min(0, lowest - pos);
    return ticks;
}

void SingNoteGraphicsObject::doLeftClip(int ticks)
{
    beginPreview();
    pinPreviewPos(viewPos() + ticks);
    // Comes last because it copies the preview position and length just set.
    dropPreviewShadow();
}

void SingNoteGraphicsObject::doRightClip(int ticks)
{
    beginPreview();
    setPreviewDur(viewDur() + ticks);
    dropPreviewShadow();
}

// ---- settling -----------------------------------------------------------------------------------

void SingNoteGraphicsObject::dropPreviewShadow()
{
    // Once the preview shadow matches the preview geometry, showShadow() has no difference to
    // report, so a part clipped off on purpose leaves no shadow behind.
    if (m_previewShadowPosSnapshot != m_previewPos)
        setPreviewShadowPosSnapshot(m_previewPos);
    if (m_previewShadowDur != m_previewDur)
        setPreviewShadowDur(m_previewDur);
}

// Fits the unselected neighbours to each selected run so the group stays joined: the note before
// ends where the run starts, and the note after starts where the run ends. For notes at 0-240,
// 240-480 and 480-720 with the middle one moved by 60, the first becomes 0-300 and the last starts
// at 540.
void SingNoteGraphicsObject::innerGroupExclusive()
{
    SingPatternEditState *state = m_state;
    const SingNoteGroupUI group = SingNoteGroupUI::getNoteGroupUIFor(state, this, true);
    const NoteList &notes = group.notes();
    if (notes.size() <= 1)
        return;
    for (const SingNoteGroupUI &run :
        SingPatternEditUtils::getEffectiveSelectionGroupsIn(state, group)) {
        if (run.isEmpty())
            continue;
        const qsizetype first = notes.indexOf(run.notes().first());
        const qsizetype last = notes.indexOf(run.notes().last());
        if (first > 0) {
            if (SingNoteGraphicsObject *before = group.getNoteItemFor(notes.at(first - 1))) {
                // The preview is begun before previewPos() is read for the new length.
                before->beginPreview();
                before->setPreviewDur(run.viewPos() - before->previewPos());
                before->dropPreviewShadow();
            }
        }
        if (last >= 0 && last + 1 < notes.size()) {
            if (SingNoteGraphicsObject *after = group.getNoteItemFor(notes.at(last + 1))) {
                after->beginPreview();
                after->pinPreviewPos(run.viewEnd());
                after->dropPreviewShadow();
            }
        }
    }
    for (const std::shared_ptr<SingNote> &note : notes) {
        SingNoteGraphicsObject *item = group.getNoteItemFor(note);
        // Neighbours squeezed to nothing leave the group. Those already removed in the shown state
        // are skipped, so they are not removed again.
        if (item && item->viewDur() <= 0 && !item->viewShadowDelete())
            group.removeNote(item);
    }
}

SingNoteGraphicsObject::NoteItemList SingNoteGraphicsObject::withShadowReverted(
    const NoteItemList &items, const NoteItemList &extra, bool extraBeforeSelected) const
{
    // The moved items keep their order; each extra one goes after the items it does not
    // precede, so at an equal position it lands behind them.
    const auto precedes = [extraBeforeSelected](
                              const SingNoteGraphicsObject *a, const SingNoteGraphicsObject *b) {
        const int pa = committedPos(a);
        const int pb = committedPos(b);
        if (pa != pb)
            return pa < pb;
        // Decides ties only: an unselected extra at 480 goes before a selected note at 480 when
        // the flag is set, and behind it otherwise.
        return extraBeforeSelected && !a->isSelected() && b->isSelected();
    };
    NoteItemList result = items;
    for (SingNoteGraphicsObject *item : extra) {
        // An item in both lists is kept once, so it is not settled twice.
        if (result.contains(item))
            continue;
        const auto at = std::upper_bound(result.begin(), result.end(), item, precedes);
        result.insert(at, item);
    }
    return result;
}

void SingNoteGraphicsObject::settleMovedItems(const NoteItemList &items)
{
    int end = -1;
    // Runs from the last item to the first, so the list order decides which of two notes at the
    // same position settles first.
    for (auto it = items.crbegin(); it != items.crend(); ++it) {
        SingNoteGraphicsObject *item = *it;
        item->previewExclusive();
        item->updatePosition();
        item->update();
    }
    // Measured in a second pass, so any change of length made while settling is counted. An empty
    // list leaves -1 and the pattern is not grown.
    for (const SingNoteGraphicsObject *item : items)
        end = std::max(end, item->viewEnd());
    if (SingPatternEditGraphicsScene *s = scene(); s && end >= 0)
        s->expandPatternWhenNeeded(end);
}

// ---- deletion -----------------------------------------------------------------------------------

void SingNoteGraphicsObject::previewUserDelete()
{
    const SingNoteGroupUI group = SingNoteGroupUI::getNoteGroupUIFor(m_state, this, true);
    // An item without a group is marked deleted in its own preview. Otherwise the group removes
    // it, by the same call that drops squeezed-out notes in innerGroupExclusive().
    if (group.isEmpty()) {
        beginPreview();
        setPreviewDelete(true);
        return;
    }
    group.removeNote(this);
}
