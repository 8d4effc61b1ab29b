/*
 * Keeps one graphics item for each pattern of the project's tracks, turns item selection into tick
 * and track ranges and back, and paints the rows behind the items and the overlays before them.
 * Signals of the track view state drive it: an added track creates items and synthesis groups, a
 * removed one drops them, and a mere move only lays the items out again. Items are registered in a
 * list, a map by pattern and lists by transparent id, which addPatternItem, removePatternItem and
 * forgetPatternItem must change together. Costly work such as index rebuilds, relayouts and the
 * current pattern's reset is only flagged, then done once when the undo stack's index moves or the
 * event loop turns.
 */
#include "Feature/Create/Assemble/Track/Scene/TrackGraphicsScene.h"

#include <QCursor>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QTransform>

#include <algorithm>
#include <climits>
#include <cmath>

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Core/Log/QOVLog.h"
#include "Component/AudioModel/RIRAudioEngine.h"
#include "Component/Project/Pattern/BasePattern.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/Track/PatternTrack.h"
#include "Component/Project/Track/SingTrack.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSGroup.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSManager.h"
#include "Feature/Create/Assemble/Common/RIRGraphicsView.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRTrackScaleYAxisCalculator.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineUtils.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineView.h"
#include "Feature/Create/Assemble/Track/Scene/Pattern/PatternBaseGraphicsObject.h"
#include "Feature/Create/Assemble/Track/Scene/Pattern/PatternGraphicsObjectFactory.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackView.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackUtils.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "Feature/Create/UndoStack/PatternSelectionCommands.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"
#include "Feature/Export/Midi/ExportMidiManager.h"

namespace {

const QColor kSelectedTrackBand(0x64, 0x68, 0x76);
constexpr double kSelectedTrackBandOpacity = 0.2;

// The selected tracks' translucent band over the rows, as the rows are painted without the
// layered tint.
void paintSelectedTrackBands(QPainter *painter, const QList<QRectF> &bands)
{
    painter->setPen(Qt::NoPen);
    painter->setBrush(kSelectedTrackBand);
    painter->setOpacity(kSelectedTrackBandOpacity);
    painter->drawRects(bands);
}

// What the band makes of an opaque colour under it, blended by the raster engine itself so
// that the tinted layers match the band pixel for pixel. GUI thread only.
QColor selectedTrackTint(const QColor &under)
{
    // Keyed by the colour underneath, so each distinct colour is blended once and later frames
    // only look it up. Black, for instance, comes out near (20, 21, 24), a fifth of the band's
    // colour.
    static QHash<QRgb, QRgb> tints;
    const QRgb key = under.rgba();
    if (const auto found = tints.constFind(key); found != tints.cend())
        return QColor::fromRgba(*found);
    QImage pixels(16, 1, QImage::Format_ARGB32_Premultiplied);
    pixels.fill(under);
    {
        // The inner scope ends the painter before the pixel is read back.
        QPainter painter(&pixels);
        paintSelectedTrackBands(&painter, {QRectF(pixels.rect())});
    }
    const QRgb tinted = pixels.pixel(8, 0);
    // Bounds the cache: once past 256 entries it is emptied and fills again from the colours still
    // in use.
    if (tints.size() > 256)
        tints.clear();
    tints.insert(key, tinted);
    return QColor::fromRgba(tinted);
}

// 3.0 passes; 3.5, infinity and NaN do not. The size limit keeps accepted coordinates far inside
// the range of int.
bool wholeValue(double v)
{
    return std::isfinite(v) && v == std::floor(v) && std::abs(v) < double(INT_MAX / 4);
}

// The rows of rect that the bands tint, in order, merged where they meet; none (and false)
// unless they can be painted as tinted layers: the painter only moves by whole pixels, and
// each band crosses the whole width of rect on whole pixel rows and overlaps no other, where
// a translucent band would blend twice.
bool tintedRows(const QPainter *painter, const QRectF &rect, const QList<QRectF> &bands,
    QList<std::pair<double, double>> *rows)
{
    // A scaled or rotated painter, a shift by part of a pixel, antialiasing or a painter opacity
    // below 1 would each make the layered tint differ from a blended band, so the caller falls
    // back to blending.
    const QTransform device = painter->deviceTransform();
    if (painter->testRenderHint(QPainter::Antialiasing) || device.type() > QTransform::TxTranslate
        || !wholeValue(device.dx()) || !wholeValue(device.dy()) || painter->opacity() != 1.0)
        return false;
    QList<std::pair<double, double>> spans;
    for (const QRectF &band : bands) {
        const QRectF inside = band & rect;
        if (inside.isEmpty())
            continue;
        // Compared exactly on purpose: a band that stops short of either side would leave columns
        // the stripes must not tint.
        if (inside.left() != rect.left() || inside.right() != rect.right()
            || !wholeValue(inside.top()) || !wholeValue(inside.bottom()))
            return false;
        spans.append({inside.top(), inside.bottom()});
    }
    // Sorted by top, so each span needs comparing with the last merged one only. Spans 0-60 and
    // 60-120 become 0-120, while 0-60 and 50-110 overlap and refuse the whole attempt.
    std::sort(spans.begin(), spans.end());
    for (const auto &span : spans) {
        if (!rows->isEmpty() && span.first < rows->last().second)
            return false;
        if (!rows->isEmpty() && span.first == rows->last().second)
            rows->last().second = span.second;
        else
            rows->append(span);
    }
    // A stripe's lines are drawn as columns only from 2 px on; the stroke of a shorter one
    // need not light the rows of the whole line.
    double top = rect.top();
    // Walks the plain gaps and tinted runs from the top; a gap of exactly 0 is fine, one between 0
    // and 2 pixels is not.
    for (const auto &[from, to] : std::as_const(*rows)) {
        if ((from > top && from - top < 2.0) || to - from < 2.0)
            return false;
        top = to;
    }
    // The plain remainder under the last run obeys the same limit. When no band lies inside rect,
    // rows stays empty and the result can still be true: the caller then paints one plain stripe.
    return !(top < rect.bottom() && rect.bottom() - top < 2.0);
}

// A negative id marks a transparent item that no id list holds; it is then found only in
// m_patternItems.
bool isIndexedTransparent(const PatternBaseGraphicsObject *item)
{
    return item->shouldBeActionTransparent() && item->actionTransparentId() >= 0;
}

void visionUpdate(TrackViewState *state)
{
    if (TimelineView *view = state ? state->view() : nullptr)
        view->visionUpdate();
}

} // namespace

