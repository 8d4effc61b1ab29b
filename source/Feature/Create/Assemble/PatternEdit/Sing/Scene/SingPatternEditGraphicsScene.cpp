/*
 * Keeps the piano roll's note items and answers which exist, in what order and which are selected.
 * Items come in through addNoteItem, and removeNoteItem, forgetNoteItem and clearNoteItems take
 * them out; these four keep the item list, the membership set, the table from note to item and the
 * three sorted caches in step. Each cache stores an item beside the key it was filed under, so
 * after a position changes the matching update method must run with the old key. Drag-copy
 * previews live in a list of their own. Requests for edits arrive as signals of the editor state
 * and are connected in the constructor.
 */
#include "Feature/Create/Assemble/PatternEdit/Sing/Scene/SingPatternEditGraphicsScene.h"

#include <QApplication>
#include <QStyle>

#include <algorithm>
#include <utility>

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Core/Log/QOVLog.h"
#include "Component/AudioModel/RIRAudioEngine.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/SingNote.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRPianoScaleYAxisCalculator.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineUtils.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/Pitch/NotePitchLayer.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/SingNoteGraphicsObject.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/View/SingPatternEditView.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"

namespace {

using Resort = SingPatternEditEnums::SingPatternEditSceneResortBase;

// A selected item that counts as a selected note: a note, not a drag-copy preview.
SingNoteGraphicsObject *selectedNote(QGraphicsItem *graphicsItem)
{
    // Plain graphics items have no graphics object and give null, which qobject_cast passes on, so
    // any kind of item may be handed in.
    auto *item = qobject_cast<SingNoteGraphicsObject *>(graphicsItem->toGraphicsObject());
    return item && !item->isDragCopyPreviewItem() ? item : nullptr;
}

} // namespace

SingPatternEditGraphicsScene::SingPatternEditGraphicsScene(RIRTimelineScaleXAxisCalculator *calcX,
    RIRPianoScaleYAxisCalculator *calcY, SingPatternEditState *state, QObject *parent)
    : TimelineGraphicsScene(calcX, state, parent)
    , m_scaleCalcY(calcY)
    , m_singState(state)
{
    // Without an index: painting walks the View-ordered note list itself, and a BSP tree
    // over thousands of notes costs more per frame to search than it saves, and more on
    // every move.
    setItemIndexMethod(QGraphicsScene::NoIndex);
    m_pitchLayer = new NotePitchLayer(state, this);
    syncSceneRect();

    if (m_scaleCalcY) {
        connect(m_scaleCalcY, &RIRScaleAxisCalculator::scaleChanged, this, [this] {
            // The scene's height follows the semitone height, so the scene rectangle is brought up
            // to date before the items are laid out in it.
            syncSceneRect();
            relayoutObjects();
        });
    }
    if (state) {
        connect(state, &SingPatternEditState::viewFocusChanged, this, [this] { hideShadows(); });
        connect(state, &TimelineState::isPlayingIsAboutToChange, this, [this] { hideShadows(); });
        connect(state, &SingPatternEditState::changeNoteLangAsked, this,
            &SingPatternEditGraphicsScene::changeSelectedNoteLang);
        // The stack's index moves on push, undo and redo alike, so one connection covers every way
        // a command can change the notes.
        if (RIRUndoStack *stack = state->undoStack())
            connect(stack, &QUndoStack::indexChanged, this, [this] { relayoutObjects(); });
        connect(state, &SingPatternEditState::pianoToolBarKeyPressed, this,
            [this](QKeyCombination combination) { keyPressHandler(combination); });
        const auto scissorKey = [this](QKeyCombination combination, int mode) {
            if (isScissorTool())
                keyScissorSteps(combination.key(), mode);
        };
        // Free while the key is held, snapped again on its release.
        connect(state, &SingPatternEditState::pianoToolBarKeyPressed, this,
            [scissorKey](QKeyCombination combination) { scissorKey(combination, 2); });
        connect(state, &SingPatternEditState::pianoToolBarKeyReleased, this,
            [scissorKey](QKeyCombination combination) { scissorKey(combination, 1); });
        // A tool switched while the button is held sends the release to the new tool: the
        // cut would stay half done, its previews on screen.
        connect(state, &SingPatternEditState::pianoToolChanged, this, [this] {
            if (m_noteSplitting)
                dropScissorCut();
        });
    }
    // A stroke being painted keeps its commands off the stack until it is finished. An undo at
    // that moment would take back an older step underneath it.
    if (RIRUndoStack *stack = RIRUndoStack::instance())
        stack->registerShortcutCanUndoPred(this, [this] { return !notePainting; });
    if (RIRAudioEngine *engine = RIRAudioEngine::instance()) {
        engine->registerCanProcessPlaybackShortcutPred(this, [this] {
            // Playback is refused by shortcut both during a paint stroke and during a note drag;
            // the undo test above looks at painting only.
            if (!notePainting && !isNoteDragging())
                return true;
            QOV_LOG_DEBUG << "Forbid canProcessShortcut, notePainting="
                          << (notePainting ? "true" : "false")
                          << "currNoteDragActionSource=" << m_currNoteDragActionSource.data();
            return false;
        });
    }
    // Passed on through the state, so that listeners can follow the selection without knowing the
    // scene.
    connect(this, &QGraphicsScene::selectionChanged, this, [this] {
        if (m_singState)
            emit m_singState->noteSelectionChanged();
    });
    const auto repaintWhole = [this] {
        invalidate(sceneRect(), QGraphicsScene::AllLayers);
        if (m_singState && m_singState->view())
            m_singState->view()->visionUpdate();
    };
    connect(this, &SingPatternEditGraphicsScene::pressSelectBeginPitchChanged, this, repaintWhole);
    connect(this, &SingPatternEditGraphicsScene::pressSelectEndPitchChanged, this, repaintWhole);
    connectStateRequests();
}

