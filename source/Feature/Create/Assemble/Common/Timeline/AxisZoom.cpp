/*
 * Turns zoom requests into steps on a logarithmic target and animates the axis calculator towards
 * it. change and scale store the anchor and set the gear; if the clamped target moves, the gear's
 * callback runs beforeStep and starts the animation, whose setter applies the factor and then
 * aligns the view. set bypasses the animation and updates the target without a callback.
 */
#include "Feature/Create/Assemble/Common/Timeline/AxisZoom.h"

#include <cmath>
#include <limits>
#include <utility>

#include "Base/Core/Animation/AnimationPathSVT.h"
#include "Base/Core/Log/QOVLog.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRScaleAxisCalculator.h"
#include "Test/Unit/TestManager.h"

namespace {

constexpr double kZoomStepSeconds = 0.15;

double animationTime(double seconds)
{
    const TestManager *manager = TestManager::instance();
    return manager ? manager->getAnimationTime(seconds) : seconds;
}

// ln of a zoom limit; a limit of 0 or less (or not a number) is no limit at all.
double logLimit(double limit, double none)
{
    // Written as a negated comparison so that NaN also counts as no limit.
    if (!(limit > 0) || !std::isfinite(limit))
        return none;
    return std::log(limit);
}

} // namespace

// The callbacks capture this, so the object must stay at its address. The calculator has to be
// available with a positive factor already here, since the gear starts from its logarithm.
AxisZoom::AxisZoom(
    CalcProvider calc, Align align, std::function<void()> beforeStep, const char *name)
    : m_calc(std::move(calc))
    , m_align(std::move(align))
    , m_name(name)
    , m_animation([this]() { return m_calc()->scaleFactor(); },
          [this](double value) {
              m_calc()->setScaleFactor(value);
              m_align(m_anchorValue, m_anchorPos);
          },
          AnimationPathSVT::OutCubic->clone())
    , m_gear([](double v) { return std::exp(v); },
          [this, beforeStep = std::move(beforeStep)](double from, double to) {
              if (beforeStep)
                  beforeStep();
              m_animation.animateTo(from, to, animationTime(kZoomStepSeconds));
          },
          [this]() {
              return logLimit(m_calc()->minScaleFactor(), -std::numeric_limits<double>::infinity());
          },
          [this]() {
              return logLimit(m_calc()->maxScaleFactor(), std::numeric_limits<double>::infinity());
          },
          std::log(m_calc()->scaleFactor()))
{ }

bool AxisZoom::acceptable(double value, const char *what) const
{
    if (value > 0 && std::isfinite(value))
        return true;
    QOV_LOG_WARN << "ignoring" << m_name << what << value;
    return false;
}

void AxisZoom::change(double multiplier, double anchorValue, double anchorPos)
{
    if (!acceptable(multiplier, "multiplier"))
        return;
    // Stored before the gear is set, because the animation reads the anchor at each step. It is
    // replaced even when the target is already at a limit and no new animation starts.
    m_anchorValue = anchorValue;
    m_anchorPos = anchorPos;
    // Adding logarithms multiplies the target: from target 2, a multiplier of 1.5 heads for 3,
    // even if the running animation is still showing 1.6.
    m_gear.set(std::log(multiplier) + m_gear.value());
}

void AxisZoom::scale(double factor, double anchorValue, double anchorPos)
{
    if (!acceptable(factor, "factor"))
        return;
    m_anchorValue = anchorValue;
    m_anchorPos = anchorPos;
    m_gear.set(std::log(factor));
}

void AxisZoom::set(double factor)
{
    m_calc()->setScaleFactor(factor);
    // The calculator refuses such factors; the target must not move for them either.
    if (factor > 0 && std::isfinite(factor))
        m_gear.setSilently(std::log(factor));
}
