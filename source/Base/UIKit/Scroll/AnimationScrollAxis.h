#pragma once

#include "Base/Core/Animation/Animation.h"
#include "Base/UIKit/Scroll/ScrollAxis.h"

// A ScrollAxis that scrolls and zooms with eased (quadratic ease-out) animations on the
// animation clock. The final* getters answer for the state the running animations head
// for. Durations are in seconds of the animation clock. GUI thread only.
class AnimationScrollAxis : public ScrollAxis
{
    Q_OBJECT

public:
    AnimationScrollAxis();
    ~AnimationScrollAxis() override;

    // Re-anchors at `pos` at once; a running move goes on undisturbed on screen.
    void setCenter(double pos);
    // Zooms from the final factor to `factor`; 0 seconds or less applies it at once.
    void scale(double factor, double seconds);
    // Scrolls the final view by `pixels`, as far as the content allows.
    void move(double pixels, double seconds);
    // Moves so that the anchor ends at view pixel `pixel`.
    void moveCenterTo(double pixel, double seconds);
    // Moves so that `pixels` content pixels end hidden before the view's start.
    void moveMinTo(double pixels, double seconds);
    // Moves so that `pixels` content pixels end hidden after the view's end.
    void moveMaxTo(double pixels, double seconds);

    double finalScaleFactor() const;
    double finalCenterPixel() const;
    double finalScalePixel() const;
    double finalHidePixel() const;
    double finalMinHidePixel() const;
    double finalMaxHidePixel() const;
    double finalPos2Pixel(double pos) const;
    double finalPixel2Pos(double pixel) const;
    double finalViewMinPos() const;
    double finalViewMaxPos() const;

signals:
    void onScaleAnimationEnd();
    void onMoveAnimationEnd();

private:
    Animation<double> m_scaleAnimation;
    Animation<double> m_moveAnimation;
    // Targets of the last started animations; until one has started, the final state is
    // the current one.
    bool m_scaleStarted = false;
    bool m_moveStarted = false;
    double m_scaleTarget = 1;
    double m_moveTarget = 0;
    // Re-anchoring shifts both ends of the move animation by this much without restarting
    // its timing.
    double m_moveShift = 0;
};