void SingPatternEditGraphicsScene::connectStateRequests()
{
    SingPatternEditState *state = m_singState;
    if (!state)
        return;
    using S = SingPatternEditState;
    connect(state, &S::editLyricForSelectedNotesAsked, this,
        [this] { editSelectedNoteLyricInLyricBox(); });
    connect(state, &S::selectAllNotesAsked, this, [this] {
        if (refuseWhileDragging())
            return;
        selectAll();
        // Brings the keyboard focus to the piano roll, so that the next key press lands there and
        // not in the widget the request came from.
        viewTakeFocus();
    });
    connect(state, &S::copySelectedNotesAsked, this, [this] {
        if (refuseWhileDragging())
            return;
        saveSelectionToClipboard(false);
        viewTakeFocus();
    });
    connect(state, &S::cutSelectedNotesAsked, this, [this] {
        if (refuseWhileDragging())
            return;
        saveSelectionToClipboard(true);
        viewTakeFocus();
    });
    connect(state, &S::pasteSelectedNotesAsked, this, [this] {
        // The notes are pasted at the caret, so a caret outside the pattern leaves no valid place
        // and the request is dropped.
        if (refuseWhileDragging() || !m_singState->isCaretInPattern())
            return;
        pasteNotes(m_singState->caretTick());
        viewTakeFocus();
    });
    connect(state, &S::cloneSelectedNotesAsked, this, [this] { cloneSelection(); });
    connect(state, &S::deleteSelectedNotesAsked, this, [this] { deleteSelection(); });
    connect(state, &S::quantifyNotesAsked, this, [this] { quantifySelectedNotes(); });
    connect(state, &S::splitNoteAsked, this, [this] { splitNote(); });
    // Parameter copy and cut go through the same clipboard call as the note requests above; the
    // difference is that the focus stays where it is.
    connect(state, &S::copyParamsInSelectionAsked, this, [this] {
        if (!refuseWhileDragging())
            saveSelectionToClipboard(false);
    });
    connect(state, &S::cutParamsInSelectionAsked, this, [this] {
        if (!refuseWhileDragging())
            saveSelectionToClipboard(true);
    });
    connect(state, &S::deleteParamsInSelectionAsked, this, [this] {
        if (!refuseWhileDragging())
            deleteParamsInSelection();
    });
}

SingPatternEditGraphicsScene::~SingPatternEditGraphicsScene()
{
    // QGraphicsScene deletes the items after this destructor: nothing may reach the
    // registry from their destructors any more.
    for (SingNoteGraphicsObject *item : std::as_const(m_noteItems))
        disconnect(item, nullptr, this, nullptr);
    m_noteItems.clear();
    m_noteItemSet.clear();
    m_noteItemLookupTable.clear();
    // A stroke or cut still in progress never reaches the undo stack.
    delete std::exchange(m_notePainterCommandParent, nullptr);
    delete std::exchange(m_noteSplitCommandParent, nullptr);
    m_noteItemEntitySortCache = {};
    m_noteItemViewSortCache = {};
    m_noteItemSnapshotSortCache = {};
    m_lyricEditingNote = nullptr;
    // The member list is emptied before the deletes, so it never holds a dead item. Deleting an
    // item also takes it off the scene, so the base destructor does not meet it again.
    const NoteItemList previews = std::exchange(m_dragCopyPreviewItems, {});
    qDeleteAll(previews);
}

