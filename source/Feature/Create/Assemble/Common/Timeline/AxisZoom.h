#pragma once

#include <functional>

#include "Base/Core/Animation/Animation.h"
#include "Feature/Create/Assemble/Common/Timeline/Gear.h"

class RIRScaleAxisCalculator;

// The animated zoom of one axis of a time editor: a gear over the natural log of the axis
// calculator's factor (held within its limits), whose steps animate the factor over 0.15 s
// while align keeps an anchor (a tick or a pitch at a viewport position) in place.
// GUI thread only.
class AxisZoom
{
public:
    using CalcProvider = std::function<RIRScaleAxisCalculator *()>;
    using Align = std::function<void(double anchorValue, double anchorPos)>;

    // beforeStep runs when a step starts (may be empty); name tells the axis in warnings.
    AxisZoom(CalcProvider calc, Align align, std::function<void()> beforeStep, const char *name);

    // Zooms by a multiplier of the current target, animated.
    void change(double multiplier, double anchorValue, double anchorPos);
    // Zooms to an absolute factor, animated.
    void scale(double factor, double anchorValue, double anchorPos);
    // Applies a factor at once and brings the target along silently.
    void set(double factor);

    // The target factor (what the running animation heads for).
    double targetFactor() const { return m_gear.output(); }
    bool isAnimating() const { return m_animation.isRunning(); }

private:
    bool acceptable(double value, const char *what) const;

    CalcProvider m_calc;
    Align m_align;
    const char *m_name;
    double m_anchorValue = 0;
    double m_anchorPos = 0;
    Animation<double> m_animation;
    Gear<double, double> m_gear;
};
