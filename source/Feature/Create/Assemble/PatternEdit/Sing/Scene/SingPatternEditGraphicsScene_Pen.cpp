// The pen: a stroke paints one new note as a preview, which cuts or covers what it
// overlaps, or joins the note group it falls inside; the release commits it as one step.

#include "Feature/Create/Assemble/PatternEdit/Sing/Scene/SingPatternEditGraphicsScene.h"

#include <QUndoCommand>

#include <algorithm>

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Core/Log/QOVLog.h"
#include "Component/LanguageUtils/LanguageUtils.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/SingNote.h"
#include "Component/Project/SingNoteInfo.h"
#include "Component/Project/Track/SingTrack.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/LRC/NoteLRCEditBaseProxyItem.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/SingNoteGraphicsObject.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/SingNoteGroupUI.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"

namespace {

// Both bounds are inclusive: pitches 0 and 127 can be painted, while -1 and 128 are turned away
// with a warning.
constexpr int kLowestPitch = 0;
constexpr int kHighestPitch = 127;

// Gives the grapheme a freshly painted note starts with. If there is no LanguageUtils instance it
// falls back to "la", so a new note still gets a lyric.
QString defaultLyric(LanguageNS::Language language)
{
    const LanguageUtils *utils = LanguageUtils::instance();
    return utils ? utils->getDefaultGrapheme(language) : QStringLiteral("la");
}

} // namespace

// Starts a stroke at the given tick and pitch. The refusals all come before anything is created,
// so a refused stroke leaves no item, command or flag behind. A second call during a running
// stroke does nothing.
void SingPatternEditGraphicsScene::beginNotePainting(int tick, int pitch)
{
    if (notePainting)
        return;
    SingPatternEditState *state = m_singState;
    if (m_lyricEditingNote) {
        // The open lyric edit keeps the pointer; an invalid syllable there is the likely
        // reason the user clicked away.
        if (auto *syllableEdit
            = qobject_cast<NoteLRCEditSyllableProxyItem *>(m_lyricEditingNote->activeLRCEditItem()))
            syllableEdit->hintUserForInvalidSyllableIfNeeded();
        return;
    }
    if (!state || !state->currPattern() || !state->currTrack()) {
        QOV_LOG_WARN << "pen stroke without a shown sing pattern ignored";
        return;
    }
    if (pitch < kLowestPitch || pitch > kHighestPitch) {
        QOV_LOG_WARN << "pen stroke outside the pitch range ignored: pitch" << pitch;
        return;
    }

    // Must be set before the first preview below, which returns at once while the flag is false.
    notePainting = true;
    const LanguageNS::Language language = state->currTrackLanguage();
    auto info
        = std::make_shared<SingNoteInfo>(tick, state->cellConsideredMinimumNoteLength(), pitch,
            defaultLyric(language), Syllable(), language, QList<int>(), QList<int>(), nullptr, 0);
    auto *painted = new SingNoteGraphicsObject(
        state, scaleCalcX(), m_scaleCalcY, std::make_shared<SingNote>(info), nullptr);
    m_notePainterNoteUIObj = painted;
    addNoteItem(painted);
    painted->beginPreview();

    // Collects the stroke's changes. It stays off the undo stack until endNotePainting either
    // pushes it or deletes it.
    m_notePainterCommandParent = new QUndoCommand();
    // Taken before clearSelection, so that undoing the stroke can bring back what was selected
    // before it.
    m_notePainterBeginSnapshot = SingNoteSelectionSnapshot::takeSnapshot(state);

    clearSelection();
    painted->setSelected(true);

    // A first preview of one minimum length means that a click without any movement still paints a
    // note.
    previewNotePaintingExclusive(tick + state->cellConsideredMinimumNoteLength());

    if (state->editingPianoHintEnabled())
        state->hintPitch(pitch, false);
}