TrackGraphicsScene::TrackGraphicsScene(RIRTimelineScaleXAxisCalculator *scaleCalcX,
    RIRTrackScaleYAxisCalculator *scaleCalcY, TrackViewState *state, QObject *parent)
    : TimelineGraphicsScene(scaleCalcX, state, parent)
    , m_trackState(state)
    , m_scaleCalcY(scaleCalcY)
{
    // Set before the first syncSceneRect, so that the rectangle is computed with the padding in
    // place.
    setLeftPadding(12);
    syncSceneRect();
    if (m_scaleCalcY) {
        connect(m_scaleCalcY, &RIRScaleAxisCalculator::scaleChanged, this, [this] {
            syncSceneRect();
            relayoutObjects();
        });
    }
    // A step ends with the stack's index moving: what its commands left for the end runs.
    if (RIRUndoStack *stack = RIRUndoStack::instance())
        connect(stack, &QUndoStack::indexChanged, this, &TrackGraphicsScene::flushStepEndWork);
    if (!m_trackState)
        return;
    // A current pattern chosen after the command asked for the reset is the newer word.
    connect(m_trackState, &TrackViewState::currentPatternChanged, this,
        [this] { m_currentPatternResetPending = false; });
    // Connected ahead of connectSynthesisUpkeep: Qt runs slots in the order of connection, so when
    // a track is added the scene has its items before the synthesis groups are made.
    connectTrackModel();
    connectRequests();
    connectMergeRequest();
    if (ExportMidiManager *exporter = ExportMidiManager::instance())
        exporter->registerTrackViewState(m_trackState);
    // A file dragged over the view keeps its place under the pointer while the content scrolls.
    if (auto *view = qobject_cast<RIRGraphicsView *>(parent)) {
        // Scrolling moves the content without a mouse event, so the pointer's position is read
        // afresh and mapped through the view at each scroll step.
        const auto follow = [this, view] {
            const QPoint inViewport = view->viewport()->mapFromGlobal(QCursor::pos());
            updateDropImportPatternPos(view->mapToSceneF(QPointF(inViewport)));
        };
        connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, follow);
        connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this, follow);
    }

    connect(m_trackState, &TimelineState::projectDurationExpanded, this, [this] {
        syncSceneRect();
        invalidate(QRectF(), AllLayers);
        update();
        if (TimelineView *view = m_trackState->view())
            view->fakeResize();
    });
    connect(m_trackState, &TrackViewState::verticalSelectionChanged, this,
        [this] { visionUpdate(m_trackState); });
    connect(m_trackState, &TrackViewState::isRecordingChanged, this, [this] {
        invalidate(QRectF(), AllLayers);
        visionUpdate(m_trackState);
    });

    connectSynthesisUpkeep();

    // The playback shortcut would start the transport under a pattern being dragged.
    if (RIRAudioEngine *engine = RIRAudioEngine::instance()) {
        engine->registerCanProcessPlaybackShortcutPred(this, [this] {
            // The source is a QPointer, which turns null when the dragged item is destroyed, so a
            // drag that ends that way does not keep the shortcut blocked.
            if (!m_currPatternDragActionSource)
                return true;
            QOV_LOG_DEBUG << "Forbid canProcessShortcut, currPatternDragActionSource="
                          << m_currPatternDragActionSource.data();
            return false;
        });
    }
}

