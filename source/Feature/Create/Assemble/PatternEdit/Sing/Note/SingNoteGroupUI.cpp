/*
 * Gathers the notes of a sing pattern into groups, each a head note with the tenuto notes that
 * follow it, and answers questions about a group as the scene shows it, previews included. A group
 * holds notes and the edit state; the graphics item of a note is looked up in the scene whenever
 * its shown values are needed. Lyric, syllable and consonants are read from the head item, while
 * extent, selection and shadows involve the whole run. Consonant drawing goes from raw lengths
 * through a ratio shared with the neighbouring group to ticks and then to rectangles. Cuts and
 * removals write preview values on the items, and call beginPreview() on an item before its
 * setters.
 */
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/SingNoteGroupUI.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Core/Log/QOVLog.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/SingNote.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRPianoScaleYAxisCalculator.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/SingNoteGraphicsObject.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Scene/SingPatternEditGraphicsScene.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"

namespace {

using ItemList = QList<SingNoteGraphicsObject *>;

// Accepts a null state, so the callers need only test the scene they get back.
SingPatternEditGraphicsScene *sceneOf(const SingPatternEditState *state)
{
    return state ? state->scene() : nullptr;
}

std::shared_ptr<SingPattern> patternOf(const SingPatternEditState *state)
{
    return state ? state->currPattern() : nullptr;
}

// Without a scene there is no last sort to ask about, and Entity stands in for it.
SingPatternEditEnums::SingPatternEditSceneResortBase resortBaseOf(const SingPatternEditState *state)
{
    const SingPatternEditGraphicsScene *scene = sceneOf(state);
    return scene ? scene->lastResortBase() : SingPatternEditEnums::Entity;
}

// Groups follow the snapshot order only while the scene works in it (during a move).
SingPatternEditEnums::SingPatternEditSceneResortBase groupingOrder(
    const SingPatternEditGraphicsScene *scene)
{
    return scene->lastResortBase() == SingPatternEditEnums::Snapshot ? SingPatternEditEnums::Snapshot
                                                                   : SingPatternEditEnums::Entity;
}

// Each length times the ratio, truncated, at least 1 tick.
QList<int> scaledLengths(const QList<int> &lengths, double ratio)
{
    QList<int> result;
    result.reserve(lengths.size());
    for (const int length : lengths) {
        const double value = std::trunc(length * ratio);
        // Written as a negated comparison so that a NaN ratio also lands on 1. With lengths 10 and
        // 3 and a ratio of 0.25 the values are 2 and 0, and the result is 2 and 1; the sum can
        // therefore exceed the scaled total.
        if (!(value >= 1.0))
            result.append(1);
        else
            result.append(int(std::min(value, double(std::numeric_limits<int>::max()))));
    }
    return result;
}

// The item's position in a list sorted by the order: a binary search on the keys, then
// the equal keys; a list that fell out of order is searched linearly. size() when absent.
qsizetype findInSorted(const ItemList &items, const QList<int> &keys,
    const SingNoteGraphicsObject *item,
    SingPatternEditEnums::SingPatternEditSceneResortBase order)
{
    // The keys run parallel to the items, entry by entry. If the counts differ an index into one
    // says nothing about the other, so the binary search is skipped.
    if (keys.size() == items.size()) {
        const int key = SingPatternEditGraphicsScene::sortKey(item, order);
        auto it = std::lower_bound(keys.cbegin(), keys.cend(), key);
        // Several items can share a key, so the run of equal keys is scanned and the pointer
        // decides. The run ends at the first other key or at the end of the list.
        for (qsizetype i = it - keys.cbegin(); i < keys.size() && keys.at(i) == key; ++i) {
            if (items.at(i) == item)
                return i;
        }
    }
    QOV_LOG_CRITICAL << "_findNoteItInSortedListWorker failed!! Fallback to normal find";
    // The cast only matches the element type of the list; the item is compared by address and not
    // changed.
    const qsizetype index = items.indexOf(const_cast<SingNoteGraphicsObject *>(item));
    if (index >= 0)
        QOV_LOG_CRITICAL << "..but normal find succeed!";
    else
        QOV_LOG_CRITICAL << "..and even normal find failed!";
    // indexOf() reports a miss as -1. It is turned into size() so that callers have one test,
    // index >= size(), for an absent item.
    return index >= 0 ? index : items.size();
}

// A note's shown extent as its item keeps it: the start plus the shadow length.
int itemViewShadowEnd(const SingNoteGraphicsObject *item)
{
    return item->viewPos() + item->viewShadowDur();
}

// An item's x (in its own coordinates) for a note-local tick.
double itemPaintXForTick(const SingNoteGraphicsObject *item, double tick)
{
    const SingPatternEditGraphicsScene *scene = item->scene();
    if (!scene)
        return 0.0;
    const int pos = item->viewPos();
    // The difference of two scene positions, because the item's own x starts at its shown
    // position. For an item at 480 and tick 120.7 this is x(600) - x(480). The fraction is dropped
    // toward zero, so -0.5 gives 0.
    return scene->getPaintXForTick(pos + std::trunc(tick)) - scene->getPaintXForTick(pos);
}

// Keeps the order of the input. The test is passed as a member function pointer, which lets the
// four selection queries share this loop.
QList<SingNoteGroupUI> filtered(
    const QList<SingNoteGroupUI> &groups, bool (SingNoteGroupUI::*keep)() const)
{
    QList<SingNoteGroupUI> result;
    for (const SingNoteGroupUI &group : groups) {
        if ((group.*keep)())
            result.append(group);
    }
    return result;
}

} // namespace

// The scene's last sort order is read once, at construction. A later resort of the scene does not
// reach a group that already exists.
SingNoteGroupUI::SingNoteGroupUI(SingPatternEditState *state)
    : SingNoteGroup(patternOf(state))
    , m_state(state)
    , m_resortBase(resortBaseOf(state))
{ }

SingNoteGroupUI::SingNoteGroupUI(SingPatternEditState *state, const NoteList &notes)
    : SingNoteGroup(patternOf(state), notes)
    , m_state(state)
    , m_resortBase(resortBaseOf(state))
{ }

void SingNoteGroupUI::append(const std::shared_ptr<SingNote> &note)
{
    NoteList list = notes();
    list.append(note);
    // Assigns only the base part, rebuilt from the longer list. The edit state and the sort order
    // of this object stay as they were.
    static_cast<SingNoteGroup &>(*this) = SingNoteGroup(pattern(), list);
}

SingNoteGroupUI &SingNoteGroupUI::operator<<(const std::shared_ptr<SingNote> &note)
{
    append(note);
    return *this;
}

// ---- lookups ----------------------------------------------------------------------------