void SingPatternEditGraphicsScene::viewTakeFocus() const
{
    if (m_singState && m_singState->view())
        m_singState->view()->setFocus(Qt::OtherFocusReason);
}

void SingPatternEditGraphicsScene::scrollCaretIntoVision() const
{
    SingPatternEditView *view = m_singState ? m_singState->view() : nullptr;
    // Scrolls only when the caret is out of sight, so the view does not jump while it can be seen.
    if (view && !view->isCaretInVision())
        view->scrollCaretToHorCenter();
}

// ---- orders ----------------------------------------------------------------------------------

int SingPatternEditGraphicsScene::sortKey(const SingNoteGraphicsObject *item, ResortBase base)
{
    // The bases differ once an item is shown away from its note. With the note at 480, the item
    // shown at 960 and no snapshot taken, Entity gives 480, View 960 and Snapshot 480.
    switch (base) {
    case SingPatternEditEnums::Entity:
        return item->note() ? item->note()->pos() : item->viewPos();
    case SingPatternEditEnums::Snapshot: {
        // -1 stands for no snapshot, in which case the key falls back to the Entity one.
        const int snapshot = item->viewShadowPosSnapshot();
        if (snapshot != -1)
            return snapshot;
        return item->note() ? item->note()->pos() : item->viewPos();
    }
    case SingPatternEditEnums::View:
        return item->viewPos();
    }
    return 0;
}

bool SingPatternEditGraphicsScene::noteItemLess(
    const SingNoteGraphicsObject *a, const SingNoteGraphicsObject *b, ResortBase base)
{
    const int ka = sortKey(a, base);
    const int kb = sortKey(b, base);
    if (ka != kb)
        return ka < kb;
    // Items with equal Snapshot keys count as equal, so a stable sort leaves them in the order
    // they came in. The other bases put a lyric note before a tenuto note at the same tick.
    if (base == SingPatternEditEnums::Snapshot)
        return false;
    return !a->viewIsTenuto() && b->viewIsTenuto();
}

SingPatternEditGraphicsScene::SortCache &SingPatternEditGraphicsScene::cacheOf(ResortBase base)
{
    switch (base) {
    case SingPatternEditEnums::Entity:
        return m_noteItemEntitySortCache;
    case SingPatternEditEnums::Snapshot:
        return m_noteItemSnapshotSortCache;
    case SingPatternEditEnums::View:
        break;
    }
    // View shares this return with any value outside the enum, so a cache always comes back.
    return m_noteItemViewSortCache;
}

const SingPatternEditGraphicsScene::SortCache &SingPatternEditGraphicsScene::cacheOf(
    ResortBase base) const
{
    // Reuses the switch above; the reference returned is const again, so a const scene's caches
    // cannot be altered through it.
    return const_cast<SingPatternEditGraphicsScene *>(this)->cacheOf(base);
}

SingPatternEditGraphicsScene::NoteItemList SingPatternEditGraphicsScene::noteItems(
    ResortBase base) const
{
    // Returned by value: a caller can go on walking its list while items are added to or removed
    // from the cache.
    return cacheOf(base).items;
}

QList<int> SingPatternEditGraphicsScene::noteItemSortKeys(ResortBase base) const
{
    return cacheOf(base).keys;
}

void SingPatternEditGraphicsScene::insertIntoCache(ResortBase base, SingNoteGraphicsObject *item)
{
    SortCache &cache = cacheOf(base);
    const int key = sortKey(item, base);
    // After the equal keys it does not sort before: a lyric note after the lyric notes
    // there (as the pattern lists them), before their tenuto notes; a tenuto note last.
    auto it = std::upper_bound(cache.keys.cbegin(), cache.keys.cend(), key);
    // Starts behind all equal keys and steps back over tenuto notes for a lyric note. With a lyric
    // and a tenuto note both at 480, another lyric note goes to index 1 and another tenuto note to
    // index 2.
    qsizetype index = it - cache.keys.cbegin();
    if (!item->viewIsTenuto()) {
        while (index > 0 && cache.keys.at(index - 1) == key
            && cache.items.at(index - 1)->viewIsTenuto())
            --index;
    }
    // Items and keys are parallel lists, so both must get the entry at the same index, or every
    // later search returns the wrong item.
    cache.items.insert(index, item);
    cache.keys.insert(index, key);
}

