/*
 * Replays recorded anchor edits on a set of groups, backwards for undo and forwards for redo. Both
 * directions meet in apply, which picks the record class by its type number and mostly calls the
 * groups' own editing methods. The indexes in a record hold only for the state around its own
 * change, so the list has to run in order and from end to end.
 */
#include "Component/Project/Pattern/AnchorChangeInfo.h"

#include "Base/Core/Assert/QOVAssert.h"
#include "Component/Project/Pattern/AnchorGroups.h"

void AnchorChangeReplay::undo(AnchorGroups &groups, const QList<AnchorChangeInfo *> &changes)
{
    // If a list inserts group 1 and then adds a point to it, undo has to take the point out first;
    // the other order would look up a group that is already gone.
    for (auto it = changes.crbegin(); it != changes.crend(); ++it)
        apply(groups, *it, false);
}

void AnchorChangeReplay::redo(AnchorGroups &groups, const QList<AnchorChangeInfo *> &changes)
{
    for (AnchorChangeInfo *change : changes)
        apply(groups, change, true);
}

void AnchorChangeReplay::apply(AnchorGroups &groups, AnchorChangeInfo *change, bool forward)
{
    A_ASSERT(change);
    if (!change)
        return;
    // Null change lists throughout: a replay records nothing and clears no user pitch by
    // itself; user pitch follows the list's own deletion records.
    switch (change->type()) {
    case 0: {
        const auto *record = static_cast<const AnchorChangePointInfo *>(change);
        groups[record->index].change(forward ? record->after : record->before);
        break;
    }
    case 1:
    case 2: {
        const auto *record = static_cast<const AnchorPointEditInfo *>(change);
        AnchorGroup &group = groups[record->groupIndex];
        // Undoing a deletion inserts, as does redoing an insertion.
        if (forward == (change->type() == 1))
            group.insertAt(record->pointIndex, record->anchor, record->groupIndex, false, nullptr);
        else
            group.removeAt(record->pointIndex, record->groupIndex, nullptr);
        break;
    }
    case 3:
    case 4: {
        const auto *record = static_cast<const AnchorGroupEditInfo *>(change);
        if (forward == (change->type() == 3))
            groups.insertAt(record->groupIndex, record->points, false, nullptr);
        else
            groups.removeAt(record->groupIndex, nullptr);
        break;
    }
    case 5: {
        auto *record = static_cast<AnchorParamDeleteInfo *>(change);
        if (forward)
            record->redo();
        else
            record->undo();
        break;
    }
    // Undo negates the stored flag, which relies on a record being made only when the selection
    // really flips, as AnchorGroup::insert does.
    case 7: {
        const auto *record = static_cast<const AnchorSelectInfo *>(change);
        groups[record->index].setSelected(forward ? record->selected : !record->selected);
        break;
    }
    default:
        A_ASSERT_X(false, "AnchorChangeReplay::apply", "unknown anchor change record");
        break;
    }
}