SingNoteGroupUI SingNoteGroupUI::getNoteGroupUIFor(
    SingPatternEditState *state, const SingNoteGraphicsObject *note, bool excludeAdd)
{
    // The result starts empty but already carries the state, so even an early return gives a group
    // that can reach the scene.
    SingNoteGroupUI result(state);
    if (!note) {
        A_ASSERT(note);
        return result;
    }
    if (note->isDragCopyPreviewItem())
        qov_assert_online("!note->isDragCopyPreviewItem()", __FILE__, __LINE__);
    // With excludeAdd, notes that exist only as an added preview belong to no other group. Such a
    // note stands alone, and returning here also means that the note searched for below is never
    // one of the skipped ones.
    if (excludeAdd && note->previewAdd()) {
        result.append(note->note());
        return result;
    }
    const SingPatternEditGraphicsScene *scene = sceneOf(state);
    if (!scene) {
        result.append(note->note());
        return result;
    }
    const ResortBase order = groupingOrder(scene);
    const ItemList noteItems = scene->noteItems(order);
    // Items and keys must come from the same order, and the search key is built for that order
    // too; mixing two orders would make the binary search miss.
    const qsizetype noteIt
        = findInSorted(noteItems, scene->noteItemSortKeys(order), note, order);
    if (noteIt >= noteItems.size()) {
        qov_assert_online("noteIt != noteItems.cend()", __FILE__, __LINE__);
        QOV_LOG_WARN << "called on note that can not be found in noteItems. Returning a single "
                        "note group since it's a release build.";
        result.append(note->note());
        return result;
    }
    const auto skipped = [&noteItems, excludeAdd](qsizetype i) {
        return excludeAdd && noteItems.at(i)->previewAdd();
    };

    // groupEnd is exclusive. It moves right over tenuto notes and skipped previews and stops at
    // the next head. For items A, B tenuto, C tenuto, D and a start at C, groupEnd becomes 3, the
    // index of D.
    qsizetype groupEnd = noteIt + 1;
    while (groupEnd < noteItems.size()
        && (skipped(groupEnd) || noteItems.at(groupEnd)->viewIsTenuto()))
        ++groupEnd;
    // Moves left until it stands on a note that is neither skipped nor tenuto, which is the head.
    // In the same example it goes from 2 over 1 to 0, giving the group A, B, C. Starting on a head
    // it does not move at all.
    qsizetype groupBegin = noteIt;
    while (groupBegin > 0 && (skipped(groupBegin) || noteItems.at(groupBegin)->viewIsTenuto()))
        --groupBegin;
    // The walk also stops at index 0, where the item may still be a tenuto with no head before it.
    // That is reported, and the group is then built without a head.
    if (noteItems.at(groupBegin)->viewIsTenuto())
        qov_assert_online("!(*groupBegin)->viewIsTenuto()", __FILE__, __LINE__);

    // Skipped previews were stepped over so that they do not break a run; here they are left out
    // of the group itself.
    for (qsizetype i = groupBegin; i < groupEnd; ++i) {
        if (!skipped(i))
            result.append(noteItems.at(i)->note());
    }
    // The starting note lies inside the range and is not skipped, so an empty result means a
    // broken rule. groupEnd is logged as its distance from the end of the list: 0 is the end, -2
    // is two items before it.
    if (result.isEmpty()) {
        QOV_LOG_CRITICAL << "result is empty!! note" << static_cast<const void *>(note)
                         << ", excludeAdd=" << (excludeAdd ? "true" : "false")
                         << ", resortBase=" << int(order) << ", noteIt=" << noteIt
                         << ", groupBegin=" << groupBegin
                         << ", groupEnd=" << (groupEnd - noteItems.size());
        qov_assert_online("!result.isEmpty()", __FILE__, __LINE__);
    }
    return result;
}

QList<SingNoteGroupUI> SingNoteGroupUI::getNoteGroupUIs(SingPatternEditState *state, bool excludeAdd)
{
    const std::shared_ptr<SingPattern> pattern = patternOf(state);
    if (!pattern)
        return {};
    // The range is in ticks from the pattern's start, hence 0 to its duration.
    return getNoteGroupUIsForRange(state, 0, pattern->dur(), excludeAdd);
}

