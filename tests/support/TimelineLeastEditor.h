#pragma once

// The least concrete time editor (state, scene and view) for programs that paint a timeline
// without a real editor: benchmarks and the timeline demo. Header-only so that each program
// compiles it against its own engine front.

#include <QRectF>

#include <functional>

#include "Feature/Create/Assemble/Common/Timeline/TimelineGraphicsScene.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineState.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineView.h"

class LeastTimelineState : public TimelineState
{
public:
    void caretSetSelectionHandler(int, int) override { }
};

// A scene of a fixed height whose selection range and caret span that whole height, as the
// arrangement's do.
class LeastTimelineScene : public TimelineGraphicsScene
{
public:
    LeastTimelineScene(RIRTimelineScaleXAxisCalculator *calc, TimelineState *state, double height)
        : TimelineGraphicsScene(calc, state)
        , m_height(height)
    { }

    double sceneRectHeightProvider() const override { return m_height; }
    QRectF selectionRangeRectToDraw() const override
    {
        if (!state()->hasViewHorizontalSelectionRange())
            return {};
        const auto [begin, end] = state()->viewHorizontalSelectionRange();
        const double xs = getPaintXForTick(begin);
        return {xs, 0.0, getPaintXForTick(end) - xs, m_height};
    }
    // tick is a scene tick.
    QRectF getCaretRect(int, int tick) const override
    {
        const double x = getPaintXForTick(tick);
        return {x - 1.0, 0.0, 2.0, m_height};
    }

private:
    double m_height;
};

// A view without vertical zoom; the grid setting and the largest zoom factor are fixed.
class LeastTimelineView : public TimelineView
{
public:
    class NoYScaler : public YScaler
    {
    public:
        void set(double) override { }
    };

    LeastTimelineView(TimelineState *state, int gridSetting, double maxFactor)
        : TimelineView(
            [gridSetting] { return gridSetting; }, [maxFactor] { return maxFactor; }, state)
    { }

    YScaler *scalerY() override { return &m_yScaler; }

private:
    NoYScaler m_yScaler;
};
