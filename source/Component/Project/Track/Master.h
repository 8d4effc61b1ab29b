#pragma once

#include <memory>

#include "Component/Project/MasterInfo.h"

// The master bus: its gain in decibels. GUI thread only.
class Master
{
public:
    explicit Master(float gain = 0.0f)
        : m_gain(gain)
    { }
    // A null record gives gain 0.
    explicit Master(const std::shared_ptr<MasterInfo> &info);

    float gain() const { return m_gain; }
    void setGain(float gain) { m_gain = gain; }
    std::shared_ptr<MasterInfo> info() const;

private:
    float m_gain = 0.0f;
};