QList<SingNoteGroupUI> SingNoteGroupUI::getNoteGroupUIsForRange(
    SingPatternEditState *state, int beginTick, int endTick, bool excludeAdd)
{
    // -1 is what the extent methods return when there is no extent, so it is refused here instead
    // of being searched as a tick.
    if (endTick == -1) {
        QOV_LOG_CRITICAL << "invalid endTick!";
        A_ASSERT(endTick != -1);
        return {};
    }
    const SingPatternEditGraphicsScene *scene = sceneOf(state);
    const std::shared_ptr<SingPattern> pattern = patternOf(state);
    if (!scene || !pattern || beginTick > endTick)
        return {};
    const ResortBase order = groupingOrder(scene);
    const ItemList noteItems = scene->noteItems(order);
    const bool snapshot = order == SingPatternEditEnums::Snapshot;
    const auto snapshotKey = [](const SingNoteGraphicsObject *item) {
        return SingPatternEditGraphicsScene::sortKey(item, SingPatternEditEnums::Snapshot);
    };

    // The first note that ends after beginTick, found by binary search; this relies on the list
    // being ordered by position. A note over 0..480 is left out for a beginTick of 480, because
    // its end only touches the range.
    auto rangeBegin = std::partition_point(noteItems.cbegin(), noteItems.cend(),
        [beginTick](const SingNoteGraphicsObject *item) {
            return item->note()->pos() + item->note()->dur() <= beginTick;
        });
    // In snapshot order an item also occupies the place it had in the snapshot, with the longer of
    // its shadow and its note length. The earlier of the two starts is taken, so that an item
    // counts if either place reaches the range.
    if (snapshot) {
        const auto shadowBegin = std::partition_point(noteItems.cbegin(), noteItems.cend(),
            [beginTick, &snapshotKey](const SingNoteGraphicsObject *item) {
                return snapshotKey(item) + std::max(item->shadowDur(), item->note()->dur())
                    <= beginTick;
            });
        rangeBegin = std::min(rangeBegin, shadowBegin);
    }
    // Exclusive end of the range. The comparison includes equality, so a note that starts exactly
    // at endTick is still in, unlike one that ends exactly at beginTick.
    auto rangeEnd = std::partition_point(noteItems.cbegin(), noteItems.cend(),
        [endTick](const SingNoteGraphicsObject *item) { return item->note()->pos() <= endTick; });
    if (snapshot) {
        const auto shadowEnd = std::partition_point(noteItems.cbegin(), noteItems.cend(),
            [endTick, &snapshotKey](const SingNoteGraphicsObject *item) {
                return snapshotKey(item) <= endTick;
            });
        // The later of the two ends, for the same reason as the earlier of the two starts: the
        // range may only widen.
        rangeEnd = std::max(rangeEnd, shadowEnd);
    }
    if (rangeBegin == noteItems.cend()) {
        QOV_LOG_WARN << "rangeBeginIt is end, returning empty.";
        return {};
    }

    ItemList contained;
    ItemList others;
    // Compares with less-than because the two ends come from searches on different values; should
    // they cross, the loop simply does not run.
    for (auto it = rangeBegin; it < rangeEnd; ++it) {
        // Notes the pattern holds give the main sequence of groups. The rest, which the scene
        // shows but the pattern does not contain, are merged in afterwards.
        if (pattern->contains((*it)->note()))
            contained.append(*it);
        else
            others.append(*it);
    }

    QList<SingNoteGroupUI> result;
    // Steps past the group's own contained items, so each group comes once even when it
    // also holds shadows or notes a commit would add.
    for (qsizetype i = 0; i < contained.size();) {
        // The range only selects starting notes. The group is always the full run, so it can reach
        // beyond beginTick or endTick.
        const SingNoteGroupUI group = getNoteGroupUIFor(state, contained.at(i), excludeAdd);
        result.append(group);
        const QSet<const SingNote *> members = [&group] {
            QSet<const SingNote *> set;
            for (const std::shared_ptr<SingNote> &note : group.notes())
                set.insert(note.get());
            return set;
        }();
        // Advances once without a test, so the loop makes progress even if the group does not list
        // the note it was asked for.
        ++i;
        while (i < contained.size() && members.contains(contained.at(i)->note().get()))
            ++i;
    }

    for (const SingNoteGraphicsObject *item : std::as_const(others)) {
        const SingNoteGroupUI group = getNoteGroupUIFor(state, item, excludeAdd);
        // An empty group has no first note, and the comparison below reads one.
        if (group.isEmpty()) {
            qov_assert_online("!group.isEmpty()", __FILE__, __LINE__);
            continue;
        }
        const int pos = group.viewPos();
        // Binary search for the insertion place by shown position, which keeps the result ordered
        // as long as the groups already in it are.
        const auto at = std::partition_point(result.cbegin(), result.cend(),
            [pos](const SingNoteGroupUI &other) { return other.viewPos() < pos; });
        bool present = false;
        // Different groups can start at the same tick, so all groups at this position are checked.
        // Two are the same group when their first notes are the same object; this drops repeats
        // from several notes of one group.
        for (auto it = at; it != result.cend() && it->viewPos() == pos && !present; ++it)
            present = it->notes().first() == group.notes().first();
        if (!present)
            result.insert(at - result.cbegin(), group);
    }
    return result;
}

QList<SingNoteGroupUI> SingNoteGroupUI::getAllSelectedNoteGroupUIs(
    SingPatternEditState *state, bool excludeAdd)
{
    // allSelected() is true for a group with no notes, so the filter relies on the range search
    // for groups that have some.
    return filtered(getNoteGroupUIs(state, excludeAdd), &SingNoteGroupUI::allSelected);
}

QList<SingNoteGroupUI> SingNoteGroupUI::getContainsSelectedNoteGroupUIs(
    SingPatternEditState *state, bool excludeAdd)
{
    return filtered(getNoteGroupUIs(state, excludeAdd), &SingNoteGroupUI::containsSelected);
}

QList<SingNoteGroupUI> SingNoteGroupUI::getAllSelectedNoteGroupUIsForRange(
    SingPatternEditState *state, int beginTick, int endTick, bool excludeAdd)
{
    return filtered(getNoteGroupUIsForRange(state, beginTick, endTick, excludeAdd),
        &SingNoteGroupUI::allSelected);
}

QList<SingNoteGroupUI> SingNoteGroupUI::getContainsSelectedNoteGroupUIsForRange(
    SingPatternEditState *state, int beginTick, int endTick, bool excludeAdd)
{
    return filtered(getNoteGroupUIsForRange(state, beginTick, endTick, excludeAdd),
        &SingNoteGroupUI::containsSelected);
}

namespace {

// The neighbour in View order of the group's first (previous) or last (next) note,
// passing over wholly deleted groups. A group met twice ends the walk with none, so a
// View order that disagrees with the grouping order cannot loop.
SingNoteGroupUI neighbourGroup(const SingNoteGroupUI &group, bool excludeAdd, bool forward)
{
    SingPatternEditState *state = group.state();
    SingNoteGroupUI empty(state);
    if (group.isEmpty()) {
        A_ASSERT(!group.isEmpty());
        return empty;
    }
    const SingPatternEditGraphicsScene *scene = sceneOf(state);
    if (!scene)
        return empty;
    // The list and its keys are fetched once and used for the whole walk, which changes nothing in
    // the scene.
    const ItemList items = scene->noteItems(SingPatternEditEnums::View);
    const QList<int> keys = scene->noteItemSortKeys(SingPatternEditEnums::View);
    QSet<const SingNote *> seen;
    SingNoteGroupUI current = group;
    for (;;) {
        seen.insert(current.notes().first().get());
        // Forward steps leave from the last note and backward steps from the first, so the
        // adjacent item already belongs to another run. With groups A, B, C and B wholly deleted,
        // a forward walk from A steps onto B, continues from B's last note and returns C.
        const SingNoteGraphicsObject *end = current.getNoteItemFor(
            forward ? current.notes().last() : current.notes().first());
        if (!end)
            return empty;
        const qsizetype index = findInSorted(items, keys, end, SingPatternEditEnums::View);
        // Covers an item not in the list as well as the two ends, where there is no neighbour in
        // that direction.
        if (index >= items.size() || (forward ? index + 1 >= items.size() : index == 0))
            return empty;
        SingNoteGroupUI neighbour = SingNoteGroupUI::getNoteGroupUIFor(
            state, items.at(forward ? index + 1 : index - 1), excludeAdd);
        // The test for empty must come first: previewDeleted() is true for an empty group, and the
        // code after it reads the first note.
        if (neighbour.isEmpty() || !neighbour.previewDeleted())
            return neighbour;
        if (seen.contains(neighbour.notes().first().get()))
            return empty;
        current = neighbour;
    }
}

} // namespace

SingNoteGroupUI SingNoteGroupUI::getPrevNoteGroupUI(const SingNoteGroupUI &group, bool excludeAdd)
{
    return neighbourGroup(group, excludeAdd, false);
}

SingNoteGroupUI SingNoteGroupUI::getPrevNoteGroupUI(
    SingPatternEditState *state, const SingNoteGraphicsObject *item, bool excludeAdd)
{
    return getPrevNoteGroupUI(getNoteGroupUIFor(state, item, excludeAdd), excludeAdd);
}

