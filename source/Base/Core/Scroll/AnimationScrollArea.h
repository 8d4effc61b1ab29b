/*
 * Pairs a QScrollArea with its own AnimationScroller.
 */
#pragma once

#include <QScrollArea>

#include "Base/Core/Scroll/AnimationScroller.h"
#include "Base/Core/Scroll/IWheelEventWidget.h"

// A scroll area that eases mouse-wheel notches. GUI thread only.
class AnimationScrollArea : public QScrollArea, public IWheelEventWidget
{
    Q_OBJECT

public:
    explicit AnimationScrollArea(QWidget *parent = nullptr);

    void baseWheelEvent(QWheelEvent *event) override;

    float sensitivity() const { return m_sensitivity; }
    // Scales the animated steps: 0.5 turns a step of 120 into 60. The scroller gets the value with
    // the next wheel event, so a motion under way keeps the old one.
    void setSensitivity(float sensitivity) { m_sensitivity = sensitivity; }
    void setAnimationTime(double seconds);

protected:
    void wheelEvent(QWheelEvent *event) override;

private:
    AnimationScroller m_scroller;
    float m_sensitivity = 1.0f;
};