TrackGraphicsScene::~TrackGraphicsScene()
{
    // The base deletes the items after this body, when the lists are gone already.
    for (PatternBaseGraphicsObject *item : std::as_const(m_patternItems))
        disconnect(item, &QObject::destroyed, this, nullptr);
    m_patternItems.clear();
    m_itemsByPattern.clear();
    m_transparentItemsById.clear();
}

// ---- model signals ---------------------------------------------------------------------

void TrackGraphicsScene::connectTrackModel()
{
    connect(m_trackState, &TrackViewState::trackAdded, this,
        [this](std::shared_ptr<BaseTrack> track, bool move) { onTrackAdded(track, move); });
    connect(m_trackState, &TrackViewState::trackRemoved, this,
        [this](std::shared_ptr<BaseTrack> track, int, bool move) { onTrackRemoved(track, move); });
}

void TrackGraphicsScene::onTrackAdded(const std::shared_ptr<BaseTrack> &track, bool move)
{
    // A move is a reorder of tracks whose items exist already, and the number of rows stays the
    // same; only the layout at the end applies to it.
    if (!move) {
        syncSceneRect();
        if (const auto patternTrack = std::dynamic_pointer_cast<PatternTrack>(track)) {
            patternTrack->foreachPattern([this, &patternTrack](
                                             std::shared_ptr<BasePattern> pattern) {
                // Leaves before the timer below as well, so a pattern that already has an item is
                // not announced a second time from here.
                if (m_itemsByPattern.contains(pattern))
                    return;
                if (PatternBaseGraphicsObject *item = PatternGraphicsObjectFactory::create(
                        scaleCalcX(), m_scaleCalcY, m_trackState, patternTrack, pattern, nullptr))
                    addPatternItem(item);
                // After every handler of the track: the other listeners then find the track
                // in place before its patterns arrive.
                QPointer<TrackViewState> state(m_trackState);
                // The lambda holds the track and pattern by shared pointer and the state by a
                // guarded one. With the scene as context, the call is dropped if the scene is gone
                // by then.
                QTimer::singleShot(0, this, [state, patternTrack, pattern] {
                    // The project may have moved on meanwhile (another load, a deleted track).
                    if (state && patternTrack->containsPattern(pattern)
                        && Project::instance()->getTrackIndex(patternTrack) >= 0)
                        emit state->patternAdded(patternTrack, pattern);
                });
            });
        }
    }
    relayoutObjects();
}

void TrackGraphicsScene::onTrackRemoved(const std::shared_ptr<BaseTrack> &track, bool move)
{
    if (!move) {
        syncSceneRect();
        if (const auto patternTrack = std::dynamic_pointer_cast<PatternTrack>(track)) {
            patternTrack->foreachPattern([this](std::shared_ptr<BasePattern> pattern) {
                if (PatternBaseGraphicsObject *item = m_itemsByPattern.value(pattern)) {
                    // Unregistered before it is deleted: this cuts the destroyed connection and
                    // takes the item out of the scene, so the delete finds no list still pointing
                    // at it.
                    removePatternItem(item);
                    delete item;
                }
            });
        }
    }
    relayoutObjects();
}