SingNoteGroupUI SingNoteGroupUI::getNextNoteGroupUI(const SingNoteGroupUI &group, bool excludeAdd)
{
    return neighbourGroup(group, excludeAdd, true);
}

SingNoteGroupUI SingNoteGroupUI::getNextNoteGroupUI(
    SingPatternEditState *state, const SingNoteGraphicsObject *item, bool excludeAdd)
{
    return getNextNoteGroupUI(getNoteGroupUIFor(state, item, excludeAdd), excludeAdd);
}

SingNoteGraphicsObject *SingNoteGroupUI::getNoteItemFor(const std::shared_ptr<SingNote> &note) const
{
    const SingPatternEditGraphicsScene *scene = sceneOf(m_state);
    // Gives null for a null note, a null state or a state without a scene, so the callers check
    // the item alone.
    return scene && note ? scene->getNoteItemFor(note) : nullptr;
}

QList<SingNoteGraphicsObject *> SingNoteGroupUI::noteItems() const
{
    QList<SingNoteGraphicsObject *> items;
    // Notes without an item are left out. The result can be shorter than notes(), and its indexes
    // need not match those of the notes.
    for (const std::shared_ptr<SingNote> &note : notes()) {
        if (SingNoteGraphicsObject *item = getNoteItemFor(note))
            items.append(item);
    }
    return items;
}

SingNoteGraphicsObject *SingNoteGroupUI::headItem() const
{
    return isEmpty() ? nullptr : getNoteItemFor(notes().first());
}

// ---- selection and deletion -------------------------------------------------------------

bool SingNoteGroupUI::previewDeleted() const
{
    // One note without an item, or one that is not marked, makes the answer false. A group with no
    // notes passes the loop and gives true, so callers that care test isEmpty() first.
    for (const std::shared_ptr<SingNote> &note : notes()) {
        const SingNoteGraphicsObject *item = getNoteItemFor(note);
        if (!item || !item->isPreviewDelete())
            return false;
    }
    return true;
}

bool SingNoteGroupUI::viewValid() const
{
    // Valid means a head that is not tenuto, followed only by tenuto notes, each starting on the
    // tick where the one before ends. Notes at 0..480 and 480..720 pass; a second note at 490
    // fails, as does any note without an item.
    if (isEmpty())
        return false;
    const NoteList &list = notes();
    const SingNoteGraphicsObject *head = getNoteItemFor(list.first());
    if (!head || head->viewIsTenuto())
        return false;
    const SingNoteGraphicsObject *previous = head;
    for (qsizetype i = 1; i < list.size(); ++i) {
        const SingNoteGraphicsObject *item = getNoteItemFor(list.at(i));
        if (!item || !item->viewIsTenuto() || previous->viewEnd() != item->viewPos())
            return false;
        previous = item;
    }
    return true;
}

bool SingNoteGroupUI::containsSelected() const
{
    for (const std::shared_ptr<SingNote> &note : notes()) {
        const SingNoteGraphicsObject *item = getNoteItemFor(note);
        if (item && item->isSelected())
            return true;
    }
    return false;
}

bool SingNoteGroupUI::allSelected() const
{
    // A note without an item counts as not selected here, whereas containsSelected() just passes
    // over it.
    for (const std::shared_ptr<SingNote> &note : notes()) {
        const SingNoteGraphicsObject *item = getNoteItemFor(note);
        if (!item || !item->isSelected())
            return false;
    }
    return true;
}

void SingNoteGroupUI::selectAll() const
{
    for (SingNoteGraphicsObject *item : noteItems())
        item->setSelected(true);
}

void SingNoteGroupUI::deselect() const
{
    for (SingNoteGraphicsObject *item : noteItems())
        item->setSelected(false);
}

// ---- extent -----------------------------------------------------------------------------

int SingNoteGroupUI::viewPos() const
{
    // -1 marks a group without a position. When the head has no item, the position stored in the
    // note is used instead.
    if (isEmpty())
        return -1;
    const std::shared_ptr<SingNote> &first = notes().first();
    if (!first) {
        qov_assert_online("first()", __FILE__, __LINE__);
        return -1;
    }
    const SingNoteGraphicsObject *head = getNoteItemFor(first);
    if (!head) {
        qov_assert_online("getNoteItemFor(first())", __FILE__, __LINE__);
        return first->pos();
    }
    return head->viewPos();
}

int SingNoteGroupUI::viewEnd() const
{
    if (isEmpty())
        return -1;
    const NoteList &list = notes();
    // Searches from the back for the last note that is still shown. After changeEnd() has
    // shadow-deleted the later notes, this finds the end of the one that was cut. With every note
    // shadow-deleted the result is -1.
    for (qsizetype i = list.size() - 1; i >= 0; --i) {
        const SingNoteGraphicsObject *item = getNoteItemFor(list.at(i));
        if (!item)
            continue;
        if (!item->viewShadowDelete())
            return item->viewEnd();
        if (i == 0)
            return -1;
    }
    qov_assert_online("it >= cbegin()", __FILE__, __LINE__);
    return -1;
}

int SingNoteGroupUI::viewDur() const
{
    return isEmpty() ? -1 : viewEnd() - viewPos();
}

int SingNoteGroupUI::viewShadowEnd() const
{
    if (isEmpty())
        return -1;
    // Looks at the last note alone and does not ask whether it is shadow-deleted, so after a cut
    // this can still report the extent from before it.
    const SingNoteGraphicsObject *last = getNoteItemFor(notes().last());
    return last ? itemViewShadowEnd(last) : -1;
}

int SingNoteGroupUI::viewShadowDur() const
{
    return isEmpty() ? -1 : viewShadowEnd() - viewPos();
}

int SingNoteGroupUI::realShadowEnd() const
{
    if (isEmpty())
        return -1;
    const std::shared_ptr<SingNote> &last = notes().last();
    const SingNoteGraphicsObject *item = getNoteItemFor(last);
    // Starts from the position stored in the note and not from the shown one, so a previewed move
    // of the note does not shift it.
    return item ? last->pos() + item->shadowDur() : -1;
}

bool SingNoteGroupUI::viewShadowDeleted() const
{
    // True for a group with no notes, like previewDeleted(); a walk over groups has to test for
    // empty before it trusts this.
    for (const std::shared_ptr<SingNote> &note : notes()) {
        const SingNoteGraphicsObject *item = getNoteItemFor(note);
        if (!item || !item->viewShadowDelete())
            return false;
    }
    return true;
}

// ---- lyric and syllable -----------------------------------------------------------------

QString SingNoteGroupUI::viewLyric() const
{
    // The tenuto notes are not consulted: the head's lyric stands for the whole group. Without a
    // head item the string is null.
    const SingNoteGraphicsObject *head = headItem();
    return head ? head->viewLyric() : QString();
}

