#pragma once

#include <QWidget>

class QWheelEvent;
class TimelineState;
class TimelineView;

// The ruler above a timeline view. For now it keeps its place and size and offers the
// requests the view listens to; the lanes and labels come later. GUI thread only.
class TimelineRulerWidget : public QWidget
{
    Q_OBJECT

public:
    TimelineRulerWidget(TimelineState *state, TimelineView *parent);

    TimelineState *state() const { return m_state; }
    QSize sizeHint() const override;

signals:
    void scaleChangeAsked(double factor);
    void alignTickToXAsked(double tick, double x);
    void scaleAndAlignAsked(double factor, double tick, double x);
    void scrollEventAsked(QWheelEvent *event);
    void clickSeekAsked(double seconds, double tick, bool shouldSetCaret);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TimelineState *m_state;
};
