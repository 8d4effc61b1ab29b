#pragma once

#include <QAbstractSlider>
#include <QPoint>
#include <QRect>

// The thin translucent scroll bar that an editor view draws over its viewport. It pages
// only by dragging its slider (a click beside it belongs to the widgets underneath) and,
// when enabled, offers a zoom handle at each end of the slider whose drag is reported as a
// length ratio. GUI thread only.
class RIRGraphicsViewScrollBar : public QAbstractSlider
{
    Q_OBJECT

public:
    // Which end of the visible range a handle zoom keeps in place.
    enum UserScaleChangeAnchor {
        AnchorBegin = 0,
        AnchorEnd = 1,
    };
    Q_ENUM(UserScaleChangeAnchor)

    // What the pointer is over.
    enum HoverArea {
        HoverNone = 0,
        HoverSlider = 1,
        HoverStartHandle = 2,
        HoverEndHandle = 3,
    };

    RIRGraphicsViewScrollBar(QWidget *parent, Qt::Orientation orientation);

    bool userCanChangeScale() const { return m_userCanChangeScale; }
    // Takes effect at the owning view's next layout.
    void setUserCanChangeScale(bool on) { m_userCanChangeScale = on; }

    QSize sizeHint() const override;

    // Geometry along the bar, in pixels.
    double availableSpace() const;
    double sliderLength() const;
    double sliderBegin() const;
    QRect sliderRect() const;
    // The slider with the handle zones around it.
    QRect areaRect() const;

    int hoverArea() const { return m_hoverArea; }
    int determineMouseOverArea(const QPoint &position) const;
    bool isPressed() const { return m_pressed; }

signals:
    // A drag of the slider body is about to move the value.
    void valueChangedByUser();
    void userAskChangeScaleBegin(RIRGraphicsViewScrollBar::UserScaleChangeAnchor anchor);
    // The new slider length over the one at the press.
    void userAskChangeScale(double ratio);
    void userAskChangeScaleEnd();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int length() const;
    int thickness() const;
    int along(const QPoint &point) const;
    // Follows the pointer while no button is down.
    void updateHover(const QPoint &position);

    bool m_userCanChangeScale = false;
    int m_hoverArea = HoverNone;
    bool m_pressed = false;
    QPoint m_pressPosition;
    int m_pressValue = 0;
    int m_pressPageStep = 0;
    double m_pressSliderLength = 0;
};
