#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A byte buffer of a message element (the content of a custom element). Any thread.
class V2TIMBuffer
{
public:
    V2TIMBuffer() = default;
    V2TIMBuffer(const uint8_t *data, size_t size);

    // Null when the buffer is empty.
    const uint8_t *Data() const { return m_bytes.empty() ? nullptr : m_bytes.data(); }
    size_t Size() const { return m_bytes.size(); }

private:
    std::vector<uint8_t> m_bytes;
};
