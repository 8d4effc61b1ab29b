#pragma once

#include "Platform/IMKit/V2TIMElem.h"
#include "Platform/IMKit/V2TIMString.h"

#include <cstdint>

// One received message. Any thread.
struct V2TIMMessage
{
    V2TIMString msgID;
    V2TIMString sender;
    // Seconds since the epoch at which the kit received it.
    int64_t timestamp = 0;
    TXPV2TIMElemVector elemList;
};
