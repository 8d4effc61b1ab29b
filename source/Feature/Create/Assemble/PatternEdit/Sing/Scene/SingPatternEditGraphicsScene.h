#pragma once

#include <QHash>
#include <QList>

#include <array>
#include <map>
#include <memory>
#include <utility>

#include "Feature/Create/Assemble/Common/Timeline/TimelineGraphicsScene.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditEnums.h"

class SingNote;
class SingNoteGraphicsObject;
class SingPatternEditState;

// The piano roll's scene: one item per note of the shown pattern, found by note, and three
// sort caches (see SingPatternEditEnums) that file every item under its present value so
// that range look-ups need no scan. Edits that move a value must tell the matching cache,
// with the value the item was filed under. The scene owns its note items. GUI thread only.
class SingPatternEditGraphicsScene : public TimelineGraphicsScene
{
    Q_OBJECT

public:
    using ResortBase = SingPatternEditEnums::SingPatternEditSceneResortBase;
    using SortCache = std::multimap<int, SingNoteGraphicsObject *>;

    SingPatternEditGraphicsScene(RIRTimelineScaleXAxisCalculator *calc, SingPatternEditState *state,
        QObject *parent = nullptr);
    ~SingPatternEditGraphicsScene() override;

    SingPatternEditState *singState() const { return m_singState; }

    // Takes ownership; an item already present is only re-sorted.
    void addNoteItem(SingNoteGraphicsObject *item);
    SingNoteGraphicsObject *getNoteItemFor(const std::shared_ptr<SingNote> &note) const;
    // In the order of the last resort (Entity at first).
    const QList<SingNoteGraphicsObject *> &noteItems() const { return m_noteItems; }
    // Hands the item back to the caller, who deletes it; null or unknown items change nothing.
    void removeNoteItem(SingNoteGraphicsObject *item);
    // Removes and deletes every note item.
    void clearNoteItems();

    void resortNoteItems(ResortBase base);
    ResortBase resortBase() const { return m_resortBase; }

    void updateNoteItemEntitySortCacheOn(SingNoteGraphicsObject *item, int oldPos);
    void updateNoteItemViewSortCacheOn(SingNoteGraphicsObject *item, int oldViewPos);
    void updateNoteItemSnapshotSortCacheOn(SingNoteGraphicsObject *item, int oldSnapshot);
    const SortCache &sortCache(ResortBase base) const { return m_caches.at(base); }
    // The value the item is filed under in that cache at present.
    static int sortKey(const SingNoteGraphicsObject *item, ResortBase base);

    double sceneRectHeightProvider() const override;
    QRectF selectionRangeRectToDraw() const override;
    QRectF getCaretRect(int track, int tick) const override;

    // ---- commit and discard of previews ------------------------------------------------

    // ---- painting ----------------------------------------------------------------------

    // ---- pointer and key routing, caret clicks, press selection, menu --------------------

private:
    // ---- commit and discard of previews (private) ----------------------------------------

    // ---- painting (private) ------------------------------------------------------------

    // ---- pointer and key routing (private) -----------------------------------------------

    void updateSortCacheOn(ResortBase base, SingNoteGraphicsObject *item, int oldKey);
    // Drops every reference to the item without reading it (it may be half destroyed).
    void forgetNoteItem(const QObject *item);

    SingPatternEditState *m_singState;
    QList<SingNoteGraphicsObject *> m_noteItems;
    QHash<std::shared_ptr<SingNote>, SingNoteGraphicsObject *> m_itemOfNote;
    std::array<SortCache, SingPatternEditEnums::kResortBaseCount> m_caches;
    ResortBase m_resortBase = SingPatternEditEnums::Entity;
};
