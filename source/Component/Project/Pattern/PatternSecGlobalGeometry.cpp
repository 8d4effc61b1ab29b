/*
 * Turns a pattern's tick bounds into seconds. Each bound is summed as an absolute tick before
 * conversion, because under changing tempo a length in ticks has no fixed length in seconds.
 */
#include "Component/Project/Pattern/PatternSecGlobalGeometry.h"

#include "Base/Core/Assert/QOVAssert.h"
#include "Component/Project/Pattern/BasePattern.h"
#include "Component/Project/Project.h"

PatternSecGlobalGeometry PatternSecGlobalGeometry::calc(const std::shared_ptr<BasePattern> &pattern)
{
    A_ASSERT(pattern);
    PatternSecGlobalGeometry result;
    const Project *project = Project::instance();
    if (!pattern || !project)
        return result;
    const qint64 pos = pattern->pos();
    // clipPos() counts from the pattern start: pos 960 and clipPos 240 give tick 1200.
    const qint64 clipStart = pos + pattern->clipPos();
    result.patternBegin = project->pos2Time(static_cast<double>(pos));
    result.clipBegin = project->pos2Time(static_cast<double>(clipStart));
    result.patternEnd = project->pos2Time(static_cast<double>(pos + pattern->dur()));
    result.clipEnd = project->pos2Time(static_cast<double>(clipStart + pattern->clipDur()));
    return result;
}
