#pragma once

#include <array>
#include <cstddef>

// The meter's recent per-block levels, oldest first, in fixed storage: the audio thread feeds
// it without allocating. One thread at a time.
class LevelRing
{
public:
    // Enough for 0.3 s of 1024-sample blocks at 384 kHz, the highest rate a host offers.
    static constexpr std::size_t kCapacity = 128;

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }

    // Appends `level`, first dropping the oldest ones so that at most `length` remain
    // (1 .. kCapacity).
    void push(float level, std::size_t length)
    {
        length = length < 1 ? 1 : (length > kCapacity ? kCapacity : length);
        while (m_size >= length) {
            m_first = (m_first + 1) % kCapacity;
            --m_size;
        }
        m_levels[(m_first + m_size) % kCapacity] = level;
        ++m_size;
    }

    // The mean of the squared levels; 0 when empty.
    double meanSquare() const
    {
        if (m_size == 0)
            return 0.0;
        double sum = 0.0;
        for (std::size_t i = 0; i < m_size; ++i) {
            const double level = m_levels[(m_first + i) % kCapacity];
            sum += level * level;
        }
        return sum / double(m_size);
    }

private:
    std::array<float, kCapacity> m_levels {};
    std::size_t m_first = 0;
    std::size_t m_size = 0;
};
