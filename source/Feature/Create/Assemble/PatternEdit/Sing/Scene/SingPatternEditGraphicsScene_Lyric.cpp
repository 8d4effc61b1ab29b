/*
 * Builds one text from the selected notes' lyrics for an edit box, spreads the returned text over
 * notes, and moves in-place lyric editing from note to note. The box's callback hands accepted
 * text to onLyricEditFinishImpl, which splits it into graphemes, fills the notes and then commits
 * or discards the previews. Positions come from indexOfNoteItem, which is quick only when given
 * the order its list is sorted in: m_lastResortBase for m_noteItems, Entity for the list fetched
 * in that order.
 */
#include "Feature/Create/Assemble/PatternEdit/Sing/Scene/SingPatternEditGraphicsScene.h"

#include <QPointer>

#include <algorithm>

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Core/Log/QOVLog.h"
#include "Component/LanguageUtils/LRCHelper/LRCFiller.h"
#include "Component/LanguageUtils/LRCHelper/LRCSplitter.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/LRC/RIRNoteLRCEditManager.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/SingNoteGraphicsObject.h"

namespace {

using NoteItemList = SingPatternEditGraphicsScene::NoteItemList;
using ResortBase = SingPatternEditGraphicsScene::ResortBase;

// The item's index in a list kept in the order, -1 when absent: a binary search by key and
// the run of equal keys; a list out of order falls back to a linear search, said loudly.
qsizetype indexOfNoteItem(
    const NoteItemList &list, const SingNoteGraphicsObject *item, ResortBase order)
{
    if (!item)
        return -1;
    const int key = SingPatternEditGraphicsScene::sortKey(item, order);
    auto it = std::lower_bound(
        list.cbegin(), list.cend(), key, [order](const SingNoteGraphicsObject *element, int value) {
            return SingPatternEditGraphicsScene::sortKey(element, order) < value;
        });
    // Notes can share a key, so the pointer decides. With keys 0, 480, 480, 960 and the second 480
    // wanted, the search stops at index 1, the pointer differs there, and index 2 is returned.
    for (; it != list.cend() && SingPatternEditGraphicsScene::sortKey(*it, order) == key; ++it) {
        if (*it == item)
            return it - list.cbegin();
    }
    QOV_LOG_CRITICAL << "_findNoteItInSortedListWorker failed!! Fallback to normal find";
    // The cast only matches the list's element type; the item is compared, not changed.
    const qsizetype index = list.indexOf(const_cast<SingNoteGraphicsObject *>(item));
    if (index >= 0)
        QOV_LOG_CRITICAL << "..but normal find succeed!";
    else
        QOV_LOG_CRITICAL << "..and even normal find failed!";
    return index;
}

} // namespace

void SingPatternEditGraphicsScene::editSelectedNoteLyricInLyricBox()
{
    const NoteItemList selected = selectedNoteItems();
    const NoteItemList all = m_noteItems;
    if (selected.isEmpty() || all.isEmpty())
        return;

    const LRCSplitter splitter;
    QString text;
    qsizetype previousIndex = -1;
    for (qsizetype i = 0; i < selected.size(); ++i) {
        SingNoteGraphicsObject *item = selected.at(i);
        // The index counts all notes, not just the selected ones, which is how a gap in the
        // selection shows.
        const qsizetype idx = indexOfNoteItem(all, item, m_lastResortBase);
        A_ASSERT(idx != -1);
        const QString lyric = item->note()->lyric();
        if (i > 0) {
            // Notes apart in time are apart in the text; neighbouring English words need a
            // blank to stay two words.
            if (idx != previousIndex + 1)
                text += QLatin1Char('\n');
            else if (splitter.maybeEnglishGrapheme(lyric))
                text += QLatin1Char(' ');
        }
        text += lyric;
        previousIndex = idx;
    }
    text = text.trimmed();
    RIRNoteLRCEditManager *manager = RIRNoteLRCEditManager::instance();
    // While "-" notes are skipped they take no grapheme on the way back, so a "-" left in the text
    // would go to a sung note and shift the rest.
    if (manager && manager->shouldSkipTenuto())
        text.remove(QLatin1Char('-'));

    LRCEditDialogBootstrapInfo info;
    info.lyric = text;
    info.noteCount = int(selected.size());
    info.nonTenutoNoteCount = int(std::count_if(selected.cbegin(), selected.cend(),
        [](const SingNoteGraphicsObject *item) { return !item->viewIsTenuto(); }));
    // Counts only: the words are the user's lyric and stay out of the log.
    QOV_LOG_INFO << "select word: length" << text.size() << "count:" << info.noteCount
                 << info.nonTenutoNoteCount;
    if (!manager)
        return;

    // The box closes later: notes deleted or taken off the scene meanwhile are left out.
    QList<QPointer<SingNoteGraphicsObject>> targets;
    targets.reserve(selected.size());
    for (SingNoteGraphicsObject *item : selected)
        targets.append(item);
    // The list is captured by value because the local one ends with this method. The skip and
    // continue settings are read again on acceptance, not carried over from here.
    manager->openLyricEditDialog(info, this, [this, targets](bool accepted, const QString &lyric) {
        if (!accepted)
            return;
        NoteItemList alive;
        for (const QPointer<SingNoteGraphicsObject> &item : targets) {
            if (item && containsNoteItem(item))
                alive.append(item.data());
        }
        onLyricEditFinishImpl(lyric, alive, true);
    });
}

