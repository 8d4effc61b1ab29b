#pragma once

#include "Platform/IMKit/V2TIMString.h"

// Who sent a message. The push channel carries no profiles, so only the id is ever filled.
struct V2TIMUserFullInfo
{
    V2TIMString userID;
    V2TIMString nickName;
};
