#pragma once

#include <QWidget>

class TimelineState;
class TimelineView;

// The tempo marker lane of a ruler, below the loop lane. For now it only holds its place.
// GUI thread only.
class TimelineRulerTempoWidget : public QWidget
{
    Q_OBJECT

public:
    TimelineRulerTempoWidget(TimelineState *state, TimelineView *view, QWidget *parent = nullptr);

    TimelineState *state() const { return m_state; }
    TimelineView *view() const { return m_view; }
    QSize sizeHint() const override;

private:
    TimelineState *m_state;
    TimelineView *m_view;
};
