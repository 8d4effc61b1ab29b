/*
 * Builds the pattern record and gives its pure virtual destructor the body derived destructors
 * call.
 */
#include "Component/Project/PatternInfo.h"

PatternInfo::PatternInfo(
    const QString &name, int pos, int dur, int clipPos, int clipDur, bool enabled)
    : name(name)
    , pos(pos)
    , dur(dur)
    , clipPos(clipPos)
    , clipDur(clipDur)
    , enabled(enabled)
{ }

PatternInfo::~PatternInfo() = default;
