#pragma once

#include <QColor>

#include <functional>
#include <type_traits>

#include "Base/Core/Animation/AnimationValue.h"
#include "Base/Utils/Math/MathUtils.h"

// A value of type T that follows a driver running from 0 to 1: always the interpolation of
// (start, destination, the driver's value). To retarget, set the start to value() and the
// destination to the new value, then run the driver with animateTo(0, 1, duration): the
// motion continues from what is on screen. GUI thread only.
template <typename T>
class AnimationProperty
{
public:
    using Interpolation = std::function<T(T, T, double)>;

    // The driver is not owned. The default interpolation is MathUtils::LineLerp (colours with
    // the progress in single precision).
    explicit AnimationProperty(
        AnimationValue *driver = nullptr, Interpolation interpolation = defaultInterpolation())
        : m_driver(driver)
        , m_interpolation(std::move(interpolation))
    { }

    // The destination when there is no driver.
    T value() const
    {
        if (!m_driver || !m_interpolation)
            return m_destinationValue;
        return m_interpolation(m_startValue, m_destinationValue, m_driver->value());
    }

    const T &startValue() const { return m_startValue; }
    void setStartValue(const T &value) { m_startValue = value; }
    const T &destinationValue() const { return m_destinationValue; }
    void setDestinationValue(const T &value) { m_destinationValue = value; }
    AnimationValue *driver() const { return m_driver; }
    void setDriver(AnimationValue *driver) { m_driver = driver; }

    static Interpolation defaultInterpolation()
    {
        return [](T from, T to, double progress) -> T {
            if constexpr (std::is_same_v<T, QColor> || std::is_same_v<T, float>)
                return MathUtils::LineLerp(from, to, static_cast<float>(progress));
            else
                return MathUtils::LineLerp(from, to, progress);
        };
    }

private:
    T m_startValue {};
    T m_destinationValue {};
    AnimationValue *m_driver;
    Interpolation m_interpolation;
};
