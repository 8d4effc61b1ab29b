#pragma once

#include <QRect>
#include <QWidget>

class TimelineView;

// Transparent layer over a timeline view's viewport on which the view paints its rubber band.
// GUI thread only.
class RubberBandLayer : public QWidget
{
    Q_OBJECT

public:
    explicit RubberBandLayer(TimelineView *parent);

    QRect rubberBandRect() const { return m_rubberBandRect; }
    void setRubberBandRect(const QRect &rect);
    bool rubberBanding() const { return m_rubberBanding; }
    void setRubberBanding(bool on);
    TimelineView *tlView() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRect m_rubberBandRect;
    bool m_rubberBanding = false;
};