QString SingNoteGroupUI::viewSyllableStr() const
{
    const SingNoteGraphicsObject *head = headItem();
    return head ? head->viewSyllableStr() : QString();
}

Syllable SingNoteGroupUI::viewSyllable() const
{
    const SingNoteGraphicsObject *head = headItem();
    return head ? head->viewSyllable() : Syllable();
}

void SingNoteGroupUI::setPreviewLyric(const QString &lyric) const
{
    // The method is const because the value goes to the head item, not to the group.
    // beginPreview() comes before the setter, as in the other preview setters, and without a head
    // item nothing happens.
    if (SingNoteGraphicsObject *head = headItem()) {
        head->beginPreview();
        head->setPreviewLyric(lyric);
    }
}

void SingNoteGroupUI::setPreviewSyllableStr(const QString &syllableStr) const
{
    if (SingNoteGraphicsObject *head = headItem()) {
        head->beginPreview();
        head->setPreviewSyllableStr(syllableStr);
    }
}

void SingNoteGroupUI::setPreviewSyllable(const Syllable &syllable) const
{
    if (SingNoteGraphicsObject *head = headItem()) {
        head->beginPreview();
        head->setPreviewSyllable(syllable);
    }
}

LanguageNS::Language SingNoteGroupUI::language() const
{
    // CHN is the fallback when there is no first note to ask.
    if (isEmpty() || !notes().first())
        return LanguageNS::Language::CHN;
    return notes().first()->language();
}

// ---- consonants -------------------------------------------------------------------------

QList<int> SingNoteGroupUI::viewHeadConsonants() const
{
    const SingNoteGraphicsObject *head = headItem();
    return head ? head->viewHeadConsonants() : QList<int>();
}

QList<int> SingNoteGroupUI::viewTailConsonants() const
{
    const SingNoteGraphicsObject *head = headItem();
    return head ? head->viewTailConsonants() : QList<int>();
}

void SingNoteGroupUI::setPreviewHeadConsonants(const QList<int> &lengths) const
{
    if (SingNoteGraphicsObject *head = headItem()) {
        head->beginPreview();
        head->setPreviewHeadConsonants(lengths);
    }
}

void SingNoteGroupUI::setPreviewTailConsonants(const QList<int> &lengths) const
{
    if (SingNoteGraphicsObject *head = headItem()) {
        head->beginPreview();
        head->setPreviewTailConsonants(lengths);
    }
}

void SingNoteGroupUI::clearPreviewConsonants() const
{
    if (SingNoteGraphicsObject *head = headItem()) {
        head->beginPreview();
        head->clearPreviewConsonants();
    }
}

int SingNoteGroupUI::viewHeadConsonantBegin() const
{
    // Head consonants are sung before the note, so they reach back from its start: lengths 20 and
    // 30 at position 480 begin at 430. Near the start of the pattern the result can be negative.
    return viewPos() - SingNoteGroup::lengthSum(viewHeadConsonants());
}

QList<int> SingNoteGroupUI::viewHeadConsonantsPos() const
{
    // The head consonants end where the group starts, so that tick is the anchor for the
    // positions.
    return calculateCPos(viewHeadConsonants(), viewPos());
}

int SingNoteGroupUI::viewTailConsonantEnd() const
{
    if (isEmpty())
        return -1;
    const int end = viewEnd();
    const SingNoteGroupUI next = getNextNoteGroupUI(*this, false);
    // The tail stops at the group's end or where the next group's head consonants begin, whichever
    // is first. With an end of 960 and a next group at 960 whose head takes 40 ticks it is 920;
    // with the next group at 1200 it stays 960.
    return next.isEmpty() ? end : std::min(end, next.viewHeadConsonantBegin());
}

int SingNoteGroupUI::viewTailConsonantBegin() const
{
    return viewTailConsonantEnd() - SingNoteGroup::lengthSum(viewTailConsonants());
}

QList<int> SingNoteGroupUI::viewTailConsonantsPos() const
{
    return calculateCPos(viewTailConsonants(), viewTailConsonantEnd());
}

// Walks back over groups that are wholly shadow-deleted. Their viewEnd() is -1, which would give a
// negative duration in the ratio computed by the caller.
SingNoteGroupUI SingNoteGroupUI::prevGroupNotShadowDeleted() const
{
    QSet<const SingNote *> seen;
    SingNoteGroupUI prev = getPrevNoteGroupUI(*this, false);
    while (!prev.isEmpty() && prev.viewShadowDeleted()) {
        // A group met twice means the orders disagree; stop rather than loop.
        if (seen.contains(prev.notes().first().get()))
            return SingNoteGroupUI(m_state);
        seen.insert(prev.notes().first().get());
        prev = getPrevNoteGroupUI(prev, false);
    }
    return prev;
}

QList<int> SingNoteGroupUI::effectiveViewHeadConsonants() const
{
    const QList<int> lengths = viewHeadConsonants();
    if (lengths.isEmpty())
        return lengths;
    const SingNoteGroupUI prev = prevGroupNotShadowDeleted();
    // The previous group goes in first, then this one. Its raw tail lengths are used, not the
    // effective ones: the effective tail depends on the following head, so asking for it here
    // would recurse without end. Without a previous group nothing presses on the head, and the
    // ratio is 1.
    const double ratio = prev.isEmpty()
        ? 1.0
        : calculateConsonantCompressRatio(prev.viewPos(), prev.viewDur(),
            prev.viewTailConsonants(), viewPos(), viewDur(), lengths);
    return scaledLengths(lengths, ratio);
}

QList<int> SingNoteGroupUI::effectiveViewTailConsonants() const
{
    const QList<int> lengths = viewTailConsonants();
    if (lengths.isEmpty())
        return lengths;
    const SingNoteGroupUI next = getNextNoteGroupUI(*this, false);
    const bool none = next.isEmpty();
    // Same argument order as on the head side, left group first, so two groups that see each other
    // as neighbours ask with the same values. Without a next group the ratio is still computed,
    // with -1 for its position and duration and no head lengths.
    const double ratio = calculateConsonantCompressRatio(viewPos(), viewDur(), lengths,
        none ? -1 : next.viewPos(), none ? -1 : next.viewDur(),
        none ? QList<int>() : next.viewHeadConsonants());
    return scaledLengths(lengths, ratio);
}

int SingNoteGroupUI::effectiveViewHeadConsonantBegin() const
{
    if (isEmpty())
        return 0;
    return viewPos() - SingNoteGroup::lengthSum(effectiveViewHeadConsonants());
}

QList<int> SingNoteGroupUI::effectiveViewHeadConsonantsPos() const
{
    return calculateCPos(effectiveViewHeadConsonants(), viewPos());
}