// Recomputes the whole preview for a stroke that now ends at endTick. Nothing builds on the
// previous move, so dragging back over a note gives it its old shape again.
void SingPatternEditGraphicsScene::previewNotePaintingExclusive(int endTick)
{
    if (!notePainting)
        return;
    SingPatternEditState *state = m_singState;
    SingNoteGraphicsObject *painted = m_notePainterNoteUIObj;
    // Without these there is nothing to preview. Ending the stroke also clears the flag, so that a
    // later press can start a new one.
    if (!painted || !painted->note() || !state) {
        endNotePainting();
        return;
    }

    // Every move starts again from the committed notes.
    discardPreviews();
    // The split-off rest belongs to the previous move only. It has to go before a group is joined
    // again, because addNewNoteToGroup refuses to run while one is pending.
    if (SingNoteGraphicsObject *extra = m_notePainterPendingExtraNoteUIObj) {
        removeNoteItem(extra);
        delete extra;
        m_notePainterPendingExtraNoteUIObj = nullptr;
    }

    // Keeps the note at least one minimum length long, even when the pointer is left of its start.
    // With a start of 480 and a minimum of 120, an endTick of 500 or 300 gives 600, while 800
    // stays 800.
    const int end
        = std::max(endTick, painted->viewPos() + state->cellConsideredMinimumNoteLength());
    // A language taken over from a group in an earlier move is no longer the note's.
    const LanguageNS::Language language = state->currTrackLanguage();
    painted->note()->setLanguage(language);
    painted->beginPreview();
    painted->setPreviewDur(end - painted->viewPos());
    painted->expandPatternWhenNeeded();

    const int from = painted->viewPos();
    const int to = painted->viewEnd();
    const QList<SingNoteGroupUI> groups = SingNoteGraphicsObject::exclusiveNoteGroups(state);
    // Looks for a group that holds the whole stroke, edges included, and is not the painted note's
    // own. For a group from 0 to 960, a stroke from 240 to 480 joins it; one from 720 to 1080
    // sticks out and takes the exclusive branch instead.
    const auto containing = std::find_if(
        groups.cbegin(), groups.cend(), [painted, from, to](const SingNoteGroupUI &group) {
            return !group.notes().contains(painted->note()) && group.viewPos() <= from
                && group.viewEnd() >= to;
        });
    if (containing != groups.cend()) {
        SingNoteGroupUI group = *containing;
        addNewNoteToGroup(group, painted);
    } else {
        painted->beginPreview();
        painted->note()->setLanguage(language);
        painted->setPreviewLyric(defaultLyric(language));
        painted->previewExclusive();
    }
    state->updateHorizontalSelectionFromSelectedNotes();
}

// Fits the note into a group that spans it, using previews only. Notes under the stroke are marked
// deleted, the neighbours on both sides are trimmed, and the lyric is either inherited or set to
// "-", which continues the note before.
void SingPatternEditGraphicsScene::addNewNoteToGroup(
    SingNoteGroupUI &group, SingNoteGraphicsObject *note)
{
    if (!note) {
        A_ASSERT(note);
        return;
    }
    if (!(note->viewPos() >= group.viewPos() && note->viewEnd() <= group.viewEnd())) {
        A_ASSERT(note->viewPos() >= group.viewPos() && note->viewEnd() <= group.viewEnd());
        return;
    }
    if (m_notePainterPendingExtraNoteUIObj) {
        A_ASSERT(!m_notePainterPendingExtraNoteUIObj);
        return;
    }
    SingPatternEditState *state = m_singState;
    const QString tenuto = QStringLiteral("-");

    const NoteItemList items = getNoteItemsFor(group.notes());
    NoteItemList covered;
    NoteItemList others;
    for (SingNoteGraphicsObject *item : items) {
        // Edges count as covered. With notes 0-240, 240-480 and 480-960 and a stroke 240-600, only
        // the second is covered; the first becomes prev, and the third becomes next and is moved
        // to start at 600.
        if (item->viewPos() >= note->viewPos() && item->viewEnd() <= note->viewEnd())
            covered.append(item);
        else
            others.append(item);
    }
    for (SingNoteGraphicsObject *item : std::as_const(covered)) {
        item->beginPreview();
        item->setPreviewDelete(true);
    }

    // The loop below keeps the last item starting at or before the note as prev and the first one
    // after it as next, which gives the nearest neighbours only in order of position.
    std::stable_sort(others.begin(), others.end(),
        [](const SingNoteGraphicsObject *a, const SingNoteGraphicsObject *b) {
            return a->viewPos() < b->viewPos();
        });
    SingNoteGraphicsObject *prev = nullptr;
    SingNoteGraphicsObject *next = nullptr;
    for (SingNoteGraphicsObject *item : std::as_const(others)) {
        if (item->viewPos() <= note->viewPos())
            prev = item;
        else if (!next)
            next = item;
    }
    if (prev == note || next == note) {
        A_ASSERT(prev != note);
        A_ASSERT(next != note);
        return;
    }

    if (prev) {
        prev->beginPreview();
        // Such a prev reaches beyond the note, or it would have been covered. It gives up its
        // start and goes on after the stroke as a "-" note.
        if (prev->viewPos() == note->viewPos()) {
            // The new note becomes the group's lyric note: it takes over what was sung there.
            const QString lyric = prev->viewLyric();
            // Read out now, because prev's own lyric, syllable and consonants are overwritten
            // further down.
            const QString syllable = prev->viewSyllableStr();
            const QList<int> head = prev->note()->headConsonants();
            const QList<int> tail = prev->note()->tailConsonants();
            prev->pinPreviewPos(note->viewEnd());
            note->note()->setLanguage(prev->note()->language());
            note->setPreviewLyric(lyric);
            note->setPreviewSyllableStr(syllable);
            note->setPreviewHeadConsonants(head);
            note->setPreviewTailConsonants(tail);
            prev->setPreviewLyric(tenuto);
            prev->setPreviewSyllable(Syllable());
            prev->clearPreviewConsonants();
        } else {
            // With prev at 0-960 and a stroke at 240-480, prev shrinks to 0-240 and the extra note
            // gets position 480 and length 960 - 480 = 480.
            if (prev->viewEnd() > note->viewEnd()) {
                // The note splits prev: what lies after it continues as a note of its own.
                auto info = std::make_shared<SingNoteInfo>(note->viewEnd(),
                    prev->viewEnd() - note->viewEnd(), prev->viewPitch(), tenuto, Syllable(),
                    state ? state->currTrackLanguage() : prev->note()->language(), QList<int>(),
                    QList<int>(), nullptr, 0);
                auto *extra = new SingNoteGraphicsObject(
                    state, scaleCalcX(), m_scaleCalcY, std::make_shared<SingNote>(info), nullptr);
                m_notePainterPendingExtraNoteUIObj = extra;
                addNoteItem(extra);
                extra->beginPreview();
            }
            // Has to follow the split above, which still reads prev's old end to work out the
            // length of the rest.
            prev->setPreviewEnd(note->viewPos());
            note->setPreviewLyric(tenuto);
            note->setPreviewSyllable(Syllable());
            note->clearPreviewConsonants();
        }
    }

    // A next that merely touches the end of the stroke counts too, so the painted note becomes a
    // "-" here as well.
    if (next && next->viewPos() <= note->viewEnd()) {
        next->beginPreview();
        next->pinPreviewPos(note->viewEnd());
        note->setPreviewLyric(tenuto);
        note->setPreviewSyllable(Syllable());
    }

    // The group's first note, which carries its lyric, is about to be deleted, so the painted note
    // takes over its language, lyric and syllable. This runs last so that it overrides a "-" set
    // by the next branch.
    if (!covered.isEmpty() && !items.isEmpty() && covered.first() == items.first()) {
        SingNoteGraphicsObject *head = covered.first();
        note->note()->setLanguage(head->note()->language());
        note->setPreviewLyric(head->viewLyric());
        note->setPreviewSyllableStr(head->viewSyllableStr());
        note->clearPreviewConsonants();
    }

    // The group stays one gapless run: nothing of it is left to come back as a shadow.
    for (SingNoteGraphicsObject *item : items) {
        if (item->isPreview() && !item->isPreviewDelete())
            item->dropPreviewShadow();
    }
}