void SingPatternEditGraphicsScene::removeFromCache(
    ResortBase base, SingNoteGraphicsObject *item, int oldKey)
{
    SortCache &cache = cacheOf(base);
    const qsizetype size = std::min(cache.keys.size(), cache.items.size());
    // The search goes by the key the item was filed under, not by its present one, and then walks
    // the run of equal keys to find the item itself.
    auto it = std::lower_bound(cache.keys.cbegin(), cache.keys.cbegin() + size, oldKey);
    for (qsizetype i = it - cache.keys.cbegin(); i < size && cache.keys.at(i) == oldKey; ++i) {
        if (cache.items.at(i) == item) {
            cache.items.removeAt(i);
            cache.keys.removeAt(i);
            return;
        }
    }
    // Filed under another key: the caller's old key was stale.
    const qsizetype index = cache.items.indexOf(item);
    // This slower search through all items still finds an entry whose old key was wrong. An item
    // that was never filed changes nothing.
    if (index < 0)
        return;
    cache.items.removeAt(index);
    if (index < cache.keys.size())
        cache.keys.removeAt(index);
}

void SingPatternEditGraphicsScene::addToNoteItemEntitySortCache(SingNoteGraphicsObject *item)
{
    insertIntoCache(SingPatternEditEnums::Entity, item);
}

void SingPatternEditGraphicsScene::addToNoteItemViewSortCache(SingNoteGraphicsObject *item)
{
    insertIntoCache(SingPatternEditEnums::View, item);
}

void SingPatternEditGraphicsScene::addToNoteItemSnapshotSortCache(SingNoteGraphicsObject *item)
{
    insertIntoCache(SingPatternEditEnums::Snapshot, item);
}

void SingPatternEditGraphicsScene::removeFromNoteItemEntitySortCache(
    SingNoteGraphicsObject *item, int oldKey)
{
    removeFromCache(SingPatternEditEnums::Entity, item, oldKey);
}

void SingPatternEditGraphicsScene::removeFromNoteItemViewSortCache(
    SingNoteGraphicsObject *item, int oldKey)
{
    removeFromCache(SingPatternEditEnums::View, item, oldKey);
}

void SingPatternEditGraphicsScene::removeFromNoteItemSnapshotSortCache(
    SingNoteGraphicsObject *item, int oldKey)
{
    removeFromCache(SingPatternEditEnums::Snapshot, item, oldKey);
}

void SingPatternEditGraphicsScene::updateSortCacheOn(
    ResortBase base, SingNoteGraphicsObject *item, int oldKey)
{
    // Only registered items are filed; an update for any other item would file a stranger.
    if (!item || item->isDragCopyPreviewItem() || !m_noteItemSet.contains(item))
        return;
    // Removal uses the old key while insertion computes a new one from the item, so the item must
    // already hold its new position when this is called.
    removeFromCache(base, item, oldKey);
    insertIntoCache(base, item);
}

void SingPatternEditGraphicsScene::updateNoteItemEntitySortCacheOn(
    SingNoteGraphicsObject *item, int oldKey)
{
    updateSortCacheOn(SingPatternEditEnums::Entity, item, oldKey);
}

void SingPatternEditGraphicsScene::updateNoteItemViewSortCacheOn(
    SingNoteGraphicsObject *item, int oldKey)
{
    updateSortCacheOn(SingPatternEditEnums::View, item, oldKey);
}

void SingPatternEditGraphicsScene::updateNoteItemSnapshotSortCacheOn(
    SingNoteGraphicsObject *item, int oldKey)
{
    updateSortCacheOn(SingPatternEditEnums::Snapshot, item, oldKey);
}

void SingPatternEditGraphicsScene::getSortedNoteItems(NoteItemList &list, ResortBase base) const
{
    switch (base) {
    case SingPatternEditEnums::Entity:
    case SingPatternEditEnums::Snapshot:
    case SingPatternEditEnums::View:
        // For the three known bases the list passed in is ignored and replaced by the cache's
        // content. Only a value outside the enum reaches the sort below, which orders the given
        // items themselves.
        list = cacheOf(base).items;
        return;
    }
    std::stable_sort(list.begin(), list.end(),
        [base](const SingNoteGraphicsObject *a, const SingNoteGraphicsObject *b) {
            return noteItemLess(a, b, base);
        });
}

void SingPatternEditGraphicsScene::resortNoteItems(ResortBase base)
{
    getSortedNoteItems(m_noteItems, base);
    // Remembered because addNoteItem places new items by this order and selectedNoteItems()
    // without an argument returns it.
    m_lastResortBase = base;
}