int SingNoteGroupUI::effectiveViewTailConsonantEnd() const
{
    if (isEmpty())
        return -1;
    const int end = viewEnd();
    const SingNoteGroupUI next = getNextNoteGroupUI(*this, false);
    // As for the raw tail end, but limited by the next group's compressed head, which begins no
    // earlier than that head's scaled lengths require.
    return next.isEmpty() ? end : std::min(end, next.effectiveViewHeadConsonantBegin());
}

int SingNoteGroupUI::effectiveViewTailConsonantBegin() const
{
    return effectiveViewTailConsonantEnd() - SingNoteGroup::lengthSum(effectiveViewTailConsonants());
}

QList<int> SingNoteGroupUI::effectiveViewTailConsonantsPos() const
{
    return calculateCPos(effectiveViewTailConsonants(), effectiveViewTailConsonantEnd());
}

// ---- consonant rectangles ---------------------------------------------------------------

RIRPianoScaleYAxisCalculator *SingNoteGroupUI::scaleCalcY() const
{
    return m_state ? m_state->scaleCalcY() : nullptr;
}

double SingNoteGroupUI::getPaintXForTick(double tick) const
{
    const SingNoteGraphicsObject *head = headItem();
    // The x is relative to the head item, so tick 0 is its left edge and head consonants get
    // negative values.
    return head ? itemPaintXForTick(head, tick) : 0.0;
}

QList<QRectF> SingNoteGroupUI::headConsonantRects() const
{
    QList<QRectF> rects;
    const SingNoteGraphicsObject *head = headItem();
    const RIRPianoScaleYAxisCalculator *calcY = scaleCalcY();
    if (!head || !calcY)
        return rects;
    const double height = calcY->semitoneHeight();
    const QList<int> lengths = effectiveViewHeadConsonants();
    // Counts back from the head's left edge, starting with the consonant nearest the note. Lengths
    // 20 and 30 give a rectangle over -30..0 and then one over -50..-30, so the result is in
    // reverse singing order.
    int tick = 0;
    for (auto it = lengths.crbegin(); it != lengths.crend(); ++it) {
        const int start = tick - *it;
        const double left = getPaintXForTick(start);
        // Mapping from the head item puts the rectangle on the head's row in scene coordinates.
        rects.append(head->mapRectToScene(
            QRectF(left, 0.0, getPaintXForTick(tick) - left, height)));
        tick = start;
    }
    return rects;
}

QList<QRectF> SingNoteGroupUI::constructTailConsonantRects(const ItemFilter &filter) const
{
    QList<QRectF> rects;
    const RIRPianoScaleYAxisCalculator *calcY = scaleCalcY();
    if (isEmpty() || !calcY)
        return rects;
    const double height = calcY->semitoneHeight();
    const QList<int> starts = effectiveViewTailConsonantsPos();
    if (starts.isEmpty())
        return rects;
    const int groupEnd = viewEnd();
    // Unlike noteItems(), this keeps a null for each note without an item, so that the gap is
    // noticed. The searches below read every item they meet, and a single null means no rectangles
    // at all.
    const ItemList items = [this] {
        ItemList list;
        for (const std::shared_ptr<SingNote> &note : notes())
            list.append(getNoteItemFor(note));
        return list;
    }();
    if (items.contains(nullptr))
        return rects;
    for (qsizetype k = 0; k < starts.size(); ++k) {
        const int start = starts.at(k);
        // Each consonant lasts until the next one starts, and the last one until the shown end of
        // the group.
        const int end = k + 1 < starts.size() ? starts.at(k + 1) : groupEnd;
        // Finds the notes the consonant lies on; the members must be in time order for both
        // searches. The second one also lets in a note that starts exactly at the consonant's end,
        // which the clipping below then drops.
        const auto first = std::partition_point(items.cbegin(), items.cend(),
            [start](const SingNoteGraphicsObject *item) { return item->viewEnd() <= start; });
        const auto last = std::partition_point(first, items.cend(),
            [end](const SingNoteGraphicsObject *item) { return item->viewPos() <= end; });
        for (auto it = first; it != last; ++it) {
            const SingNoteGraphicsObject *item = *it;
            // An empty filter accepts every note.
            if (filter && !filter(item))
                continue;
            // Clips the consonant to this note. With notes over 0..480 and 480..500, a consonant
            // over 470..500 gives the pieces 470..480 and 480..500, each drawn on the row of its
            // own note.
            const int a = std::max(item->viewPos(), start);
            const int b = std::min(item->viewEnd(), end);
            // A note that only touches the consonant holds no piece of it.
            if (b <= a)
                continue;
            const double xa = itemPaintXForTick(item, a - item->viewPos());
            const double xb = itemPaintXForTick(item, b - item->viewPos());
            rects.append(item->mapRectToScene(QRectF(xa, 0.0, xb - xa, height)));
        }
    }
    return rects;
}

QList<QRectF> SingNoteGroupUI::tailConsonantRects() const
{
    return constructTailConsonantRects([](const SingNoteGraphicsObject *) { return true; });
}

QList<QRectF> SingNoteGroupUI::normalTailConsonantRects() const
{
    // The filter looks at the note under each piece, so one consonant that spans a selected and an
    // unselected note is split between this list and the selected one.
    return constructTailConsonantRects(
        [](const SingNoteGraphicsObject *item) { return !item->isSelected(); });
}

QList<QRectF> SingNoteGroupUI::selectedTailConsonantRects() const
{
    return constructTailConsonantRects(
        [](const SingNoteGraphicsObject *item) { return item->isSelected(); });
}

QRectF SingNoteGroupUI::headConsonantRectSum() const
{
    const int total = SingNoteGroup::lengthSum(effectiveViewHeadConsonants());
    if (total == 0)
        return QRectF(0.0, 0.0, 0.0, 0.0);
    const RIRPianoScaleYAxisCalculator *calcY = scaleCalcY();
    const double x = getPaintXForTick(-total);
    // One rectangle over all head consonants, in the head item's own coordinates; unlike
    // headConsonantRects() it is not mapped to the scene. x is negative, since the run lies left
    // of the head, and its absolute value is the width.
    return QRectF(x, 0.0, std::abs(x), calcY ? calcY->semitoneHeight() : 0.0);
}

// ---- edits ------------------------------------------------------------------------------

