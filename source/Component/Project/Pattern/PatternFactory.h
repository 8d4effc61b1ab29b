#pragma once

#include <memory>

#include "Component/Project/Pattern/BasePattern.h"
#include "Component/Project/PatternInfo.h"

// Makes the live pattern of a pattern record. GUI thread only.
class PatternFactory
{
public:
    // An AudioPattern for an audio record, a SingPattern for a sing record, null for a
    // null record or any other kind.
    static std::shared_ptr<BasePattern> create(const std::shared_ptr<PatternInfo> &info);
};
