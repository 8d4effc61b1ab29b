#pragma once

#include <algorithm>
#include <functional>

#include "Base/Core/Animation/AbstractAnimation.h"
#include "Base/Core/Animation/AnimationManager.h"
#include "Base/Core/Animation/AnimationPath.h"
#include "Base/Core/Animation/AnimationPathSVT.h"
#include "Base/Utils/Math/MathUtils.h"

// An eased animation of a property of type T (QPointF or double), read through the getter
// and written through the setter. Values are computed from the clock time at every tick,
// never accumulated. A missing setter (or a missing getter when jumping at once) throws
// std::bad_function_call. GUI thread only.
template <typename T>
class Animation : public AbstractAnimation
{
public:
    // Takes ownership of path; null means a linear path.
    Animation(std::function<T()> getter, std::function<void(T)> setter,
        AnimationPath *path = nullptr, QObject *parent = nullptr)
        : AbstractAnimation(parent)
        , m_getter(std::move(getter))
        , m_setter(std::move(setter))
        , m_path(path ? path : AnimationPathSVT::Linear->clone())
    { }

    ~Animation() override
    {
        stop();
        delete m_path;
    }

    // Runs from `from` to `to` over durationSec. A running animation continues towards the
    // new target with the new timing; a duration of 0 or less applies `to` at once.
    void animateTo(const T &from, const T &to, double durationSec)
    {
        if (durationSec <= 0) {
            m_setter(to);
            m_endValue = m_getter();
            m_shortOfEnd = false;
            // Ended now: a later run must not find itself "running" but unregistered.
            m_startTime = m_endTime = AnimationManager::Time();
            stop();
            return;
        }
        m_startTime = AnimationManager::Time();
        m_endTime = m_startTime + durationSec;
        m_startValue = from;
        m_endValue = to;
        // Registers unless registered already, so a running animation just continues;
        // also when it was stopped from outside before its end time.
        start();
    }

    // Takes ownership of path and deletes the previous one; null means a linear path. A
    // running animation follows the new path from its next tick.
    void setPath(AnimationPath *path)
    {
        AnimationPath *next = path ? path : AnimationPathSVT::Linear->clone();
        if (next == m_path)
            return;
        delete m_path;
        m_path = next;
    }

    // Also past the end time while the last tick, which read the clock a moment earlier,
    // stopped short of the end: the next tick writes the end value before the animation ends.
    bool isRunning() const override { return m_shortOfEnd || m_endTime > AnimationManager::Time(); }

    void tick() override
    {
        const double now = AnimationManager::Time();
        m_shortOfEnd = m_endTime > now;
        if (!m_shortOfEnd) {
            m_setter(m_endValue);
            return;
        }
        const double progress
            = std::clamp((now - m_startTime) / (m_endTime - m_startTime), 0.0, 1.0);
        m_setter(MathUtils::LineLerp(m_startValue, m_endValue, m_path->getST(progress)));
    }

private:
    std::function<T()> m_getter;
    std::function<void(T)> m_setter;
    AnimationPath *m_path;
    double m_startTime = 0;
    double m_endTime = 0;
    bool m_shortOfEnd = false;
    T m_startValue {};
    T m_endValue {};
};