// Finishes the stroke, either by committing the previews as one undo step or by dropping them, and
// then resets the stroke's members. A call without a running stroke does nothing.
void SingPatternEditGraphicsScene::endNotePainting()
{
    if (!notePainting)
        return;
    SingPatternEditState *state = m_singState;
    QUndoCommand *parent = m_notePainterCommandParent;
    SingNoteGraphicsObject *painted = m_notePainterNoteUIObj;
    SingNoteGraphicsObject *extra = m_notePainterPendingExtraNoteUIObj;

    if (painted && state && state->currPattern()) {
        reRoundAllConsontantLength();
        commitPreviews(parent);
        const SingNoteSelectionSnapshot after = SingNoteSelectionSnapshot::takeSnapshot(state);
        // Attached after the note changes, since child commands redo in order and undo in reverse:
        // the selection is set once the notes exist.
        new NoteSelectCommand(state, m_notePainterBeginSnapshot, after, parent);
    } else {
        // The painted note went with its pattern: nothing is left to commit.
        QOV_LOG_INFO << "pen stroke ended without its note";
        discardPreviews();
        // This command was never pushed, so no stack owns it and it must be deleted here. The null
        // then skips the push below.
        delete parent;
        parent = nullptr;
    }

    // The commands bring the notes back with items of their own.
    for (SingNoteGraphicsObject *item : {extra, painted}) {
        if (!item)
            continue;
        removeNoteItem(item);
        delete item;
    }
    m_notePainterPendingExtraNoteUIObj = nullptr;
    m_notePainterNoteUIObj = nullptr;

    if (parent) {
        RIRUndoStack *stack = RIRUndoStack::instance();
        // The macro joins both pushes into a single undo step. The shadows are gathered only after
        // the first push, when the notes are already committed.
        stack->beginMacro(QString());
        stack->push(parent);
        auto *hide = new QUndoCommand();
        hideShadows(hide);
        stack->push(hide);
        stack->endMacro();
        QOV_LOG_DEBUG << "pen stroke committed, notes"
                      << (state->currPattern() ? state->currPattern()->noteCount() : 0);
        emit state->noteSelectionChanged();
    }

    // Cleared only after the commit, so a beginNotePainting call triggered by the pushes or the
    // signal is ignored.
    notePainting = false;
    m_notePainterCommandParent = nullptr;
    m_notePainterBeginSnapshot = SingNoteSelectionSnapshot();
    if (state)
        state->resetLastHintedPitch();
}
