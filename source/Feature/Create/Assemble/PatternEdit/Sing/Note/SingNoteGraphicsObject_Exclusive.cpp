// Overlaps between note groups, resolved in the preview: a sing pattern is one melodic
// line, so where two groups overlap the earlier one gives way.

#include "Feature/Create/Assemble/PatternEdit/Sing/Note/SingNoteGraphicsObject.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Core/Log/QOVLog.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/SingNoteGroupUI.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Scene/SingPatternEditGraphicsScene.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditUtils/SingPatternEditUtils.h"

namespace {

// A note that is being added, deleted or covered in the preview belongs to no group. The three
// tests don't overlap, because previewAdd() answers false for a note that is deleted or
// shadow-deleted.
bool leftOutOfGroups(const SingNoteGraphicsObject *item)
{
    return item->previewAdd() || item->isPreviewDelete() || item->viewShadowDelete();
}

} // namespace

// A note counts as added while the current pattern does not contain it yet. Without a note, a
// state or a pattern the answer is false, so such an item is not taken for a new one.
bool SingNoteGraphicsObject::previewAdd() const
{
    const SingPatternEditState *state = m_state;
    const std::shared_ptr<SingPattern> pattern = state ? state->currPattern() : nullptr;
    if (!m_note || !pattern || isPreviewDelete() || viewShadowDelete())
        return false;
    return !pattern->contains(m_note);
}

// Builds the groups in one pass over the notes in View order: a note that is not a continuation
// opens a group, and the continuation notes after it join that group. Notes A, "-", "-", B give
// {A, -, -} and {B}. A skipped note opens nothing, so continuations behind a deleted head join the
// group before it. Without a state or scene the list is empty.
QList<SingNoteGroupUI> SingNoteGraphicsObject::exclusiveNoteGroups(SingPatternEditState *state)
{
    QList<SingNoteGroupUI> groups;
    const SingPatternEditGraphicsScene *scene = state ? state->scene() : nullptr;
    if (!scene)
        return groups;
    for (const SingNoteGraphicsObject *item : scene->noteItems(SingPatternEditEnums::View)) {
        if (leftOutOfGroups(item))
            continue;
        // The isEmpty() test lets a leading continuation note open a group too; without it, last()
        // would be called on an empty list.
        if (groups.isEmpty() || !item->viewIsTenuto())
            groups.append(SingNoteGroupUI(state));
        groups.last().append(item->note());
    }
    return groups;
}

