#pragma once

#include <QListWidget>

#include "Base/Core/Scroll/AnimationScroller.h"
#include "Base/Core/Scroll/IWheelEventWidget.h"

// A list widget that eases mouse-wheel notches; a third of the sensitivity reaches the
// scroller, since a list scrolls by items. GUI thread only.
class AnimationListWidget : public QListWidget, public IWheelEventWidget
{
    Q_OBJECT

public:
    explicit AnimationListWidget(QWidget *parent = nullptr);

    void baseWheelEvent(QWheelEvent *event) override;

    float sensitivity() const { return m_sensitivity; }
    void setSensitivity(float sensitivity) { m_sensitivity = sensitivity; }
    void setAnimationTime(double seconds);

protected:
    void wheelEvent(QWheelEvent *event) override;

private:
    AnimationScroller m_scroller;
    float m_sensitivity = 1.0f;
};