void TrackGraphicsScene::connectSynthesisUpkeep()
{
    // A project load announces each sing pattern twice (with its track, then by itself): a
    // pattern keeps the group it has, so a running synthesis of it is not thrown away.
    const auto addGroupIfNone
        = [](const std::shared_ptr<SingTrack> &track, const std::shared_ptr<SingPattern> &pattern) {
              SVSManager *manager = SVSManager::instance();
              // An existing group is left untouched. Without a manager, or for a null pattern,
              // which the cast in the patternAdded handler can yield, nothing happens.
              if (!manager || !pattern || manager->getGroup(pattern))
                  return;
              if (SVSGroup *group = manager->addGroup(track, pattern))
                  group->resetNotes();
          };
    const auto groupOf = [](const std::shared_ptr<BasePattern> &pattern) -> SVSGroup * {
        SVSManager *manager = SVSManager::instance();
        const auto sing = std::dynamic_pointer_cast<SingPattern>(pattern);
        return manager && sing ? manager->getGroup(sing) : nullptr;
    };

    // A reordered track keeps its groups, and so its synthesis results; the removal handler below
    // ignores moves for the same reason.
    connect(m_trackState, &TrackViewState::trackAdded, this,
        [addGroupIfNone](std::shared_ptr<BaseTrack> track, bool move) {
            const auto sing = std::dynamic_pointer_cast<SingTrack>(track);
            if (move || !sing)
                return;
            sing->foreachPattern(
                [&](std::shared_ptr<SingPattern> pattern) { addGroupIfNone(sing, pattern); });
        });
    connect(m_trackState, &TrackViewState::trackRemoved, this,
        [](std::shared_ptr<BaseTrack> track, int, bool move) {
            const auto sing = std::dynamic_pointer_cast<SingTrack>(track);
            SVSManager *manager = SVSManager::instance();
            if (move || !sing || !manager)
                return;
            sing->foreachPattern(
                [manager](std::shared_ptr<SingPattern> pattern) { manager->removeGroup(pattern); });
        });
    connect(m_trackState, &TrackViewState::patternAdded, this,
        [addGroupIfNone](
            std::shared_ptr<PatternTrack> track, std::shared_ptr<BasePattern> pattern) {
            const auto sing = std::dynamic_pointer_cast<SingTrack>(track);
            if (sing)
                addGroupIfNone(sing, std::dynamic_pointer_cast<SingPattern>(pattern));
        });
    connect(m_trackState, &TrackViewState::patternRemoved, this,
        [](std::shared_ptr<PatternTrack> track, std::shared_ptr<BasePattern> pattern) {
            const auto singPattern = std::dynamic_pointer_cast<SingPattern>(pattern);
            SVSManager *manager = SVSManager::instance();
            if (manager && std::dynamic_pointer_cast<SingTrack>(track) && singPattern)
                manager->removeGroup(singPattern);
        });
    // Geometry changes come in a pair of signals: the group is marked dirty before the change and
    // reads its notes again after it.
    connect(m_trackState, &TrackViewState::patternGeometryAboutToModified, this,
        [groupOf](std::shared_ptr<PatternTrack>, std::shared_ptr<BasePattern> pattern) {
            if (SVSGroup *group = groupOf(pattern))
                group->setAllDirty();
        });
    connect(m_trackState, &TrackViewState::patternGeometryModified, this,
        [groupOf](std::shared_ptr<PatternTrack>, std::shared_ptr<BasePattern> pattern, bool) {
            if (SVSGroup *group = groupOf(pattern))
                group->resetNotes();
        });
    connect(m_trackState, &TrackViewState::trackSingerChanged, this,
        [groupOf](std::shared_ptr<SingTrack> track, bool noNeedToMarkDirty) {
            if (noNeedToMarkDirty || !track)
                return;
            track->foreachPattern([&groupOf](std::shared_ptr<SingPattern> pattern) {
                if (SVSGroup *group = groupOf(pattern))
                    group->setAllDirty();
            });
        });
}

// ---- hooks of the timeline scene -------------------------------------------------------

double TrackGraphicsScene::sceneRectHeightProvider() const
{
    if (!m_scaleCalcY)
        return 0.0;
    // One row more than there are tracks, so an empty row stays below the last one. Three tracks
    // of height 80 give 320.
    return double(m_scaleCalcY->trackHeight()) * (Project::instance()->trackCount() + 1);
}

QRectF TrackGraphicsScene::selectionRangeRectToDraw() const
{
    if (!m_scaleCalcY)
        return {};
    const auto [begin, end] = viewHorizontalSelectionRange();
    const auto [first, last] = viewVerticalSelection();
    const QPointF topLeft(getPaintXForTick(begin), m_scaleCalcY->getPaintYForTrackIndex(first));
    // The last track is part of the selection, so its row height is added: a range from 1 to 1 is
    // one row high, not empty.
    const QPointF bottomRight(getPaintXForTick(end),
        m_scaleCalcY->getPaintYForTrackIndex(last) + m_scaleCalcY->trackHeight());
    return QRectF(topLeft, bottomRight);
}

QList<QLineF> TrackGraphicsScene::invertedPlayheadProvider(
    double position, const QLineF &playheadLine) const
{
    Q_UNUSED(position)
    const QRectF selection = selectionRangeRectToDraw();
    // The edges count as inside, so a playhead standing exactly on the start or end of the
    // selection is still inverted.
    if (playheadLine.x1() < selection.left() || playheadLine.x1() > selection.right())
        return {};
    // Cuts the playhead line to the selection's height; outside those rows it keeps its normal
    // colour.
    return {QLineF(playheadLine.x1(), std::max(playheadLine.y1(), selection.top()),
        playheadLine.x2(), std::min(playheadLine.y2(), selection.bottom()))};
}

QRectF TrackGraphicsScene::getCaretRect(int track, int tick) const
{
    if (!m_scaleCalcY)
        return {};
    // Never under one pixel, whatever width the style reports, so that the caret stays visible.
    const int width = std::max(1, style()->pixelMetric(QStyle::PM_TextCursorWidth));
    return QRectF(getPaintXForTick(tick), m_scaleCalcY->getPaintYForTrackIndex(track), width,
        m_scaleCalcY->trackHeight());
}

// ---- pattern items ---------------------------------------------------------------------

