#pragma once

#include <QHash>
#include <QList>
#include <QPointer>

#include <memory>
#include <utility>

#include "Feature/Create/Assemble/Common/Timeline/TimelineGraphicsScene.h"

class BasePattern;
class PatternBaseGraphicsObject;
class RIRTrackScaleYAxisCalculator;
class TrackViewState;

// The arrangement's scene: one row per track of the live project, one item per pattern,
// indexed by its pattern. The selection is a tick range (the state's horizontal selection)
// times a track range (the state's vertical selection). The calculators and the state are
// not owned. GUI thread only.
class TrackGraphicsScene : public TimelineGraphicsScene
{
    Q_OBJECT

public:
    TrackGraphicsScene(RIRTimelineScaleXAxisCalculator *scaleCalcX,
        RIRTrackScaleYAxisCalculator *scaleCalcY, TrackViewState *state, QObject *parent = nullptr);

    TrackViewState *trackState() const { return m_trackState; }
    RIRTrackScaleYAxisCalculator *scaleCalcY() const { return m_scaleCalcY; }

    double sceneRectHeightProvider() const override;
    QRectF selectionRangeRectToDraw() const override;
    QRectF getCaretRect(int track, int tick) const override;

    // ---- pattern items -----------------------------------------------------------------

    // Adds the item and indexes it by its pattern (a pattern has at most one item: an
    // older item of the same pattern is only dropped from the index).
    void addPatternItem(PatternBaseGraphicsObject *item);
    // Removes the item from the scene and the index; the caller deletes it.
    void removePatternItem(PatternBaseGraphicsObject *item);
    // Null when the pattern has no item here.
    PatternBaseGraphicsObject *getPatternItemFor(const std::shared_ptr<BasePattern> &pattern) const;
    QList<PatternBaseGraphicsObject *> patternItems() const;

    // ---- selection ---------------------------------------------------------------------

    // Items that overlap the selection (PatternBaseGraphicsObject::isPartiallySelected).
    QList<PatternBaseGraphicsObject *> partiallySelectedPatternItems(bool allowLine) const;
    // Selects exactly the items that lie wholly inside the selection.
    void syncPatternSelectedStateWithSelectionRange();
    // The selection becomes the smallest one enclosing the selected items; unchanged when
    // none is selected.
    void buildSelectionRangeFromPatternSelectedState();

    // A track range being dragged; (-1, -1) when none.
    std::pair<int, int> previewVerticalSelection() const { return m_previewVerticalSelection; }
    bool hasPreviewVerticalSelection() const;
    void setPreviewVerticalSelection(const std::pair<int, int> &range);
    void discardPreviewVerticalSelection();
    // The preview track range while one is set, else the state's.
    std::pair<int, int> viewVerticalSelection() const;

    // The pattern drag in progress: 0 none, 2 left clip, 3 right clip, 4 move.
    int currPatternDragAction() const { return m_currPatternDragAction; }
    void setCurrPatternDragAction(int action) { m_currPatternDragAction = action; }
    void resetCurrPatternDragAction() { m_currPatternDragAction = 0; }

signals:
    void previewVerticalSelectionChanged();

private:
    TrackViewState *m_trackState;
    RIRTrackScaleYAxisCalculator *m_scaleCalcY;
    QHash<const BasePattern *, QPointer<PatternBaseGraphicsObject>> m_patternItems;
    std::pair<int, int> m_previewVerticalSelection {-1, -1};
    int m_currPatternDragAction = 0;
};
