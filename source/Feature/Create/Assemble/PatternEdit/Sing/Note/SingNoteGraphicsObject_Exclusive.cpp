// Overlaps between note groups, resolved in the preview: a sing pattern is one melodic
// line, so where two groups overlap the earlier one gives way.

#include "Feature/Create/Assemble/PatternEdit/Sing/Note/SingNoteGraphicsObject.h"

#include <algorithm>

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Core/Log/QOVLog.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/SingNoteGroupUI.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Scene/SingPatternEditGraphicsScene.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"

namespace {

// A note shorter than this after a cut is covered instead.
constexpr int kShortestCutNote = 15;

bool leftOutOfGroups(const SingNoteGraphicsObject *item)
{
    return item->previewAdd() || item->isPreviewDelete() || item->viewShadowDelete();
}

// Where the item's former extent (its shadow) or its block ends, whichever is later.
int extentEnd(const SingNoteGraphicsObject *item)
{
    return std::max(item->viewEnd(), item->viewShadowPosSnapshot() + item->viewShadowDur());
}

// The end a group claims: an unselected group also claims its shadow, which may come back.
int claimedEnd(const SingNoteGroupUI &group)
{
    const int end = group.viewEnd();
    if (group.allSelected())
        return end;
    int claimed = end;
    for (const SingNoteGraphicsObject *item : group.noteItems())
        claimed = std::max(claimed, extentEnd(item));
    return claimed;
}

// The whole group is covered: out of the pattern on commit, drawn as a shadow meanwhile.
void shadowDeleteGroup(const SingNoteGroupUI &group)
{
    for (SingNoteGraphicsObject *item : group.noteItems()) {
        item->beginPreview();
        item->setPreviewShadowDelete(true);
    }
}

// Cuts one note at newEnd, keeping its former extent as its shadow, and covers the notes
// after it.
void changeGroupEnd(const SingNoteGroupUI &group, int newEnd)
{
    const QList<SingNoteGraphicsObject *> items = group.noteItems();
    const auto target
        = std::find_if(items.cbegin(), items.cend(), [newEnd](const SingNoteGraphicsObject *item) {
              return item->viewPos() < newEnd && extentEnd(item) >= newEnd;
          });
    if (target == items.cend()) {
        QOV_LOG_CRITICAL << "changeEnd failed to find a valid note to change. newEnd=" << newEnd
                         << ", group pos=" << group.viewPos() << ", group end=" << group.viewEnd()
                         << ", notes=" << items.size();
        return;
    }
    SingNoteGraphicsObject *cut = *target;
    cut->beginPreview();
    const int shadowStart = std::min(cut->viewShadowPosSnapshot(), cut->viewPos());
    const int shadowEnd = extentEnd(cut);
    cut->setPreviewEnd(newEnd);
    if (cut->viewShadowPosSnapshot() != shadowStart)
        cut->setPreviewShadowPosSnapshot(shadowStart);
    cut->setPreviewShadowDur(shadowEnd - shadowStart);
    auto covered = target + 1;
    if (cut->viewDur() < kShortestCutNote)
        covered = target;
    for (auto it = covered; it != items.cend(); ++it) {
        (*it)->beginPreview();
        (*it)->setPreviewShadowDelete(true);
    }
}

} // namespace

bool SingNoteGraphicsObject::previewAdd() const
{
    const SingPatternEditState *state = m_state;
    const std::shared_ptr<SingPattern> pattern = state ? state->currPattern() : nullptr;
    if (!m_note || !pattern || isPreviewDelete() || viewShadowDelete())
        return false;
    return !pattern->contains(m_note);
}