// Compares this item's group with the others in its range and cuts whichever starts earlier.
// Groups that start later stay whole and shorten this one instead, after which the comparison
// starts over with the new extent.
void SingNoteGraphicsObject::previewExclusive()
{
    SingPatternEditState *state = m_state;
    if (!m_note || !state || !scene())
        return;
    // Every restart follows a cut of this item's own group, which only ever shortens it; the
    // bound keeps a broken state from looping.
    const int maxPasses = int(scene()->noteItems().size()) + 2;
    for (int pass = 0; pass < maxPasses; ++pass) {
        // Rebuilt on each pass, since a cut in the previous pass changes the end that the range
        // query and the tests below use.
        const SingNoteGroupUI own = SingNoteGroupUI::getNoteGroupUIFor(state, this, true);
        // A covered group claims nothing.
        if (own.isEmpty() || own.viewShadowDeleted())
            return;
        const int ownPos = own.viewPos();
        const int ownEnd = own.viewEnd();

        // Overlaps are collected before anything is cut; claims runs parallel to taken and keeps
        // the ends as they were before the cuts.
        QList<SingNoteGroupUI> taken;
        QList<int> claims;
        for (const SingNoteGroupUI &other :
            SingNoteGroupUI::getNoteGroupUIsForRange(state, ownPos, ownEnd, true)) {
            if (other.notes().contains(m_note) || other.viewShadowDeleted()
                || other.previewDeleted())
                continue;
            const int pos = other.viewPos();
            // An unselected group still claims its shadow, which may come back.
            const int claimed = other.allSelected()
                ? other.viewEnd()
                : std::max(other.viewShadowEnd(), other.viewEnd());
            // Ends are exclusive, so a group that claims up to exactly ownPos is left alone. The
            // second half adds groups that start inside this one even when their claim does not
            // reach past ownPos, such as one of zero length at ownPos.
            if ((claimed > ownPos && pos < ownEnd) || (ownPos <= pos && pos < ownEnd)) {
                taken.append(other);
                claims.append(claimed);
            }
        }

        bool restart = false;
        for (qsizetype i = 0; i < taken.size() && !restart; ++i) {
            const SingNoteGroupUI &other = taken.at(i);
            if (other.notes().contains(m_note))
                qov_assert_online("!other.contains(note())", __FILE__, __LINE__);
            const int pos = other.viewPos();
            // With equal starts neither is the earlier one, so the other group is covered as a
            // whole.
            if (pos == ownPos) {
                other.shadowDelete();
            } else if (pos < ownPos && ownPos < claims.at(i)) {
                // With this group at 480 to 960 and the other at 0 to 720, the other now ends at
                // 480.
                other.changeEnd(ownPos);
            } else if (ownPos < pos && pos < ownEnd) {
                // Here this group is the earlier one: at 480 to 1440 with another starting at 960,
                // it is cut to 960. In the next pass that neighbour no longer passes the overlap
                // test, as 960 < 960 is false.
                own.changeEnd(pos);
                // ownEnd and the rest of taken are stale after the cut, so the loop stops and the
                // next pass collects again.
                restart = true;
            } else {
                // The cases above cover every group the overlap test lets in; this branch is
                // reached only if a viewPos() differs from the one read while collecting.
                const bool containsSelected = other.containsSelected();
                const std::shared_ptr<SingNote> head = other.notes().first();
                const std::shared_ptr<SingNote> last = other.notes().last();
                QOV_LOG_CRITICAL << "previewExclusive: Failed to process overlapping note group "
                                    "whose [pos="
                                 << (head ? head->pos() : -1)
                                 << ", end=" << (last ? last->endPos() : -1)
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

// During a preview the previewed syllable counts even when it is empty; it does not fall back to
// the note's own.
QString SingNoteGraphicsObject::viewSyllableStr() const
{
    if (m_preview)
        return m_previewSyllable.toString();
    return m_note ? m_note->syllable().toString() : QString();
}

void SingNoteGraphicsObject::setPreviewSyllableStr(const QString &syllableStr)
{
    const LanguageNS::Language language = m_note ? m_note->language() : LanguageNS::Language::CHN;
    // Trimming only decides whether the input is blank, which gives an empty syllable; other text
    // reaches fromString() with its spaces.
    setPreviewSyllable(
        syllableStr.trimmed().isEmpty() ? Syllable() : Syllable::fromString(language, syllableStr));
}

// ---- consonant rounding ---------------------------------------------------------------------

namespace {

// Without lengths, a state or a scene the lengths come back unchanged, which
// reRoundConsonantLength() reads as nothing to do.
QList<int> roundConsonants(
    const SingNoteGraphicsObject *item, const QList<int> &lengths, int anchor)
{
    const SingPatternEditState *state = item->state();
    const SingPatternEditGraphicsScene *scene = item->scene();
    if (lengths.isEmpty() || !state || !scene)
        return lengths;
    const auto tickToTime = [scene](int tick) { return scene->tickToTimeLocal(tick); };
    const auto timeToTick = [scene](double seconds) {
        // Rounds to the nearest tick, so 479.6 becomes 480 and not 479. The clamp comes before the
        // cast because converting an out-of-range double to int is undefined.
        const double tick = std::round(scene->timeToTickLocal(seconds));
        return int(std::clamp(tick, double(std::numeric_limits<int>::min()),
            double(std::numeric_limits<int>::max())));
    };
    return SingPatternEditUtils::doRoundConsonants(state->consonantLengthMaxLimit(),
        state->consonantLengthMinLimit(), lengths, anchor, tickToTime, timeToTick);
}

} // namespace

QList<int> SingNoteGraphicsObject::roundHeadConsonants(const QList<int> &lengths) const
{
    return roundConsonants(this, lengths, viewPos());
}

QList<int> SingNoteGraphicsObject::roundTailConsnoants(const QList<int> &lengths) const
{
    if (lengths.isEmpty())
        return lengths;
    // The tail consonants end where the group's tail ends, not at the note's own end.
    const SingNoteGroupUI group = SingNoteGroupUI::getNoteGroupUIFor(m_state, this, true);
    const int anchor = group.isEmpty() ? viewEnd() : group.viewTailConsonantEnd();
    // A negative group anchor is not used; the note's own end stands in, as it does for an empty
    // group.
    return roundConsonants(this, lengths, anchor >= 0 ? anchor : viewEnd());
}

// Starts a preview only when rounding changes a length, so a note whose lengths already fit is not
// drawn into one. The head goes first, and the tail is read after any new head lengths are set.
void SingNoteGraphicsObject::reRoundConsonantLength()
{
    // Continuation notes sing no consonants of their own.
    if (!m_note || !m_note->hasConsonant() || viewIsTenuto())
        return;
    const QList<int> head = viewHeadConsonants();
    const QList<int> newHead = roundHeadConsonants(head);
    if (newHead != head) {
        beginPreview();
        setPreviewHeadConsonants(newHead);
    }
    const QList<int> tail = viewTailConsonants();
    const QList<int> newTail = roundTailConsnoants(tail);
    if (newTail != tail) {
        beginPreview();
        setPreviewTailConsonants(newTail);
    }
}