void SingNoteGroupUI::changeEnd(int newEnd) const
{
    if (isEmpty())
        return;
    // The end can move right only as far as the shown end or the shadow reaches, so a cut can be
    // taken back but the group cannot grow past its former extent.
    A_ASSERT(newEnd <= std::max(viewEnd(), viewShadowEnd()));
    A_ASSERT(newEnd >= viewPos());
    A_ASSERT(std::is_sorted(cbegin(), cend(), [](auto lNote, auto rNote) {
        return lNote->pos() < rNote->pos();
    }));

    const NoteList &list = notes();
    // The target is the note whose shown or shadow extent holds newEnd, with the start excluded
    // and the end included. For notes at 0..480 and 480..960 a newEnd of 480 picks the first, and
    // 481 the second.
    const auto targetIt = std::find_if(
        list.cbegin(), list.cend(), [this, newEnd](const std::shared_ptr<SingNote> &note) {
            const SingNoteGraphicsObject *item = getNoteItemFor(note);
            return item && item->viewPos() < newEnd
                && std::max(itemViewShadowEnd(item), item->viewEnd()) >= newEnd;
        });
    if (targetIt == list.cend()) {
        QString text;
        for (const std::shared_ptr<SingNote> &note : list) {
            const SingNoteGraphicsObject *item = getNoteItemFor(note);
            if (!item)
                continue;
            text += QStringLiteral("[pos=%1, lyric=%2, end=%3, previewAdd%4, previewDelete%5, ]\n")
                        .arg(item->viewPos())
                        .arg(item->viewLyric())
                        .arg(item->viewEnd())
                        .arg(item->previewAdd() ? 1 : 0)
                        .arg(item->isPreviewDelete() ? 1 : 0);
        }
        const std::shared_ptr<SingPattern> p = pattern();
        QOV_LOG_CRITICAL << "changeEnd failed to find a valid note to change. \n"
                         << "newEnd=" << newEnd << ", " << "group lyric=" << viewLyric() << ", "
                         << "group pos=" << viewPos() << ", " << "group end=" << viewEnd()
                         << "notes=" << text
                         << "pattern end=" << (p ? p->pos() + p->dur() : -1);
        qov_assert_online("targetIt < cend() && targetIt >= cbegin()", __FILE__, __LINE__);
        return;
    }

    // Not null here: the search accepted only notes that have an item.
    SingNoteGraphicsObject *target = getNoteItemFor(*targetIt);
    target->beginPreview();
    // Its extent before the cut stays as its shadow; set after the cut so that a shadow
    // that follows the block cannot follow it in.
    const int extent = std::max(target->viewShadowDur(), target->viewDur());
    target->setPreviewEnd(newEnd);
    target->setPreviewShadowDur(extent);
    // Read after the cut. If fewer than 15 ticks are left, the target is shadow-deleted along with
    // the notes after it. For a note at 480, a newEnd of 490 leaves 10 ticks and deletes it, while
    // 500 leaves 20 and keeps it. Notes before the target are not touched.
    const auto covered = target->viewDur() < 15 ? targetIt : targetIt + 1;
    for (auto it = covered; it != list.cend(); ++it) {
        if (SingNoteGraphicsObject *item = getNoteItemFor(*it)) {
            item->beginPreview();
            item->setPreviewShadowDelete(true);
        }
    }
}

void SingNoteGroupUI::changeDur(int dur) const
{
    // The length counts from the shown start, and the limits of changeEnd() apply.
    changeEnd(viewPos() + dur);
}

void SingNoteGroupUI::shadowDelete() const
{
    for (SingNoteGraphicsObject *item : noteItems()) {
        item->beginPreview();
        item->setPreviewShadowDelete(true);
    }
}

void SingNoteGroupUI::removeNote(SingNoteGraphicsObject *item) const
{
    if (!item) {
        A_ASSERT(item);
        return;
    }
    const NoteList &list = notes();
    const qsizetype currIt = list.indexOf(item->note());
    if (currIt < 0) {
        qov_assert_online("currIt != cend()", __FILE__, __LINE__);
        return;
    }
    // Marked before the search for survivors, which leaves out every note marked as deleted.
    item->beginPreview();
    item->setPreviewDelete(true);
    // A sole note has nobody to take over its lyric or its time.
    if (list.size() == 1)
        return;

    // Gives the item of a member that will remain, or null. Members deleted by earlier calls are
    // passed over, so several notes of a group can be removed one after another.
    const auto survivor = [this](const std::shared_ptr<SingNote> &note) {
        SingNoteGraphicsObject *member = getNoteItemFor(note);
        return member && !member->isPreviewDelete() ? member : nullptr;
    };
    // The head carries the lyric for the group, so when it goes the first surviving note after it
    // inherits the lyric, the syllable and the consonants. The heir keeps its own position and
    // length.
    if (currIt == 0) {
        for (qsizetype i = 1; i < list.size(); ++i) {
            SingNoteGraphicsObject *heir = survivor(list.at(i));
            if (!heir)
                continue;
            // The lists go along with the lyric: the syllable is still sung as it was.
            heir->beginPreview();
            heir->setPreviewLyric(item->viewLyric());
            heir->setPreviewSyllableStr(item->viewSyllableStr());
            heir->setPreviewHeadConsonants(item->viewHeadConsonants());
            heir->setPreviewTailConsonants(item->viewTailConsonants());
            return;
        }
        return;
    }
    bool laterSurvives = false;
    for (qsizetype i = currIt + 1; i < list.size() && !laterSurvives; ++i)
        laterSurvives = survivor(list.at(i)) != nullptr;
    // Removing the last surviving note just makes the group end earlier; there is no gap to close.
    if (!laterSurvives)
        return;
    for (qsizetype prevIt = currIt - 1; prevIt >= 0; --prevIt) {
        if (SingNoteGraphicsObject *previous = survivor(list.at(prevIt))) {
            previous->beginPreview();
            // The note before takes over the removed time, since the members have to touch for
            // viewValid() to hold. Removing the middle of 0..480, 480..720, 720..960 stretches the
            // first to 0..720.
            previous->setPreviewEnd(item->viewEnd());
            return;
        }
    }
    qov_assert_online("prevIt < cend() && prevIt >= cbegin()", __FILE__, __LINE__);
}

bool SingNoteGroupUI::showShadow() const
{
    const ItemList items = noteItems();
    return std::any_of(items.cbegin(), items.cend(),
        [](const SingNoteGraphicsObject *item) { return item->showShadow(); });
}

void SingNoteGroupUI::hideShadow(QUndoCommand *commandParent) const
{
    // Without a parent command no item is asked to hide its shadow, so the shadows stay.
    if (!commandParent) {
        qov_assert_online("commandParent", __FILE__, __LINE__);
        return;
    }
    const ItemList items = noteItems();
    for (auto it = items.crbegin(); it != items.crend(); ++it)
        (*it)->hideShadow(commandParent);
}

void SingNoteGroupUI::refresh() const
{
    for (SingNoteGraphicsObject *item : noteItems())
        item->refresh(QRectF(), false);
}

// ---- coordinates ------------------------------------------------------------------------