void SingPatternEditGraphicsScene::onLyricEditFinishImpl(
    const QString &lyric, const NoteItemList &targets, bool isFromLyricBox)
{
    // Also protects targets.constLast() below, which needs at least one element.
    if (targets.isEmpty())
        return;
    const QList<Grapheme> graphemes = LRCSplitter().splitToGraphemes(lyric);

    // These defaults serve edits made outside the box: "-" notes are filled like others and the
    // text runs on past the targets. From the box without a manager, both are false.
    bool skipTenuto = false;
    bool continueFill = true;
    if (isFromLyricBox) {
        const RIRNoteLRCEditManager *manager = RIRNoteLRCEditManager::instance();
        skipTenuto = manager && manager->shouldSkipTenuto();
        continueFill = manager && manager->shouldContinueFill();
    }
    QOV_LOG_DEBUG << "lyric: length" << lyric.size() << "graphemes:" << graphemes.size()
                  << "targets:" << targets.size() << "isFromLyricBox"
                  << (isFromLyricBox ? "true" : "false") << "shouldSkipTenuto:" << skipTenuto
                  << "shouldContinueFill:" << continueFill;

    const auto isTenuto = [](const SingNoteGraphicsObject *item) { return item->viewIsTenuto(); };
    NoteItemList fill;
    fill.reserve(targets.size());
    for (SingNoteGraphicsObject *item : targets) {
        if (!skipTenuto || !isTenuto(item))
            fill.append(item);
    }

    NoteItemList list = fill;
    if (continueFill) {
        const NoteItemList all = noteItems(SingPatternEditEnums::Entity);
        // Filling continues behind the last note that takes a grapheme. If every target is a
        // skipped "-" note, fill is empty and the last target marks the place instead.
        const SingNoteGraphicsObject *last
            = fill.isEmpty() ? targets.constLast() : fill.constLast();
        const qsizetype lastIndex = indexOfNoteItem(all, last, SingPatternEditEnums::Entity);
        // A note missing from the list gives -1; without this check mid(0) would add every note
        // from the start.
        const NoteItemList after = lastIndex < 0 ? NoteItemList() : all.mid(lastIndex + 1);
        if (!skipTenuto) {
            list += after;
        } else {
            // "-" notes are passed over; nulls keep the list's length and stop the filler.
            NoteItemList passedOver;
            // For targets a, b followed by "-", c, d the list becomes a, b, c, d, null: five
            // entries, as without skipping, with the null behind all real notes.
            for (SingNoteGraphicsObject *item : after) {
                if (isTenuto(item))
                    passedOver.append(nullptr);
                else
                    list.append(item);
            }
            list += passedOver;
        }
    }

    LRCFiller().fillNotesWithGramphemes(list, graphemes);
    // A text that changes nothing (an edit closed as it was opened) leaves no undo step.
    const bool changed = std::any_of(
        m_noteItems.cbegin(), m_noteItems.cend(), [](const SingNoteGraphicsObject *item) {
            return item->isPreview() && item->previewDirty();
        });
    if (changed)
        commitPreviews();
    else
        discardPreviews();
}

// A grapheme step goes to the direct neighbour, even a "-" note; a syllable step looks for the
// next note that is not one. When a next note is found, this method makes no call to end the edit
// on `from`.
void SingPatternEditGraphicsScene::moveLRCEditToNext(
    SingNoteGraphicsObject *from, bool isFromSyllable)
{
    if (!from)
        return;
    // Working on a copy keeps the index and iterators valid even if m_noteItems changes during the
    // calls below.
    const NoteItemList items = m_noteItems;
    const qsizetype index = indexOfNoteItem(items, from, m_lastResortBase);
    // An unknown note or the last one has nowhere to go, so its edit is finished. Past this check
    // index + 1 is a valid position.
    if (index < 0 || index + 1 >= items.size()) {
        from->finishActiveLRCEditNormally();
        return;
    }
    if (!isFromSyllable) {
        items.at(index + 1)->enterGraphemeEdit();
        return;
    }
    // A "-" note sings the syllable before it and has none of its own to edit.
    const auto next = std::find_if(items.cbegin() + index + 1, items.cend(),
        [](const SingNoteGraphicsObject *item) { return !item->viewIsTenuto(); });
    // Only "-" notes follow, so the edit ends here as it does on the last note.
    if (next == items.cend())
        from->finishActiveLRCEditNormally();
    else
        (*next)->enterSyllableEdit();
}

void SingPatternEditGraphicsScene::finishLRCEditingNoteEdit()
{
    if (m_lyricEditingNote)
        m_lyricEditingNote->finishActiveLRCEditNormally();
}