bool TrackGraphicsScene::havePreview() const
{
    return std::any_of(m_patternItems.cbegin(), m_patternItems.cend(),
        [](const PatternBaseGraphicsObject *item) { return item->isPreview(); });
}

// Registers an item and hands it to the scene, which owns it from addItem on. A second call with
// the same item only refreshes its position, so no list holds it twice.
void TrackGraphicsScene::addPatternItem(PatternBaseGraphicsObject *item)
{
    A_ASSERT(item);
    if (!item)
        return;
    if (m_patternItems.contains(item)) {
        item->updatePosition();
        return;
    }
    addItem(item);
    m_patternItems.append(item);
    ++m_patternItemsRevision;
    // Only ordinary items enter the map by pattern. A transparent one may stand for the same
    // pattern, and getPatternItemFor must not return it in place of the real item.
    if (!item->shouldBeActionTransparent()) {
        if (item->pattern())
            m_itemsByPattern.insert(item->pattern(), item);
    } else if (isIndexedTransparent(item)) {
        m_transparentItemsById[item->actionTransparentId()].append(item);
    }
    // Covers an item deleted elsewhere. The signal comes from QObject's destructor, when the
    // derived parts are gone, so the handler may compare the address but not call the item.
    connect(
        item, &QObject::destroyed, this, [this](QObject *object) { forgetPatternItem(object); });
    if (item->isPreview() || item->isClipActionTgt())
        notePreviewTouched(item);
    item->updatePosition();
    // An index grown past its depth sorts the items into too few leaves.
    if (itemIndexMethod() == BspTreeIndex && bspTreeDepth() < fittingIndexDepth()
        && !m_indexRebuildPending) {
        m_indexRebuildPending = true;
        scheduleStepEndWork();
    }
}

// Undoes the registration without deleting: after removeItem the item belongs to the caller. An
// item that is not registered is ignored.
void TrackGraphicsScene::removePatternItem(PatternBaseGraphicsObject *item)
{
    if (!item || !m_patternItems.contains(item))
        return;
    disconnect(item, &QObject::destroyed, this, nullptr);
    // Removing from the BSP index walks the tree for the item's old bounds, which a preview
    // may have moved; without an index the removal is exact. The index is built again once
    // the step ends, so a step removing many items builds it once.
    if (itemIndexMethod() == BspTreeIndex) {
        setItemIndexMethod(NoIndex);
        m_indexRebuildPending = true;
        scheduleStepEndWork();
    }
    removeItem(item);
    m_patternItems.removeOne(item);
    ++m_patternItemsRevision;
    // The entry is erased only if it points at this item, since a transparent item or a
    // replacement may share the pattern with the registered one.
    const auto it = m_itemsByPattern.find(item->pattern());
    if (it != m_itemsByPattern.end() && it.value() == item)
        m_itemsByPattern.erase(it);
    // By address in every list: the item's id may have changed since it was added.
    for (auto &list : m_transparentItemsById)
        list.removeAll(item);
}

void TrackGraphicsScene::clearPatternItems()
{
    // Disconnected first, because clear() deletes the items and each destroyed signal would
    // otherwise search the lists again. The lists are emptied before it too, so nothing called
    // during the deletion finds a dying item.
    for (PatternBaseGraphicsObject *item : std::as_const(m_patternItems))
        disconnect(item, &QObject::destroyed, this, nullptr);
    m_patternItems.clear();
    ++m_patternItemsRevision;
    m_itemsByPattern.clear();
    m_transparentItemsById.clear();
    clear();
}

void TrackGraphicsScene::forgetPatternItem(const QObject *object)
{
    const auto matches = [object](const PatternBaseGraphicsObject *item) {
        return static_cast<const QObject *>(item) == object;
    };
    m_patternItems.removeIf(matches);
    ++m_patternItemsRevision;
    m_itemsByPattern.removeIf([object](const auto &entry) {
        return static_cast<const QObject *>(entry.value()) == object;
    });
    for (auto &list : m_transparentItemsById)
        list.removeIf(matches);
}

// Sets a flag only, so a step of many commands that each ask for a layout costs one pass.
void TrackGraphicsScene::relayoutObjectsAtStepEnd()
{
    m_relayoutPending = true;
    scheduleStepEndWork();
}

void TrackGraphicsScene::resetCurrentPatternAtStepEnd()
{
    m_currentPatternResetPending = true;
    scheduleStepEndWork();
}

void TrackGraphicsScene::scheduleStepEndWork()
{
    // Commands may run outside the stack, whose index then never moves.
    if (m_stepEndWorkScheduled)
        return;
    m_stepEndWorkScheduled = true;
    // A fallback beside the undo stack's signal. If that signal has flushed already, the timer
    // finds the flags down and does nothing. The scheduled flag drops first, so a request made
    // during the flush gets a new timer.
    QTimer::singleShot(0, this, [this] {
        m_stepEndWorkScheduled = false;
        flushStepEndWork();
    });
}