double SingNoteGroupUI::getTickForPaintX(double x) const
{
    const SingNoteGraphicsObject *head = headItem();
    const SingPatternEditGraphicsScene *scene = sceneOf(m_state);
    if (!head || !scene)
        return 0.0;
    const int pos = head->viewPos();
    // x counts from the head's left edge. The pattern tick is cut to a whole number before the
    // head's position is taken off: at position 480, tick 600.7 gives 120 and tick 479.6 gives -1,
    // where cutting the difference would give 0.
    return std::trunc(scene->getTickForPaintX(scene->getPaintXForTick(pos) + x)) - pos;
}

double SingNoteGroupUI::getPaintXForTime(double seconds) const
{
    const SingNoteGraphicsObject *head = headItem();
    const SingPatternEditGraphicsScene *scene = sceneOf(m_state);
    if (!head || !scene)
        return 0.0;
    const double begin = scene->tickToTimeLocal(head->viewPos());
    // Both ends are converted from pattern time and then subtracted, so the width is measured at
    // the place where the group stands.
    return scene->getPaintXForTime(begin + seconds) - scene->getPaintXForTime(begin);
}

double SingNoteGroupUI::getTimeForPaintX(double x) const
{
    const SingNoteGraphicsObject *head = headItem();
    const SingPatternEditGraphicsScene *scene = sceneOf(m_state);
    if (!head || !scene)
        return 0.0;
    const double begin = scene->tickToTimeLocal(head->viewPos());
    return scene->getTimeForPaintX(scene->getPaintXForTime(begin) + x) - begin;
}

int SingNoteGroupUI::getCelledTickForTick(int tick, CellMode mode) const
{
    const SingNoteGraphicsObject *head = headItem();
    // Without a head item the tick comes back unchanged. The variants that take an x have no tick
    // to hand back and return 0.
    return head ? head->getCelledTickForTick(tick, mode) : tick;
}

int SingNoteGroupUI::getCellConsideredTickForTick(int tick, CellMode mode) const
{
    const SingNoteGraphicsObject *head = headItem();
    return head ? head->getCellConsideredTickForTick(tick, mode) : tick;
}

int SingNoteGroupUI::getCelledTickForPaintX(double x, CellMode mode) const
{
    const SingNoteGraphicsObject *head = headItem();
    return head ? head->getCelledTickForPaintX(x, mode) : 0;
}

int SingNoteGroupUI::getCellConsideredTickForPaintX(double x, CellMode mode) const
{
    const SingNoteGraphicsObject *head = headItem();
    return head ? head->getCellConsideredTickForPaintX(x, mode) : 0;
}

double SingNoteGroupUI::patternTickToGroup(double tick) const
{
    // Drops the fraction before the shift, so for a group at 480, tick 600.9 becomes 120.
    // groupTickToPattern() truncates too, and a fraction does not survive the round trip.
    return double(int(std::trunc(tick)) - viewPos());
}

double SingNoteGroupUI::groupTickToPattern(double tick) const
{
    return double(int(std::trunc(tick)) + viewPos());
}

double SingNoteGroupUI::noteTickToGroup(const SingNoteGraphicsObject *item, double tick) const
{
    // Adds the note's distance from the group's start and keeps the fraction. For a note at 720 in
    // a group at 480, tick 10.5 becomes 250.5; groupTickToNote() subtracts the same distance.
    return item ? tick + (item->viewPos() - viewPos()) : tick;
}

double SingNoteGroupUI::groupTickToNote(const SingNoteGraphicsObject *item, double tick) const
{
    return item ? tick - (item->viewPos() - viewPos()) : tick;
}

double SingNoteGroupUI::patternTimeToGroup(double seconds) const
{
    const SingNoteGraphicsObject *head = headItem();
    return head ? head->patternTimeToNote(seconds) : seconds;
}

double SingNoteGroupUI::groupTimeToPattern(double seconds) const
{
    const SingNoteGraphicsObject *head = headItem();
    return head ? head->noteTimeToPattern(seconds) : seconds;
}

double SingNoteGroupUI::globalTimeToGroup(double seconds) const
{
    const SingNoteGraphicsObject *head = headItem();
    const SingPatternEditGraphicsScene *scene = sceneOf(m_state);
    if (!head || !scene)
        return seconds;
    // Goes through scene time: the global time is brought into the scene, then the time of the
    // head's start is taken off. groupTimeToGlobal() takes the same two steps in reverse.
    return scene->globalTimeToScene(seconds) - scene->tickToTimeLocal(head->viewPos());
}

double SingNoteGroupUI::groupTimeToGlobal(double seconds) const
{
    const SingNoteGraphicsObject *head = headItem();
    const SingPatternEditGraphicsScene *scene = sceneOf(m_state);
    if (!head || !scene)
        return seconds;
    return scene->sceneTimeToGlobal(scene->tickToTimeLocal(head->viewPos()) + seconds);
}

double SingNoteGroupUI::noteTimeToGroup(const SingNoteGraphicsObject *item, double seconds) const
{
    const SingNoteGraphicsObject *head = headItem();
    if (!head || !item)
        return seconds;
    // Pattern time is the common ground between the two items: from the note to the pattern, then
    // from the pattern to the head, whose start is the group's zero. groupTimeToNote() goes the
    // other way.
    return head->patternTimeToNote(item->noteTimeToPattern(seconds));
}

double SingNoteGroupUI::groupTimeToNote(const SingNoteGraphicsObject *item, double seconds) const
{
    const SingNoteGraphicsObject *head = headItem();
    if (!head || !item)
        return seconds;
    return item->patternTimeToNote(head->noteTimeToPattern(seconds));
}

double SingNoteGroupUI::tickToTimeLocal(double tick) const
{
    const SingNoteGraphicsObject *head = headItem();
    const SingPatternEditGraphicsScene *scene = sceneOf(m_state);
    if (!head || !scene)
        return 0.0;
    const int pos = head->viewPos();
    // Converts two pattern ticks and subtracts, instead of converting the group tick alone,
    // because the time a tick takes may depend on where it lies in the pattern.
    return scene->tickToTimeLocal(int(std::trunc(tick)) + pos) - scene->tickToTimeLocal(pos);
}

double SingNoteGroupUI::timeToTickLocal(double seconds) const
{
    const SingNoteGraphicsObject *head = headItem();
    const SingPatternEditGraphicsScene *scene = sceneOf(m_state);
    if (!head || !scene)
        return 0.0;
    const int pos = head->viewPos();
    // The group time is moved to pattern time before the conversion, and the head's position is
    // removed only after the tick has been truncated, so the result is a whole number of ticks.
    const double tick = scene->timeToTickLocal(scene->tickToTimeLocal(pos) + seconds);
    return double(int(std::trunc(tick)) - pos);
}