// ---- registry --------------------------------------------------------------------------------

void SingPatternEditGraphicsScene::addNoteItem(SingNoteGraphicsObject *item)
{
    notePaintChanged();
    if (item)
        item->m_paintRecord.generation = 0;
    if (!item || !item->note()) {
        QOV_LOG_WARN << "a note item without a note is not added";
        return;
    }
    if (m_noteItemSet.contains(item)) {
        // Adding an item again refiles it in all three caches. The key passed as old is the
        // present one, so if the item has moved since it was filed, removeFromCache falls back to
        // searching for the item itself.
        for (Resort base : {SingPatternEditEnums::Entity, SingPatternEditEnums::View,
                 SingPatternEditEnums::Snapshot})
            updateSortCacheOn(base, item, sortKey(item, base));
        item->updatePosition();
        return;
    }
    // Before the item counts as registered: an item already on this scene would otherwise
    // be filed into the Snapshot cache by the change itself, and then once more below.
    item->setShadowPosSnapshot(item->note()->pos());
    // -1 means that no preview snapshot was taken yet; one already set is kept.
    if (item->isPreview() && item->previewShadowPosSnapshot() == -1)
        item->setPreviewShadowPosSnapshot(item->note()->pos());
    const Resort order = m_lastResortBase;
    // The search is valid only while m_noteItems is sorted by the last resort base, hence the
    // comparison by m_lastResortBase. An item equal to others goes behind them.
    auto at = std::upper_bound(m_noteItems.begin(), m_noteItems.end(), item,
        [order](const SingNoteGraphicsObject *a, const SingNoteGraphicsObject *b) {
            return noteItemLess(a, b, order);
        });
    m_noteItems.insert(at, item);
    m_noteItemSet.insert(item);
    // The table holds one item per note. If a note already has one, that entry stays and the new
    // item is registered without being found through getNoteItemFor.
    if (m_noteItemLookupTable.value(item->note()))
        QOV_LOG_WARN << "m_noteItemLookupTable has a valid value already!";
    else
        m_noteItemLookupTable.insert(item->note(), item);
    insertIntoCache(SingPatternEditEnums::Entity, item);
    insertIntoCache(SingPatternEditEnums::View, item);
    insertIntoCache(SingPatternEditEnums::Snapshot, item);
    if (item->QGraphicsItem::scene() != this)
        addItem(item);
    // Covers an item deleted without removeNoteItem, whose pointer would otherwise stay in the
    // lists. removeNoteItem and clearNoteItems cut this connection before they let an item go.
    connect(item, &QObject::destroyed, this, [this, item] { forgetNoteItem(item); });
    item->updatePosition();
}

void SingPatternEditGraphicsScene::removeNoteItem(SingNoteGraphicsObject *item)
{
    notePaintChanged();
    if (item && m_noteItemSet.contains(item)) {
        // The item is taken out but not deleted: QGraphicsScene::removeItem hands ownership to the
        // caller, so a command can keep the item and add it again later. From here on its
        // destruction no longer concerns the scene.
        disconnect(item, &QObject::destroyed, this, nullptr);
        if (item->QGraphicsItem::scene() == this)
            removeItem(item);
        m_noteItems.removeOne(item);
        m_noteItemSet.remove(item);
        m_lastShadowRevertedNotes.removeOne(item);
        m_noteItemLookupTable.remove(item->note());
        // The keys are read from the item and its note, so the note must still be attached at this
        // point.
        removeFromCache(SingPatternEditEnums::Entity, item, item->note()->pos());
        removeFromCache(SingPatternEditEnums::View, item, item->viewPos());
        removeFromCache(
            SingPatternEditEnums::Snapshot, item, sortKey(item, SingPatternEditEnums::Snapshot));
    }
    if (item && item == m_lyricEditingNote) {
        // Cleared before the reset and the signal, so that whatever they set off already finds no
        // note being edited.
        m_lyricEditingNote = nullptr;
        // The item may come back (an undo adds it again); it must not arrive still editing.
        item->resetActiveLRCEditItem();
        emit lyricEditingNoteChanged();
        updateAllNoteEditMode();
    }
}