void TrackGraphicsScene::flushStepEndWork()
{
    // Each flag drops before its work: the work's signals may reach code that asks again.
    if (m_indexRebuildPending) {
        m_indexRebuildPending = false;
        fitItemIndex();
    }
    if (m_relayoutPending) {
        m_relayoutPending = false;
        relayoutObjects();
    }
    if (m_currentPatternResetPending) {
        m_currentPatternResetPending = false;
        if (m_trackState)
            PatternSelectionSnapshot::resetCurrentPatternIndexByCurrentSelection(m_trackState);
    }
}

int TrackGraphicsScene::fittingIndexDepth() const
{
    // Qt's own choice: about one item a leaf, at least 32 leaves.
    const qsizetype count = std::max<qsizetype>(1, m_patternItems.size());
    // 20 items need 4.3 levels and get the minimum of 5; 1000 items need 9.97 and get 10, that is
    // 1024 leaves.
    return std::max(5, int(std::ceil(std::log2(double(count)))));
}

void TrackGraphicsScene::fitItemIndex()
{
    // Qt fixes an index's depth at its first indexing, however few items it had then, and a
    // new index learns the scene rectangle only when the rectangle next changes; without
    // both, every item would sit in one leaf and each frame would visit them all.
    const bool fresh = itemIndexMethod() != BspTreeIndex;
    if (fresh)
        setItemIndexMethod(BspTreeIndex);
    const int depth = fittingIndexDepth();
    // Setting the depth makes Qt build the index again, so it is left alone when it fits already.
    if (bspTreeDepth() != depth)
        setBspTreeDepth(depth);
    // Sent by hand with an unchanged rectangle, for the new index to pick up. Other listeners of
    // the signal receive it as well.
    if (fresh)
        emit sceneRectChanged(sceneRect());
}

PatternBaseGraphicsObject *TrackGraphicsScene::getPatternItemFor(
    const std::shared_ptr<BasePattern> &pattern) const
{
    return pattern ? m_itemsByPattern.value(pattern) : nullptr;
}

void TrackGraphicsScene::clearActionTransparentPatterns(int id)
{
    // A copy, because removePatternItem edits the very lists these items come from. The id -1
    // takes the items of every id; any other negative id is a caller's mistake.
    QList<PatternBaseGraphicsObject *> items;
    if (id == -1) {
        for (const auto &list : std::as_const(m_transparentItemsById))
            items.append(list);
    } else if (id >= 0) {
        items = m_transparentItemsById.value(id);
    } else {
        A_ASSERT(false);
        return;
    }
    for (PatternBaseGraphicsObject *item : std::as_const(items))
        removePatternItem(item);
}

// ---- selection -------------------------------------------------------------------------

QList<PatternBaseGraphicsObject *> TrackGraphicsScene::selectedPatternItems() const
{
    QList<PatternBaseGraphicsObject *> result;
    // Starts from Qt's own selected flags, unlike the three methods below, which ask each item how
    // it lies in the selection range. The filter drops graphics items that are not registered
    // patterns.
    const QList<QGraphicsItem *> selected = selectedItems();
    for (QGraphicsItem *graphicsItem : selected) {
        auto *item = dynamic_cast<PatternBaseGraphicsObject *>(graphicsItem);
        if (item && m_patternItems.contains(item))
            result.append(item);
    }
    return result;
}

QList<PatternBaseGraphicsObject *> TrackGraphicsScene::fullySelectedPatternItems() const
{
    QList<PatternBaseGraphicsObject *> result;
    for (PatternBaseGraphicsObject *item : m_patternItems) {
        if (item->isFullySelected())
            result.append(item);
    }
    return result;
}

QList<PatternBaseGraphicsObject *> TrackGraphicsScene::partiallySelectedPatternItems(
    bool allowLine) const
{
    QList<PatternBaseGraphicsObject *> result;
    for (PatternBaseGraphicsObject *item : m_patternItems) {
        if (item->isPartiallySelected(allowLine))
            result.append(item);
    }
    return result;
}

QList<PatternBaseGraphicsObject *> TrackGraphicsScene::strictPartiallySelectedPatternItems(
    bool allowLine) const
{
    QList<PatternBaseGraphicsObject *> result;
    for (PatternBaseGraphicsObject *item : m_patternItems) {
        if (item->isStrictPartiallySelected(allowLine))
            result.append(item);
    }
    return result;
}

void TrackGraphicsScene::syncPatternSelectedStateWithSelectionRange()
{
    // Gathered before the flags are cleared, so that changes of the flags cannot affect which
    // items are taken. clearSelection here clears the scene's selected items, not the range in the
    // track state.
    const QList<PatternBaseGraphicsObject *> fully = fullySelectedPatternItems();
    clearSelection();
    for (PatternBaseGraphicsObject *item : fully)
        item->setSelected(true);
}

