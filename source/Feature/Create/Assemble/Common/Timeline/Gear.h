#pragma once

#include <functional>
#include <utility>

// A bounded target value with a change callback. Zoom scalers keep the logarithm of the
// target factor in one, so that quick steps accumulate on the target rather than on the
// value an animation is currently showing. The bounds are asked anew at every change,
// because they may depend on the widget size. GUI thread only.
template <typename Value, typename Output>
class Gear
{
public:
    using Map = std::function<Output(Value)>;
    using OnChanged = std::function<void(Output, Output)>;
    using Bound = std::function<Value()>;

    // No callback is made for the start value.
    Gear(Map map, OnChanged onChanged, Bound min, Bound max, Value init)
        : m_map(std::move(map))
        , m_onChanged(std::move(onChanged))
        , m_min(std::move(min))
        , m_max(std::move(max))
        , m_value(init)
        , m_initValue(init)
    { }

    // Clamps x into the current bounds; on a change calls back with the mapped old and new
    // values. Returns the mapped stored value.
    Output set(Value x)
    {
        // Not a number: keep the target, a lost target could never be reached again.
        if (x != x)
            return m_map(m_value);
        x = clamp(x);
        if (x == m_value)
            return m_map(m_value);
        const Value old = m_value;
        m_value = x;
        if (m_onChanged)
            m_onChanged(m_map(old), m_map(x));
        return m_map(m_value);
    }

    // Stores x (clamped) without calling back: for values applied elsewhere already.
    void setSilently(Value x)
    {
        if (x == x)
            m_value = clamp(x);
    }

    Value clamp(Value x) const
    {
        // A bound that is not a number is no bound: comparing against it would lose x.
        if (m_min) {
            const Value lo = m_min();
            if (lo == lo && x < lo)
                x = lo;
        }
        if (m_max) {
            const Value hi = m_max();
            if (hi == hi && x > hi)
                x = hi;
        }
        return x;
    }

    Value value() const { return m_value; }
    Value initValue() const { return m_initValue; }
    Output output() const { return m_map(m_value); }

private:
    Map m_map;
    OnChanged m_onChanged;
    Bound m_min;
    Bound m_max;
    Value m_value;
    Value m_initValue;
};
