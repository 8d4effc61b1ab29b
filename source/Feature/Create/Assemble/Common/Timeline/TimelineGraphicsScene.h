#pragma once

#include <QColor>
#include <QLineF>
#include <QList>
#include <QRectF>

#include <functional>
#include <utility>

#include "Feature/Create/Assemble/Common/RIRGraphicsScene.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRTimelineScaleXAxisCalculator.h"

class TimelineState;

// The scene base of every time editor. The scene starts at a global tick (tickBegin) and is
// tickDur ticks long, so items work in scene-local ticks and seconds while the grid, the caret
// and the playback position stay global. It paints the background, the selection and the grid
// under the items and the playhead and caret over them, and keeps the preview of a selection
// range being dragged. The calculator and the state are not owned. GUI thread only.
class TimelineGraphicsScene : public RIRGraphicsScene
{
    Q_OBJECT

public:
    TimelineGraphicsScene(
        RIRTimelineScaleXAxisCalculator *calc, TimelineState *state, QObject *parent = nullptr);

    virtual QColor backgroundColor() const;
    virtual QColor selectionBackgroundColor() const;
    virtual double sceneRectHeightProvider() const = 0;
    virtual QRectF selectionRangeRectToDraw() const = 0;
    // Segments of the playhead to draw in black (over light items); none by default.
    virtual QList<QLineF> invertedPlayheadProvider(double position, const QLineF &playheadLine) const;
    virtual QRectF getCaretRect(int track, int tick) const = 0;

    TimelineState *state() const { return m_state; }
    RIRTimelineScaleXAxisCalculator *scaleCalcX() const { return m_scaleCalcX; }

    double tickBegin() const { return m_tickBegin; }
    void setTickBegin(double tickBegin);
    // The stored length, or the project's length when that is below 0.
    double tickDur() const;
    double realTickDur() const { return m_tickDur; }
    void setTickDur(double tickDur);
    int leftPadding() const { return m_leftPadding; }
    void setLeftPadding(int leftPadding);

    double sceneTickToGlobal(double tick) const;
    double globalTickToScene(double tick) const;
    double sceneTimeToGlobal(double seconds) const;
    double globalTimeToScene(double seconds) const;
    double tickToTimeLocal(double tick) const;
    double timeToTickLocal(double seconds) const;

    double getPaintXForTick(double tick) const;
    double getTickForPaintX(double x) const;
    double getPaintXForTime(double seconds) const;
    double getTimeForPaintX(double x) const;

    // Snapping works on global ticks so the grid follows the project's bars; the results
    // are scene ticks.
    int getCelledTickForTick(double tick, CellMode mode) const;
    int getCelledTickForPaintX(double x, CellMode mode) const;
    int getCellConsideredTickForTick(double tick, CellMode mode) const;
    int getCellConsideredTickForPaintX(double x, CellMode mode) const;

    bool isCaretInScene() const;
    // sceneRect() stretched vertically over the visible part of the scene.
    QRectF sceneRectEx() const;
    // The scene rectangle the viewport shows.
    QRectF visionRect() const;
    QRectF getCaretRect() const;

    // ---- preview of the horizontal selection range (scene ticks) -----------------------

    std::pair<double, double> previewHorizontalSelectionRange() const
    {
        return m_previewHorizontalSelectionRange;
    }
    bool hasPreviewHorizontalSelectionRange() const;
    // Ordered and clamped into the scene.
    void setPreviewHorizontalSelectionRange(const std::pair<double, double> &range);
    // Stored as given.
    void doSetPreviewHorizontalSelectionRange(const std::pair<double, double> &range);
    void discardPreviewHorizontalSelectionRange();
    std::pair<double, double> viewHorizontalSelectionRange() const;
    void commitPreviewHorizontalSelectionRange();

signals:
    void previewHorizontalSelectionRangeChanged();

public slots:
    void syncSceneRect();
    void relayoutObjects();

protected:
    void drawBackground(QPainter *painter, const QRectF &rect) override;
    // drawBackground's layers (all opaque) with each colour passed through tint: what a
    // translucent fill over them makes of them, painted in one pass instead of blending the
    // fill over every pixel.
    void drawBackgroundLayers(
        QPainter *painter, const QRectF &rect, const std::function<QColor(const QColor &)> &tint);
    void drawForeground(QPainter *painter, const QRectF &rect) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;

private:
    // Time of tickBegin in the project's tempo map.
    double timeBegin() const;
    // The repaint strip of a playhead at a global time.
    QRectF playheadStrip(double globalSeconds) const;
    double playheadX(double globalSeconds) const;
    bool shouldWithholdMouseEvent(QGraphicsSceneMouseEvent *event) const;

    RIRTimelineScaleXAxisCalculator *m_scaleCalcX;
    TimelineState *m_state;
    double m_tickBegin = 0.0;
    double m_tickDur = -1.0;
    int m_leftPadding = 0;
    std::pair<double, double> m_previewHorizontalSelectionRange{-1.0, -1.0};
};
