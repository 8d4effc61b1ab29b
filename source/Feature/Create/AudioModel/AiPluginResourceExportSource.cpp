/*
 * Turns an audio pattern into a file path and a range in seconds, either from the clip's own
 * bounds or from a tick span. A null pattern gives an empty path and a zero range; without a
 * project the path is set but the range stays zero.
 */
#include "Feature/Create/AudioModel/AiPluginResourceExportSource.h"

#include "Component/Project/Pattern/AudioPattern.h"
#include "Component/Project/Project.h"

AiPluginResourceExportSource AiPluginResourceExportSource::fromPattern(
    const std::shared_ptr<AudioPattern> &pattern)
{
    AiPluginResourceExportSource source;
    if (!pattern)
        return source;
    source.filePath = pattern->path();
    source.rangeBegin = pattern->clipBeginSec();
    source.rangeLength = pattern->clipDurSec();
    return source;
}

AiPluginResourceExportSource AiPluginResourceExportSource::fromPattern(
    const std::shared_ptr<AudioPattern> &pattern, int offsetTick, int lengthTick)
{
    AiPluginResourceExportSource source;
    if (!pattern)
        return source;
    source.filePath = pattern->path();
    const Project *project = Project::instance();
    if (!project)
        return source;
    const double pos = pattern->pos();
    const double begin = pos + offsetTick;
    const double end = begin + lengthTick;
    // Both values are differences of absolute times: converting a bare tick count would measure it
    // from the project's start.
    source.rangeBegin = project->pos2Time(begin) - project->pos2Time(pos);
    source.rangeLength = project->pos2Time(end) - project->pos2Time(begin);
    return source;
}
