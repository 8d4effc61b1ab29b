#pragma once

#include <juce_core/juce_core.h>

#include "support/Gate.h"

namespace qovtest {

// Holds the recorder's thread until released, as a disk that stops answering would.
class ThreadHolder : public juce::TimeSliceClient
{
public:
    int useTimeSlice() override
    {
        m_gate.block();
        return 1000;
    }

    bool waitUntilHeld() { return m_gate.waitUntilHeld(); }
    void release() { m_gate.release(); }

private:
    Gate m_gate;
};

} // namespace qovtest
