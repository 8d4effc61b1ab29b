#include "Base/UIKit/Scroll/AnimationScrollAxis.h"

#include <algorithm>
#include <cmath>

#include "Base/Core/Animation/AnimationPathSVT.h"
#include "Base/Core/Log/QOVLog.h"
#include "Test/Unit/TestManager.h"

AnimationScrollAxis::AnimationScrollAxis()
    : m_scaleAnimation([this] { return scaleFactor(); },
        [this](double factor) {
            _scale(factor);
            sendSignals();
        },
        AnimationPathSVT::EaseOut->clone())
    , m_moveAnimation([this] { return centerPixel() - m_moveShift; },
          [this](double pixel) {
              _moveCenterTo(pixel + m_moveShift);
              sendSignals();
          },
          AnimationPathSVT::EaseOut->clone())
{
    connect(&m_scaleAnimation, &AbstractAnimation::onEnd, this,
        &AnimationScrollAxis::onScaleAnimationEnd);
    connect(&m_moveAnimation, &AbstractAnimation::onEnd, this,
        &AnimationScrollAxis::onMoveAnimationEnd);
}

AnimationScrollAxis::~AnimationScrollAxis()
{
    // The members stop as they go; listeners must not hear of it from a half-gone axis.
    disconnect(&m_scaleAnimation, nullptr, this, nullptr);
    disconnect(&m_moveAnimation, nullptr, this, nullptr);
}

void AnimationScrollAxis::setCenter(double pos)
{
    const double before = centerPixel();
    _setCenter(pos);
    sendSignals();
    m_moveShift += centerPixel() - before;
}

void AnimationScrollAxis::scale(double factor, double seconds)
{
    if (!std::isfinite(factor) || factor <= 0) {
        QOV_LOG_WARN << "refused scale factor" << factor;
        return;
    }
    if (TestManager *testManager = TestManager::instance())
        seconds = testManager->getAnimationTime(seconds);
    const double from = finalScaleFactor();
    m_scaleStarted = true;
    m_scaleTarget = factor;
    m_scaleAnimation.animateTo(from, factor, seconds);
    if (seconds <= 0)
        m_scaleTarget = scaleFactor();
}

void AnimationScrollAxis::move(double pixels, double seconds)
{
    const double finalScale = finalScaleFactor();
    const double finalHidden = finalMinHidePixel();
    const double target = std::max(
        0.0, std::min(std::max(size() * finalScale - viewPixel(), 0.0), finalHidden + pixels));
    if (target == finalHidden)
        return;
    const double from = centerPixel();
    m_moveShift = 0;
    m_moveStarted = true;
    m_moveTarget = centerPos() * finalScale - target;
    m_moveAnimation.animateTo(from, m_moveTarget, seconds);
    if (seconds <= 0)
        m_moveTarget = centerPixel();
}

void AnimationScrollAxis::moveCenterTo(double pixel, double seconds)
{
    move(finalCenterPixel() - pixel, seconds);
}

void AnimationScrollAxis::moveMinTo(double pixels, double seconds)
{
    move(pixels - finalMinHidePixel(), seconds);
}

void AnimationScrollAxis::moveMaxTo(double pixels, double seconds)
{
    move(finalMaxHidePixel() - pixels, seconds);
}

double AnimationScrollAxis::finalScaleFactor() const
{
    return m_scaleStarted ? m_scaleTarget : scaleFactor();
}

double AnimationScrollAxis::finalCenterPixel() const
{
    return m_moveStarted ? m_moveTarget + m_moveShift : centerPixel();
}

double AnimationScrollAxis::finalScalePixel() const
{
    return size() * finalScaleFactor();
}

double AnimationScrollAxis::finalHidePixel() const
{
    return size() * finalScaleFactor() - viewPixel();
}

double AnimationScrollAxis::finalMinHidePixel() const
{
    return centerPos() * finalScaleFactor() - finalCenterPixel();
}

double AnimationScrollAxis::finalMaxHidePixel() const
{
    return (size() - centerPos()) * finalScaleFactor() - viewPixel() + finalCenterPixel();
}

double AnimationScrollAxis::finalPos2Pixel(double pos) const
{
    return (pos - centerPos()) * finalScaleFactor() + finalCenterPixel();
}

double AnimationScrollAxis::finalPixel2Pos(double pixel) const
{
    return centerPos() + (pixel - finalCenterPixel()) / finalScaleFactor();
}

double AnimationScrollAxis::finalViewMinPos() const
{
    return finalPixel2Pos(0);
}

double AnimationScrollAxis::finalViewMaxPos() const
{
    return finalPixel2Pos(viewPixel());
}