void SingPatternEditGraphicsScene::forgetNoteItem(SingNoteGraphicsObject *item)
{
    notePaintChanged();
    // Called from the item's destroyed(): the item is half destroyed, so only its address
    // is compared, never its values.
    if (item == m_lyricEditingNote)
        m_lyricEditingNote = nullptr;
    m_dragCopyPreviewItems.removeOne(item);
    m_lastShadowRevertedNotes.removeOne(item);
    if (!m_noteItemSet.remove(item))
        return;
    m_noteItems.removeOne(item);
    // The table is keyed by note, and the dying item can no longer be asked for its own, so the
    // entries are searched for its address.
    for (auto it = m_noteItemLookupTable.begin(); it != m_noteItemLookupTable.end(); ++it) {
        if (it.value() == item) {
            m_noteItemLookupTable.erase(it);
            break;
        }
    }
    for (SortCache *cache :
        {&m_noteItemEntitySortCache, &m_noteItemViewSortCache, &m_noteItemSnapshotSortCache}) {
        // For the same reason no sort key can be computed here, and each cache is searched from
        // the front.
        const qsizetype index = cache->items.indexOf(item);
        if (index < 0)
            continue;
        cache->items.removeAt(index);
        if (index < cache->keys.size())
            cache->keys.removeAt(index);
    }
}

void SingPatternEditGraphicsScene::clearNoteItems()
{
    notePaintChanged();
    // Done while the registry is still whole, so a listener to the selection change does not meet
    // half-cleared lists.
    clearSelection();
    m_lyricEditingNote = nullptr;
    // The items all go together below, so their destroyed signals need not run forgetNoteItem one
    // by one.
    for (SingNoteGraphicsObject *item : std::as_const(m_noteItems))
        disconnect(item, &QObject::destroyed, this, nullptr);
    m_noteItems.clear();
    m_noteItemSet.clear();
    // Removes and deletes the previews one at a time, so that their list is empty before the whole
    // scene is cleared.
    clearDragCopyPreviewNoteItems();
    m_noteItemLookupTable.clear();
    m_noteItemEntitySortCache = {};
    m_noteItemViewSortCache = {};
    m_noteItemSnapshotSortCache = {};
    RIRGraphicsScene::clear();
}

void SingPatternEditGraphicsScene::rebuild()
{
    notePaintChanged();
    const std::shared_ptr<SingPattern> pattern = m_singState ? m_singState->currPattern() : nullptr;
    // Cleared before the pattern is looked at, so that a null pattern leaves an empty roll and not
    // the old notes.
    clearNoteItems();
    // What the piano roll shows goes to the log, the pattern by its place in the live project
    // (-1: one the project no longer holds).
    if (!pattern) {
        QOV_LOG_INFO << "piano roll shows no pattern";
        return;
    }
    // The tick range is set before any item is made, so that layout work in addNoteItem already
    // sees the new pattern's range.
    setTickBegin(pattern->pos());
    setTickDur(pattern->dur());
    pattern->foreachNote([this](std::shared_ptr<SingNote> note) {
        // The item needs no other owner: addNoteItem puts it on this scene, which deletes it
        // unless it is removed first.
        addNoteItem(new SingNoteGraphicsObject(
            m_singState, scaleCalcX(), m_scaleCalcY, std::move(note), nullptr));
    });
    QOV_LOG_INFO << "piano roll shows pattern" << m_singState->currPatternIndex() << "of track"
                 << m_singState->currTrackIndex() << "with" << m_noteItems.size() << "note items";
}

void SingPatternEditGraphicsScene::refreshNotes()
{
    for (SingNoteGraphicsObject *item : std::as_const(m_noteItems))
        item->refresh(QRectF(), false);
}

bool SingPatternEditGraphicsScene::containsNoteItem(const SingNoteGraphicsObject *item) const
{
    // The set stores non-const pointers, so the cast only matches the key type; the item is not
    // touched.
    return m_noteItemSet.contains(const_cast<SingNoteGraphicsObject *>(item));
}

SingNoteGraphicsObject *SingPatternEditGraphicsScene::getNoteItemFor(
    const std::shared_ptr<SingNote> &note) const
{
    // Gives null for a note without an item, which is how getNoteItemsFor tells the notes to skip.
    return m_noteItemLookupTable.value(note, nullptr);
}

SingPatternEditGraphicsScene::NoteItemList SingPatternEditGraphicsScene::getNoteItemsFor(
    const QList<std::shared_ptr<SingNote>> &notes) const
{
    NoteItemList items;
    items.reserve(notes.size());
    // A note without an item is left out: callers clone or move what they get, and a
    // null entry would travel with them.
    for (const std::shared_ptr<SingNote> &note : notes) {
        if (SingNoteGraphicsObject *item = getNoteItemFor(note))
            items.append(item);
    }
    return items;
}

bool SingPatternEditGraphicsScene::havePreview() const
{
    return std::any_of(m_noteItems.cbegin(), m_noteItems.cend(),
        [](const SingNoteGraphicsObject *item) { return item->isPreview(); });
}