void TrackGraphicsScene::buildSelectionRangeFromPatternSelectedState()
{
    if (!m_trackState)
        return;
    const QList<PatternBaseGraphicsObject *> selected = selectedPatternItems();
    // With no item selected the range is dropped, unless it is a line selection, which covers no
    // pattern and so must survive.
    if (selected.isEmpty()) {
        if (!m_trackState->isLineSelection())
            m_trackState->clearSelection();
        return;
    }
    // Start values that any item replaces; the list is not empty here. Items at 0-480 on track 1
    // and 960-1440 on track 3 give ticks 0 to 1440 and tracks 1 to 3, with whatever lies between
    // them.
    int begin = INT_MAX;
    int end = INT_MIN;
    int first = INT_MAX;
    int last = INT_MIN;
    for (const PatternBaseGraphicsObject *item : selected) {
        begin = std::min(begin, item->viewPos(false));
        end = std::max(end, item->viewEnd(false));
        first = std::min(first, item->viewTrackIndex(false));
        last = std::max(last, item->viewTrackIndex(false));
    }
    m_trackState->setHorizontalSelectionRange({double(begin), double(end)}, 0);
    m_trackState->setVerticalSelection({first, last});
}

bool TrackGraphicsScene::hasPreviewVerticalSelection() const
{
    return m_previewVerticalSelection.first >= 0 && m_previewVerticalSelection.second >= 0;
}

void TrackGraphicsScene::setPreviewVerticalSelection(const std::pair<int, int> &range)
{
    const int count = Project::instance()->trackCount();
    // Ends in any order and beyond the tracks are accepted: with four tracks, {5, -1} becomes {0,
    // 3}. Without a track both ends become -1, which reads as no preview.
    const auto clamp = [count](int index) { return std::min(std::max(index, 0), count - 1); };
    doSetPreviewVerticalSelection(
        {clamp(std::min(range.first, range.second)), clamp(std::max(range.first, range.second))});
}

void TrackGraphicsScene::doSetPreviewVerticalSelection(const std::pair<int, int> &range)
{
    // An unchanged range returns early, so a drag that stays within the same rows sends no signal
    // and repaints nothing.
    if (range == m_previewVerticalSelection)
        return;
    m_previewVerticalSelection = range;
    emit previewVerticalSelectionChanged();
    update();
}

void TrackGraphicsScene::discardPreviewVerticalSelection()
{
    doSetPreviewVerticalSelection({-1, -1});
}

std::pair<int, int> TrackGraphicsScene::viewVerticalSelection() const
{
    // A preview in progress hides the stored selection without changing it; once discarded, the
    // stored one shows again. A pair of -1 means no selection.
    if (hasPreviewVerticalSelection())
        return m_previewVerticalSelection;
    return m_trackState ? m_trackState->verticalSelection() : std::make_pair(-1, -1);
}

// ---- the pattern drag in progress ------------------------------------------------------

void TrackGraphicsScene::setCurrPatternDragActionSource(QPointer<PatternBaseGraphicsObject> source)
{
    // Setting the same source again is silent, so listeners hear only real changes, the reset to
    // null included.
    if (source.data() == m_currPatternDragActionSource.data())
        return;
    m_currPatternDragActionSource = source;
    emit currPatternDragActionTargetChanged();
}

void TrackGraphicsScene::resetCurrPatternDragActionSource()
{
    setCurrPatternDragActionSource(nullptr);
}

// ---- drawing ---------------------------------------------------------------------------

