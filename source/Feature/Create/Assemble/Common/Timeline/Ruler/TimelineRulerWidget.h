#pragma once

#include <QPointF>
#include <QWidget>

#include "Base/Core/ActionFocus/ActionFocus.h"
#include "Feature/Create/Assemble/Common/Timeline/Ruler/TimelineRulerGlobalState.h"

class QMouseEvent;
class QPainter;
class QWheelEvent;
class RIRTimelineScaleXAxisCalculator;
class TimelineRulerLoopRangeWidget;
class TimelineRulerTempoWidget;
class TimelineState;
class TimelineView;

// The ruler above a timeline view: bar and beat labels with grid ticks, the selection band,
// click-to-seek, drag to scroll or zoom, and wheel zoom. It carries the loop lane on top and
// the tempo lane below it. GUI thread only.
class TimelineRulerWidget : public QWidget
{
    Q_OBJECT

public:
    TimelineRulerWidget(TimelineState *state, TimelineView *parent);

    static TimelineRulerPrivate::TimelineRulerGlobalState *gState();
    TimelineState *state() const { return m_state; }
    RIRTimelineScaleXAxisCalculator *scaleCalcX() const;
    TimelineRulerLoopRangeWidget *loopRangeWidget() const { return m_loopRangeWidget; }
    TimelineRulerTempoWidget *tempoWidget() const { return m_tempoWidget; }
    ActionFocus::Focusable baseFocus() const { return m_baseFocus; }
    void setBaseFocus(ActionFocus::Focusable focus) { m_baseFocus = focus; }

    QFont labelFont() const;
    QFontMetricsF labelFontMetrics() const;
    double maxFontWidth() const;
    double maxFontHeight() const;
    double pointFontWidth() const;
    double fontDescent() const;

    int getBarCount() const;
    bool hasNegativeLabel() const;
    int getBarLabelLogicWidth() const;
    int getBarLabelIgnoreSpace(int spacing) const;
    static bool shouldDrawBarLabel(int step, int barLabel);
    bool shouldDrawBeatLabel() const;

    QSize sizeHint() const override;

signals:
    void scaleChangeAsked(double factor);
    void alignTickToXAsked(double tick, double x);
    void scaleAndAlignAsked(double factor, double tick, double x);
    void scrollEventAsked(QWheelEvent *event);
    void clickSeekAsked(double seconds, double tick, bool shouldSetCaret);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // What paintEvent draws, on the caller's painter: rulers that draw over it share one
    // painter per frame instead of opening a second one on the widget.
    void paintRuler(QPainter &painter, const QRect &dirty);

private:
    void hoverUpdate(const QPointF &pos);
    void anchorGesture(const QPointF &globalPos, double tick);
    TimelineView *view() const;

    TimelineState *m_state;
    TimelineRulerLoopRangeWidget *m_loopRangeWidget = nullptr;
    TimelineRulerTempoWidget *m_tempoWidget = nullptr;
    int m_dragMode = 0;
    int m_hoverArea = 0;
    bool m_middleDrag = false;
    double m_anchorTick = -1;
    QPointF m_anchorPoint;
    QPointF m_lastPoint;
    double m_anchorScale = 1;
    bool m_zooming = false;
    ActionFocus::Focusable m_baseFocus = ActionFocus::None;
};
