#include "Platform/IMKit/V2TIMBuffer.h"

V2TIMBuffer::V2TIMBuffer(const uint8_t *data, size_t size)
{
    if (data && size > 0)
        m_bytes.assign(data, data + size);
}