QList<SingNoteGroupUI> SingNoteGraphicsObject::exclusiveNoteGroups(SingPatternEditState *state)
{
    QList<SingNoteGroupUI> groups;
    const SingPatternEditGraphicsScene *scene = state ? state->scene() : nullptr;
    if (!scene)
        return groups;
    for (const SingNoteGraphicsObject *item : scene->noteItems(SingPatternEditEnums::View)) {
        if (leftOutOfGroups(item))
            continue;
        if (groups.isEmpty() || !item->viewIsTenuto())
            groups.append(SingNoteGroupUI(state));
        groups.last().append(item->note());
    }
    return groups;
}

SingNoteGroupUI SingNoteGraphicsObject::exclusiveNoteGroup() const
{
    SingPatternEditState *state = m_state;
    if (!m_note || isPreviewDelete() || viewShadowDelete())
        return SingNoteGroupUI(state);
    if (previewAdd())
        return SingNoteGroupUI(state, {m_note});
    for (const SingNoteGroupUI &group : exclusiveNoteGroups(state)) {
        if (group.notes().contains(m_note))
            return group;
    }
    return SingNoteGroupUI(state);
}

void SingNoteGraphicsObject::previewExclusive()
{
    if (!m_note || !scene())
        return;
    // Every restart follows a cut of this item's own group, which only ever shortens it; the
    // bound keeps a broken state from looping.
    const int maxPasses = int(scene()->noteItems().size()) + 2;
    for (int pass = 0; pass < maxPasses; ++pass) {
        const SingNoteGroupUI own = exclusiveNoteGroup();
        // A covered group claims nothing.
        if (own.isEmpty())
            return;
        const int ownPos = own.viewPos();
        const int ownEnd = own.viewEnd();
        bool restart = false;
        for (const SingNoteGroupUI &other : exclusiveNoteGroups(m_state)) {
            if (other.notes().contains(m_note))
                continue;
            const int pos = other.viewPos();
            const int claimed = claimedEnd(other);
            if (!((claimed > ownPos && pos < ownEnd) || (ownPos <= pos && pos < ownEnd)))
                continue;
            if (pos == ownPos) {
                shadowDeleteGroup(other);
            } else if (pos < ownPos && ownPos < claimed) {
                changeGroupEnd(other, ownPos);
            } else if (ownPos < pos && pos < ownEnd) {
                changeGroupEnd(own, pos);
                restart = true;
                break;
            } else {
                const QList<SingNoteGraphicsObject *> otherItems = other.noteItems();
                const bool containsSelected = std::any_of(otherItems.cbegin(), otherItems.cend(),
                    [](const SingNoteGraphicsObject *item) { return item->isSelected(); });
                QOV_LOG_CRITICAL << "previewExclusive: Failed to process overlapping note group "
                                    "whose [pos="
                                 << (other.notes().isEmpty() ? -1 : other.notes().first()->pos())
                                 << ", end="
                                 << (other.notes().isEmpty() ? -1 : other.notes().last()->endPos())
                                 << ", viewPos=" << pos << ", viewEnd=" << other.viewEnd()
                                 << (containsSelected ? "containSelected" : "unseletected") << "]"
                                 << "with currGroup [viewPos=" << ownPos
                                 << ", viewEnd=" << viewEnd() << "]";
                qov_unreachable_online(__FILE__, __LINE__);
                return;
            }
        }
        if (!restart)
            return;
    }
}

void SingNoteGraphicsObject::expandPatternWhenNeeded()
{
    if (SingPatternEditGraphicsScene *s = scene())
        s->expandPatternWhenNeeded(viewEnd());
}

QString SingNoteGraphicsObject::viewSyllableStr() const
{
    if (m_preview)
        return m_previewSyllable.toString();
    return m_note ? m_note->syllable().toString() : QString();
}

void SingNoteGraphicsObject::setPreviewSyllableStr(const QString &syllableStr)
{
    const LanguageNS::Language language = m_note ? m_note->language() : LanguageNS::Language::CHN;
    setPreviewSyllable(
        syllableStr.trimmed().isEmpty() ? Syllable() : Syllable::fromString(language, syllableStr));
}