void TrackGraphicsScene::drawBackground(QPainter *painter, const QRectF &rect)
{
    if (!m_scaleCalcY || !m_trackState) {
        TimelineGraphicsScene::drawBackground(painter, rect);
        return;
    }
    const QRectF area = sceneRectEx();
    const int height = m_scaleCalcY->trackHeight();

    QList<QLineF> separators;
    const int count = Project::instance()->trackCount();
    separators.reserve(count);
    // Starts at 1: each track has a line at its lower edge, and nothing is drawn above the first.
    for (int i = 1; i <= count; ++i) {
        const double y = m_scaleCalcY->getPaintYForTrackIndex(i);
        separators.append(QLineF(area.x(), y, area.x() + area.width(), y));
    }
    const auto drawSeparators = [&](const QColor &color) {
        painter->save();
        painter->setPen(color);
        painter->drawLines(separators);
        painter->restore();
    };

    const QList<int> selectedTracks = m_trackState->selectedTrackIDs();
    QList<QRectF> bands;
    bands.reserve(selectedTracks.size());
    for (int index : selectedTracks)
        bands.append(QRectF(
            area.x(), m_scaleCalcY->getPaintYForTrackIndex(index), sceneRect().width(), height));

    // The selected rows are painted as the layers in the colours the translucent band makes
    // of them, stripe by stripe from the top, each pixel once: blending the band over the rows
    // costs a selected song's frame more than all its patterns. A stripe's lines reach one row
    // into the next, whose fill covers them.
    QList<std::pair<double, double>> rows;
    // A line between pixel rows could not be assigned to one stripe, so all of them must lie on
    // whole rows for the fast way.
    const bool separatorsWhole = std::all_of(separators.cbegin(), separators.cend(),
        [](const QLineF &line) { return wholeValue(line.y1()); });
    if (!bands.isEmpty() && separatorsWhole && tintedRows(painter, rect, bands, &rows)) {
        const auto tint = [](const QColor &under) { return selectedTrackTint(under); };
        double top = rect.top();
        // Paints from top down to bottom and then moves top on, so the calls must come in order
        // and without gaps. An empty stripe paints no background.
        const auto stripe = [&](double bottom, bool tinted, bool last) {
            if (bottom > top) {
                drawBackgroundLayers(painter, QRectF(rect.left(), top, rect.width(), bottom - top),
                    tinted ? std::function<QColor(const QColor &)>(tint) : nullptr);
            }
            QList<QLineF> own;
            for (const QLineF &line : separators) {
                // A line on a boundary belongs to the stripe below, whose fill would otherwise
                // cover it. With rows of 60 and only the second selected, the line at 60 is drawn
                // in the tinted stripe and the one at 120 in the plain one. The first stripe also
                // takes lines above rect, the last those at or below its end.
                if ((line.y1() >= top || top == rect.top()) && (line.y1() < bottom || last))
                    own.append(line);
            }
            if (!own.isEmpty()) {
                painter->save();
                // The blended way lays its band over the black lines too, so here the line colour
                // gets the same tint.
                painter->setPen(tinted ? tint(Qt::black) : QColor(Qt::black));
                painter->drawLines(own);
                painter->restore();
            }
            top = bottom;
        };
        // Each turn paints the plain gap before a selected run, possibly of no height, and then
        // the run itself. The rest below the last run follows after the loop.
        for (const auto &[from, to] : rows) {
            stripe(from, false, false);
            stripe(to, true, to >= rect.bottom());
        }
        if (top < rect.bottom())
            stripe(rect.bottom(), false, true);
        return;
    }

    TimelineGraphicsScene::drawBackground(painter, rect);
    // Drawn before the bands, which then tint the lines together with the rows.
    drawSeparators(Qt::black);
    if (bands.isEmpty())
        return;
    painter->save();
    paintSelectedTrackBands(painter, bands);
    painter->restore();
}

void TrackGraphicsScene::drawForeground(QPainter *painter, const QRectF &rect)
{
    TimelineGraphicsScene::drawForeground(painter, rect);
    if (!m_scaleCalcY || !m_trackState)
        return;
    const QRectF area = sceneRectEx();

    // Needs both a running recording and a target track; -1 stands for none, and no row is marked
    // then.
    const int recordTrack = m_trackState->recordTargetTrackIdx();
    if (m_trackState->isRecording() && recordTrack != -1) {
        painter->save();
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(0xEB, 0x57, 0x57));
        painter->setOpacity(0.2);
        painter->drawRect(QRectF(area.x(), m_scaleCalcY->getPaintYForTrackIndex(recordTrack),
            area.width(), m_scaleCalcY->trackHeight()));
        painter->restore();
    }

    if (m_currPatternDragAction == 4 && TimelineUtils::getDragMoveAction() == 1) {
        painter->save();
        painter->setBrush(Qt::NoBrush);
        painter->setPen(Qt::white);
        painter->setOpacity(0.5);
        // The guide stands at the start of the horizontal selection as currently shown, preview
        // included, and runs over the height of the exposed rectangle.
        const double x = getPaintXForTick(viewHorizontalSelectionRange().first);
        const QRectF r = rect & (sceneRect() | rect);
        if (r.width() != 0 || r.height() != 0)
            painter->drawLine(QLineF(x, r.top(), x, r.bottom()));
        painter->restore();
    }

    const double x900 = getPaintXForTime(TrackUtils::kMaxProjectSeconds);
    // Skipped entirely while the exposed part ends before the project's longest allowed time, as
    // it does in frames away from that point.
    if (rect.right() > x900) {
        painter->save();
        painter->setOpacity(0.5);
        painter->setBrush(Qt::black);
        painter->setPen(Qt::white);
        // From the limit to the scene's width. The text box below sits 14 in from either side and
        // 10 from top and bottom, hence the 28 and 20 taken off its size.
        const double width = sceneRect().width() - x900;
        painter->fillRect(QRectF(x900, 0, width, area.height()), Qt::black);
        painter->drawText(QRectF(x900 + 14, 10, width - 28, area.height() - 20),
            Qt::AlignLeft | Qt::AlignTop, tr("到达工程最大时长"));
        painter->restore();
    }
}
