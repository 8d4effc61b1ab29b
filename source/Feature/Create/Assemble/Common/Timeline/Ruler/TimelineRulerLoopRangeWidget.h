#pragma once

#include <QWidget>

#include "Base/UIKit/Dragger/FunctionDragger.h"

class QMouseEvent;
class QPaintEvent;
class QWheelEvent;
class RIRTimelineScaleXAxisCalculator;
class TimelineRulerWidget;
class TimelineState;

// The loop range lane at the top of a ruler: draws the grid ticks and the project's loop
// range, drags its start, end or whole range in whole beats, and toggles looping when the
// bar is clicked. Loop edits write the project directly and only mark it modified; they
// are not undoable. GUI thread only.
class TimelineRulerLoopRangeWidget : public QWidget
{
    Q_OBJECT

public:
    enum DragMode { None = 0, StartHandle = 1, EndHandle = 2, WholeRange = 3 };

    TimelineRulerLoopRangeWidget(TimelineState *state, TimelineRulerWidget *parent);
    ~TimelineRulerLoopRangeWidget() override;

    TimelineState *state() const { return m_state; }
    RIRTimelineScaleXAxisCalculator *scaleCalcX() const;

    QSize sizeHint() const override;

    int dragMode() const { return m_dragMode; }
    int hoverArea() const { return m_hoverArea; }
    bool isControlAllowed() const { return m_controlAllowed; }

signals:
    // A press and the release of the whole range only.
    void loopPressed();
    void loopReleased();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void hoverUpdate(const QPointF &pos);
    void onRangeDragMove(double value);
    void onStartDragMove(double value);
    void onEndDragMove(double value);
    void onHorizontalScroll();
    void commitLoopChange();
    // Global tick under a lane x.
    double globalTickForX(double x) const;
    // Lane x of a global tick.
    double xForGlobalTick(double tick) const;

    TimelineState *m_state;
    int m_dragMode = None;
    int m_hoverArea = None;
    FunctionDragger<double, double> *m_rangeDragger;
    FunctionDragger<double, double> *m_startDragger;
    FunctionDragger<double, double> *m_endDragger;
    int m_pressTick = 0;
    int m_startAtPress = 0;
    int m_endAtPress = 0;
    bool m_loopWasOn = false;
    bool m_moved = false;
    bool m_controlAllowed = true;
};
