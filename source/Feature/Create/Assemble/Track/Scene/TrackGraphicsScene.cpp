#include "Feature/Create/Assemble/Track/Scene/TrackGraphicsScene.h"

#include <algorithm>
#include <climits>

#include "Base/Core/Assert/QOVAssert.h"
#include "Component/Project/Pattern/BasePattern.h"
#include "Component/Project/Project.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRTrackScaleYAxisCalculator.h"
#include "Feature/Create/Assemble/Track/Scene/Pattern/PatternBaseGraphicsObject.h"
#include "Feature/Create/Assemble/Track/TrackViewState.h"

TrackGraphicsScene::TrackGraphicsScene(RIRTimelineScaleXAxisCalculator *scaleCalcX,
    RIRTrackScaleYAxisCalculator *scaleCalcY, TrackViewState *state, QObject *parent)
    : TimelineGraphicsScene(scaleCalcX, state, parent)
    , m_trackState(state)
    , m_scaleCalcY(scaleCalcY)
{
    if (m_scaleCalcY) {
        connect(m_scaleCalcY, &RIRScaleAxisCalculator::scaleChanged, this, [this] {
            syncSceneRect();
            relayoutObjects();
        });
    }
}

double TrackGraphicsScene::sceneRectHeightProvider() const
{
    const int rows = std::max(1, Project::instance()->trackCount());
    return m_scaleCalcY ? double(rows) * m_scaleCalcY->trackHeight() : 0.0;
}

QRectF TrackGraphicsScene::selectionRangeRectToDraw() const
{
    if (!m_trackState || !m_scaleCalcY || !m_trackState->hasViewHorizontalSelectionRange())
        return {};
    const auto [begin, end] = m_trackState->viewHorizontalSelectionRange();
    const auto rows = hasPreviewVerticalSelection() ? m_previewVerticalSelection
                                                    : m_trackState->verticalSelection();
    if (rows.first < 0 || rows.second < rows.first)
        return {};
    const double x1 = getPaintXForTick(begin);
    const double y1 = m_scaleCalcY->getPaintYForTrackIndex(rows.first);
    const double y2 = m_scaleCalcY->getPaintYForTrackIndex(rows.second + 1);
    return QRectF(x1, y1, getPaintXForTick(end) - x1, y2 - y1);
}

QRectF TrackGraphicsScene::getCaretRect(int track, int tick) const
{
    if (!m_scaleCalcY || track < 0)
        return {};
    const double x = getPaintXForTick(tick);
    return QRectF(
        x - 1.0, m_scaleCalcY->getPaintYForTrackIndex(track), 2.0, m_scaleCalcY->trackHeight());
}

// ---- pattern items ---------------------------------------------------------------------

void TrackGraphicsScene::addPatternItem(PatternBaseGraphicsObject *item)
{
    A_ASSERT(item);
    if (!item)
        return;
    addItem(item);
    if (item->pattern())
        m_patternItems.insert(item->pattern().get(), item);
    item->updatePosition();
}

void TrackGraphicsScene::removePatternItem(PatternBaseGraphicsObject *item)
{
    A_ASSERT(item);
    if (!item)
        return;
    const auto it = m_patternItems.find(item->pattern().get());
    if (it != m_patternItems.end() && it.value() == item)
        m_patternItems.erase(it);
    if (item->scene() == this)
        removeItem(item);
}

PatternBaseGraphicsObject *TrackGraphicsScene::getPatternItemFor(
    const std::shared_ptr<BasePattern> &pattern) const
{
    if (!pattern)
        return nullptr;
    return m_patternItems.value(pattern.get()).data();
}

QList<PatternBaseGraphicsObject *> TrackGraphicsScene::patternItems() const
{
    QList<PatternBaseGraphicsObject *> result;
    for (const auto &item : m_patternItems) {
        if (item)
            result.append(item.data());
    }
    return result;
}

// ---- selection -------------------------------------------------------------------------

QList<PatternBaseGraphicsObject *> TrackGraphicsScene::partiallySelectedPatternItems(
    bool allowLine) const
{
    QList<PatternBaseGraphicsObject *> result;
    if (!m_trackState || !m_trackState->isHorizontalSelectionRangeValid()
        || !m_trackState->isVerticalSelectionValid())
        return result;
    // Items in scene order, so that equal callers see equal lists.
    const QList<QGraphicsItem *> all = items(Qt::AscendingOrder);
    for (QGraphicsItem *graphicsItem : all) {
        auto *item = dynamic_cast<PatternBaseGraphicsObject *>(graphicsItem);
        if (item && item->isPartiallySelected(allowLine))
            result.append(item);
    }
    return result;
}

void TrackGraphicsScene::syncPatternSelectedStateWithSelectionRange()
{
    const bool valid = m_trackState && m_trackState->isHorizontalSelectionRangeValid()
        && m_trackState->isVerticalSelectionValid() && !m_trackState->isLineSelection();
    for (PatternBaseGraphicsObject *item : patternItems())
        item->setSelected(valid && item->isFullySelected());
}

void TrackGraphicsScene::buildSelectionRangeFromPatternSelectedState()
{
    if (!m_trackState)
        return;
    int begin = INT_MAX;
    int end = INT_MIN;
    int first = INT_MAX;
    int last = INT_MIN;
    for (PatternBaseGraphicsObject *item : patternItems()) {
        const int row = item->trackIndex();
        if (!item->isSelected() || row < 0)
            continue;
        begin = std::min(begin, item->viewPos(false));
        end = std::max(end, item->viewEnd(false));
        first = std::min(first, row);
        last = std::max(last, row);
    }
    if (first == INT_MAX)
        return;
    m_trackState->setHorizontalSelectionRange(double(begin), double(end), 0);
    m_trackState->setVerticalSelection({first, last});
}

bool TrackGraphicsScene::hasPreviewVerticalSelection() const
{
    return m_previewVerticalSelection.first >= 0 && m_previewVerticalSelection.second >= 0;
}

void TrackGraphicsScene::setPreviewVerticalSelection(const std::pair<int, int> &range)
{
    if (range == m_previewVerticalSelection)
        return;
    m_previewVerticalSelection = range;
    emit previewVerticalSelectionChanged();
    update();
}

void TrackGraphicsScene::discardPreviewVerticalSelection()
{
    setPreviewVerticalSelection({-1, -1});
}

std::pair<int, int> TrackGraphicsScene::viewVerticalSelection() const
{
    if (hasPreviewVerticalSelection())
        return m_previewVerticalSelection;
    return m_trackState ? m_trackState->verticalSelection() : std::make_pair(-1, -1);
}
