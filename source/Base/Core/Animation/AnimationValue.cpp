#include "Base/Core/Animation/AnimationValue.h"

#include <algorithm>

#include "Base/Core/Animation/AnimationManager.h"
#include "Base/Core/Animation/AnimationPathSVT.h"
#include "Base/Utils/Math/MathUtils.h"

AnimationValue::AnimationValue(
    QObject *parent, AnimationPath *path, std::function<void(double)> callback)
    : AbstractAnimation(parent)
    , m_path(path ? path : AnimationPathSVT::Linear->clone())
    , m_callback(std::move(callback))
{ }

AnimationValue::~AnimationValue()
{
    stop();
    delete m_path;
}

void AnimationValue::animateTo(double from, double to, double durationSec)
{
    if (durationSec <= 0) {
        // Also when registered but past its end and not yet ticked: that tick would
        // write the old end value over `to`.
        stop();
        // Ended now: a later run must not find itself "running" but unregistered.
        m_startTime = m_endTime = AnimationManager::Time();
        m_value = m_endValue = to;
        if (m_callback)
            m_callback(m_value);
        return;
    }
    m_startTime = AnimationManager::Time();
    m_endTime = m_startTime + durationSec;
    m_startValue = from;
    m_endValue = to;
    // Registers unless registered already, so a running animation just continues.
    start();
}

bool AnimationValue::isRunning() const
{
    return m_endTime > AnimationManager::Time();
}

void AnimationValue::tick()
{
    const double now = AnimationManager::Time();
    if (m_endTime <= now) {
        m_value = m_endValue;
    } else {
        const double progress
            = std::clamp((now - m_startTime) / (m_endTime - m_startTime), 0.0, 1.0);
        m_value = MathUtils::LineLerp(m_startValue, m_endValue, m_path->getST(progress));
    }
    if (m_callback)
        m_callback(m_value);
}
