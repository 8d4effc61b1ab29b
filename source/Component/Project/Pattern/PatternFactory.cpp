/*
 * Picks the live pattern class from the record's runtime type and builds it from the downcast
 * record, so a new record kind needs its own branch here.
 */
#include "Component/Project/Pattern/PatternFactory.h"

#include "Component/Project/Pattern/AudioPattern.h"
#include "Component/Project/Pattern/SingPattern.h"

std::shared_ptr<BasePattern> PatternFactory::create(const std::shared_ptr<PatternInfo> &info)
{
    if (!info)
        return nullptr;
    if (auto audio = std::dynamic_pointer_cast<AudioPatternInfo>(info))
        return std::make_shared<AudioPattern>(audio);
    if (auto sing = std::dynamic_pointer_cast<SingPatternInfo>(info))
        return std::make_shared<SingPattern>(sing);
    return nullptr;
}