void SingPatternEditGraphicsScene::setLyricEditingNote(SingNoteGraphicsObject *item)
{
    if (item == m_lyricEditingNote)
        return;
    // Null ends the editing: no item then matches in updateAllNoteEditMode, and every one has its
    // lyric editor reset.
    m_lyricEditingNote = item;
    emit lyricEditingNoteChanged();
    updateAllNoteEditMode();
}

void SingPatternEditGraphicsScene::updateAllNoteEditMode()
{
    for (SingNoteGraphicsObject *item : std::as_const(m_noteItems)) {
        // Keeps at most one lyric editor open. The stacking order is synced for all items, the
        // edited one included, since either side of the change may have to move.
        if (item != m_lyricEditingNote)
            item->resetActiveLRCEditItem();
        item->syncZValue();
    }
}

// ---- drag-copy previews ----------------------------------------------------------------------

void SingPatternEditGraphicsScene::addDragCopyPreviewNoteItem(SingNoteGraphicsObject *item)
{
    notePaintChanged();
    if (item)
        item->m_paintRecord.generation = 0;
    if (!item || !item->isDragCopyPreviewItem()) {
        QOV_LOG_CRITICAL << "!!A_ASSERT failed: item->isDragCopyPreviewItem()";
        A_UNREACHABLE();
    }
    if (m_dragCopyPreviewItems.contains(item)) {
        item->updatePosition();
        return;
    }
    // Previews are kept in View order by their position at this moment. They are not filed in the
    // caches, so a later move does not reorder them.
    auto at = std::upper_bound(m_dragCopyPreviewItems.begin(), m_dragCopyPreviewItems.end(), item,
        [](const SingNoteGraphicsObject *a, const SingNoteGraphicsObject *b) {
            return noteItemLess(a, b, SingPatternEditEnums::View);
        });
    m_dragCopyPreviewItems.insert(at, item);
    if (item->QGraphicsItem::scene() != this)
        addItem(item);
    item->updatePosition();
}

void SingPatternEditGraphicsScene::removeDragCopyPreviewNoteItem(SingNoteGraphicsObject *item)
{
    notePaintChanged();
    if (!item || !item->isDragCopyPreviewItem()) {
        QOV_LOG_CRITICAL << "!!A_ASSERT failed: item->isDragCopyPreviewItem()";
        A_UNREACHABLE();
    }
    if (!m_dragCopyPreviewItems.contains(item))
        return;
    // Like removeNoteItem, this detaches the item without deleting it;
    // clearDragCopyPreviewNoteItems does the delete itself.
    if (item->QGraphicsItem::scene() == this)
        removeItem(item);
    m_dragCopyPreviewItems.removeOne(item);
}

void SingPatternEditGraphicsScene::clearDragCopyPreviewNoteItems()
{
    // Walks a copy, because each removal changes the member list.
    const NoteItemList items = m_dragCopyPreviewItems;
    for (SingNoteGraphicsObject *item : items) {
        removeDragCopyPreviewNoteItem(item);
        delete item;
    }
}

void SingPatternEditGraphicsScene::updateVisibilityOfDragCopyItems(Qt::KeyboardModifiers modifiers)
{
    // Shown only while a block is being moved and the held modifiers give move action 1, the same
    // test by which updateDragMoveCursor picks the clone cursor. Releasing the modifier hides the
    // previews but keeps them for the rest of the drag.
    const bool show = m_currNoteDragAction == kDragActionMoveBlock
        && TimelineUtils::getDragMoveAction(modifiers) == 1;
    for (SingNoteGraphicsObject *item : std::as_const(m_dragCopyPreviewItems))
        item->setVisible(show);
}

// ---- selection -------------------------------------------------------------------------------

SingPatternEditGraphicsScene::NoteItemList SingPatternEditGraphicsScene::selectedNoteItems(
    ResortBase base) const
{
    const QList<QGraphicsItem *> selected = selectedItems();
    const SortCache &cache = cacheOf(base);
    NoteItemList result;
    // A large share of all items selected: filtering the sorted cache beats sorting.
    if (selected.size() >= 100 && double(cache.items.size()) / double(selected.size()) <= 3.0) {
        // Reached with 100 of 300 items selected, a ratio of 3.0, but not with 100 of 301. The
        // cache is already in the wanted order, so the items picked from it need no sort.
        result.reserve(selected.size());
        for (SingNoteGraphicsObject *item : cache.items) {
            if (item->isSelected())
                result.append(item);
        }
        return result;
    }
    result.reserve(selected.size());
    for (QGraphicsItem *graphicsItem : selected) {
        if (SingNoteGraphicsObject *item = selectedNote(graphicsItem))
            result.append(item);
    }
    // Qt gives the selected items in no particular order, so they have to be sorted before a
    // caller may rely on base.
    std::stable_sort(result.begin(), result.end(),
        [base](const SingNoteGraphicsObject *a, const SingNoteGraphicsObject *b) {
            return noteItemLess(a, b, base);
        });
    return result;
}

