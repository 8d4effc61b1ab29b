#pragma once

#include <cstdint>

namespace qov {

// Lets a meter's per-block report through while its values change, and for a stretch of
// repeats after they last changed, then holds back further repeats of the same values until
// they change again. A silent meter so stops waking the notifier ninety times a second, while
// its handler still sees the final value (zero, after a fall-off) many times over: enough for
// a receiver that throttles its own updates to take it.
// One meter's render thread: allocation-free, lock-free.
class RepeatedReportGate
{
public:
    // Repeats of unchanged values that still pass: 32 blocks are over 20 ms even at 64
    // frames and 96 kHz, a third of a second at 512 frames and 48 kHz.
    static constexpr int kRepeatsPassed = 32;

    // Whether the report of these values is to be sent.
    bool pass(float left, float right)
    {
        if (left != m_left || right != m_right || !m_seen) {
            m_seen = true;
            m_left = left;
            m_right = right;
            m_repeats = 0;
            return true;
        }
        if (m_repeats >= kRepeatsPassed)
            return false;
        ++m_repeats;
        return true;
    }

private:
    float m_left = 0.0f;
    float m_right = 0.0f;
    std::int32_t m_repeats = 0;
    bool m_seen = false;
};

} // namespace qov
