#include "Feature/Create/Assemble/PatternEdit/Sing/Scene/SingPatternEditGraphicsScene.h"

#include "Base/Core/Log/QOVLog.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRPianoScaleYAxisCalculator.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/SingNoteGraphicsObject.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"

SingPatternEditGraphicsScene::SingPatternEditGraphicsScene(
    RIRTimelineScaleXAxisCalculator *calc, SingPatternEditState *state, QObject *parent)
    : TimelineGraphicsScene(calc, state, parent)
    , m_singState(state)
{ }

SingPatternEditGraphicsScene::~SingPatternEditGraphicsScene()
{
    // QGraphicsScene deletes the items after this destructor; their destroyed signals must
    // not reach the half-destroyed scene.
    for (SingNoteGraphicsObject *item : std::as_const(m_noteItems))
        disconnect(item, nullptr, this, nullptr);
}

void SingPatternEditGraphicsScene::addNoteItem(SingNoteGraphicsObject *item)
{
    if (!item || !item->note()) {
        QOV_LOG_WARN << "a note item without a note is not added";
        return;
    }
    if (!m_noteItems.contains(item)) {
        if (SingNoteGraphicsObject *other = m_itemOfNote.value(item->note()))
            QOV_LOG_CRITICAL << "a second item for one note" << other << item;
        if (item->QGraphicsItem::scene() != this)
            addItem(item);
        m_noteItems.append(item);
        m_itemOfNote.insert(item->note(), item);
        for (int base = 0; base < SingPatternEditEnums::kResortBaseCount; ++base)
            m_caches[base].emplace(sortKey(item, ResortBase(base)), item);
        connect(
            item, &QObject::destroyed, this, [this](QObject *object) { forgetNoteItem(object); });
    }
    resortNoteItems(m_resortBase);
}

SingNoteGraphicsObject *SingPatternEditGraphicsScene::getNoteItemFor(
    const std::shared_ptr<SingNote> &note) const
{
    return m_itemOfNote.value(note, nullptr);
}

void SingPatternEditGraphicsScene::removeNoteItem(SingNoteGraphicsObject *item)
{
    if (!item || !m_noteItems.contains(item))
        return;
    disconnect(item, nullptr, this, nullptr);
    forgetNoteItem(item);
    removeItem(item);
}

void SingPatternEditGraphicsScene::clearNoteItems()
{
    const QList<SingNoteGraphicsObject *> items = m_noteItems;
    for (SingNoteGraphicsObject *item : items) {
        removeNoteItem(item);
        delete item;
    }
}

void SingPatternEditGraphicsScene::resortNoteItems(ResortBase base)
{
    m_resortBase = base;
    QList<SingNoteGraphicsObject *> sorted;
    sorted.reserve(m_noteItems.size());
    for (const auto &entry : m_caches.at(base))
        sorted.append(entry.second);
    m_noteItems = sorted;
}

void SingPatternEditGraphicsScene::updateNoteItemEntitySortCacheOn(
    SingNoteGraphicsObject *item, int oldPos)
{
    updateSortCacheOn(SingPatternEditEnums::Entity, item, oldPos);
}

void SingPatternEditGraphicsScene::updateNoteItemViewSortCacheOn(
    SingNoteGraphicsObject *item, int oldViewPos)
{
    updateSortCacheOn(SingPatternEditEnums::View, item, oldViewPos);
}

void SingPatternEditGraphicsScene::updateNoteItemSnapshotSortCacheOn(
    SingNoteGraphicsObject *item, int oldSnapshot)
{
    updateSortCacheOn(SingPatternEditEnums::Snapshot, item, oldSnapshot);
}

int SingPatternEditGraphicsScene::sortKey(const SingNoteGraphicsObject *item, ResortBase base)
{
    switch (base) {
    case SingPatternEditEnums::Entity:
        return item->note() ? item->note()->pos() : 0;
    case SingPatternEditEnums::Snapshot:
        return item->shadowPosSnapshot();
    case SingPatternEditEnums::View:
        return item->viewPos();
    }
    return 0;
}

void SingPatternEditGraphicsScene::updateSortCacheOn(
    ResortBase base, SingNoteGraphicsObject *item, int oldKey)
{
    if (!item || !m_noteItems.contains(item))
        return;
    SortCache &cache = m_caches[base];
    bool found = false;
    const auto [first, last] = cache.equal_range(oldKey);
    for (auto it = first; it != last; ++it) {
        if (it->second == item) {
            cache.erase(it);
            found = true;
            break;
        }
    }
    if (!found) {
        // Filed under another value (a preview moved it meanwhile): find it the slow way so
        // the cache holds it exactly once.
        QOV_LOG_DEBUG << "note item not filed under" << oldKey << "in sort cache" << int(base);
        for (auto it = cache.begin(); it != cache.end(); ++it) {
            if (it->second == item) {
                cache.erase(it);
                break;
            }
        }
    }
    cache.emplace(sortKey(item, base), item);
}

void SingPatternEditGraphicsScene::forgetNoteItem(const QObject *item)
{
    for (int i = 0; i < m_noteItems.size(); ++i) {
        if (static_cast<const QObject *>(m_noteItems.at(i)) == item) {
            m_noteItems.removeAt(i);
            break;
        }
    }
    for (auto it = m_itemOfNote.begin(); it != m_itemOfNote.end(); ++it) {
        if (static_cast<const QObject *>(it.value()) == item) {
            m_itemOfNote.erase(it);
            break;
        }
    }
    for (SortCache &cache : m_caches) {
        for (auto it = cache.begin(); it != cache.end(); ++it) {
            if (static_cast<const QObject *>(it->second) == item) {
                cache.erase(it);
                break;
            }
        }
    }
}

double SingPatternEditGraphicsScene::sceneRectHeightProvider() const
{
    return RIRPianoScaleYAxisCalculator::kNormalToneCount
        * RIRPianoScaleYAxisCalculator::kScaleBase;
}

QRectF SingPatternEditGraphicsScene::selectionRangeRectToDraw() const
{
    if (!state() || !state()->hasViewHorizontalSelectionRange())
        return {};
    const auto [begin, end] = state()->viewHorizontalSelectionRange();
    const double x = getPaintXForTick(begin);
    return {x, 0.0, getPaintXForTick(end) - x, sceneRectHeightProvider()};
}

QRectF SingPatternEditGraphicsScene::getCaretRect(int, int tick) const
{
    const double x = getPaintXForTick(tick);
    return {x - 1.0, 0.0, 2.0, sceneRectHeightProvider()};
}