SingPatternEditGraphicsScene::NoteItemList SingPatternEditGraphicsScene::selectedNoteItems() const
{
    return selectedNoteItems(m_lastResortBase);
}

bool SingPatternEditGraphicsScene::haveNoteSelection() const
{
    // Asked on every frame: the items selectedNoteItems would keep, without sorting them.
    const QList<QGraphicsItem *> selected = selectedItems();
    // Ends at the first note found, so a large selection usually costs little beyond fetching it.
    return std::any_of(selected.cbegin(), selected.cend(),
        [](QGraphicsItem *graphicsItem) { return selectedNote(graphicsItem) != nullptr; });
}

// ---- drag state ------------------------------------------------------------------------------

void SingPatternEditGraphicsScene::setCurrNoteDragAction(int action)
{
    // Setting the same action again emits nothing, so callers may repeat it on each mouse move.
    if (action == m_currNoteDragAction)
        return;
    m_currNoteDragAction = action;
    emit currNoteDragActionChanged();
}

void SingPatternEditGraphicsScene::resetCurrNoteDragAction()
{
    // 0 stands for no drag action.
    setCurrNoteDragAction(0);
}

void SingPatternEditGraphicsScene::setCurrNoteDragActionSource(
    QPointer<SingNoteGraphicsObject> item)
{
    // The QPointer reads as null once its item is deleted, so a reset after that finds nothing to
    // change and emits no signal.
    if (item.data() == m_currNoteDragActionSource.data())
        return;
    m_currNoteDragActionSource = item;
    emit currNoteDragActionSourceChanged();
}

void SingPatternEditGraphicsScene::resetCurrNoteDragActionSource()
{
    setCurrNoteDragActionSource(nullptr);
}

void SingPatternEditGraphicsScene::updateDragMoveCursor(Qt::KeyboardModifiers modifiers)
{
    if (!m_singState)
        return;
    if (isNoteDragging() && m_currNoteDragAction == kDragActionMoveBlock
        && TimelineUtils::getDragMoveAction(modifiers) == 1) {
        m_singState->setViewCursor(CursorFactory::QovCustomCursors::Clone);
        return;
    }
    // Also reached in the middle of a drag when the modifier is let go, which turns the clone
    // cursor back into the tool's own.
    if (SingPatternEditView *view = m_singState->view())
        view->setCursorByTool();
}

// ---- base questions --------------------------------------------------------------------------

double SingPatternEditGraphicsScene::sceneRectHeightProvider() const
{
    // Without a vertical scale the height is that of the normal tone count at the base scale, so
    // the scene still has an extent.
    if (!m_scaleCalcY)
        return RIRPianoScaleYAxisCalculator::kNormalToneCount
            * RIRPianoScaleYAxisCalculator::kScaleBase;
    return m_scaleCalcY->toneCount() * m_scaleCalcY->semitoneHeight();
}

QRectF SingPatternEditGraphicsScene::selectionRangeRectToDraw() const
{
    if (!m_singState || !m_singState->shouldShowSelectionBackground())
        return {};
    const auto [begin, end] = viewHorizontalSelectionRange();
    const QRectF rect = sceneRect();
    // The range covers the full scene height: ticks painted at x 200 and x 500 give a rectangle
    // 300 wide starting at 200.
    const double x = getPaintXForTick(begin);
    return {x, rect.top(), getPaintXForTick(end) - x, rect.height()};
}

QRectF SingPatternEditGraphicsScene::getCaretRect(int, int tick) const
{
    // An empty rectangle means that no caret is drawn, which is the case while it stands outside
    // the pattern.
    if (!m_singState || !m_singState->isCaretInPattern())
        return {};
    const QRectF rect = sceneRect();
    QStyle *style = QApplication::style();
    // A style may report a width of 0, which would make the caret invisible; at least 1 is used,
    // also when there is no style.
    const int width = std::max(1, style ? style->pixelMetric(QStyle::PM_TextCursorWidth) : 1);
    return {getPaintXForTick(tick), rect.top(), double(width), rect.height()};
}
