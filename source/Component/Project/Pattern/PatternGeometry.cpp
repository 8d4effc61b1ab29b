/*
 * Works out a pattern's position, length and clip window in ticks when real durations or the tempo
 * map change. The calculations go from ticks to seconds through a tempo map, add or subtract
 * there, and convert back, because a tick's duration depends on where it lies. Results are
 * returned as values and the pattern itself is left unchanged.
 */
#include "Component/Project/Pattern/PatternGeometry.h"

#include <algorithm>
#include <cmath>

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Core/Log/QOVLog.h"
#include "Component/AudioModel/RIRAudioGraphModel.h"
#include "Component/Project/Pattern/AudioPattern.h"
#include "Component/Project/Project.h"

PatternGeometry PatternGeometry::constructFrom(const std::shared_ptr<BasePattern> &pattern)
{
    A_ASSERT(pattern);
    PatternGeometry geometry;
    if (!pattern)
        return geometry;
    geometry.pos = pattern->pos();
    geometry.dur = pattern->dur();
    geometry.clipPos = pattern->clipPos();
    geometry.clipDur = pattern->clipDur();
    return geometry;
}

std::optional<PatternGeometry> calculatePatternTickDurByRealDur(
    const PatternGeometry &geometry, double realDurSec, const TempoManager *tempoMap)
{
    if (!(realDurSec > 0.0))
        return std::nullopt;
    const TempoManager *project = Project::instance();
    const TempoManager *map = tempoMap ? tempoMap : project;
    if (!map)
        return std::nullopt;
    if (map != project)
        QOV_LOG_DEBUG << "target non-project tempoMgr:" << static_cast<const void *>(map);

    const double start = geometry.pos;
    // The fraction is dropped: at 960 ticks per second, 1.5005 s is 1440.48 and becomes 1440. The
    // negated test below also turns NaN into 1.
    double d = std::trunc(map->time2Pos(map->pos2Time(start) + realDurSec) - start);
    if (!(d >= 1.0)) {
        QOV_LOG_WARN << "result.dur" << d << "<= 0!";
        d = 1.0;
    }
    const int dur = static_cast<int>(std::min(d, 2147483647.0));
    PatternGeometry result = geometry;
    result.dur = dur;
    // An unset clip length takes the whole duration; a set one can shrink but never grow.
    result.clipDur = geometry.clipDur <= 0 ? dur : std::min(dur, geometry.clipDur);
    return result;
}

// Keeps the clip's start tick fixed and preserves real durations around it. Going from 960 to 480
// ticks per second with position, clip position and clip length all 960 and a 4 s file, the clip
// starts at tick 1920, now 4 s, and the pattern 1 s earlier at 1440. The result is position 1440,
// length 1920, clip position 480 and clip length 480.
PatternGeometry calculatePatternGeometryInNewTempo(const TempoManager &oldMap,
    const TempoManager &newMap, const std::shared_ptr<AudioTrack> &track,
    const std::shared_ptr<AudioPattern> &pattern)
{
    Q_UNUSED(track)
    A_ASSERT(pattern);
    if (!pattern)
        return {};
    const int pos = pattern->pos();
    const int clipStart = pos + pattern->clipPos();
    auto oldTime = [&](qint64 tick) { return oldMap.pos2Time(static_cast<double>(tick)); };

    const double offset = oldTime(clipStart) - oldTime(pos);
    const double newClipBegin = newMap.pos2Time(clipStart);
    const double newBegin = newClipBegin - offset;
    const int newPos = static_cast<int>(std::lround(newMap.time2Pos(newBegin)));

    std::optional<double> fileDur;
    const RIRAudioGraphModel *graph = RIRAudioGraphModel::instance();
    if (pattern->loadSuccess() && graph) {
        const double glanced = graph->glanceDurationForAudioPattern(pattern);
        if (glanced > 0.0)
            fileDur = glanced;
        else
            QOV_LOG_DEBUG << "cannot read the audio length of" << pattern->path();
    }
    // A file whose length is not readable keeps the pattern's length under the old map.
    const double timeDur
        = fileDur ? *fileDur : oldTime(static_cast<qint64>(pos) + pattern->dur()) - oldTime(pos);
    A_ASSERT(timeDur > 0);

    const int newEnd = static_cast<int>(std::lround(newMap.time2Pos(newBegin + timeDur)));
    const double clipLength
        = oldTime(static_cast<qint64>(clipStart) + pattern->clipDur()) - oldTime(clipStart);
    const int newClipEnd
        = static_cast<int>(std::lround(newMap.time2Pos(newClipBegin + clipLength)));

    PatternGeometry result;
    result.pos = newPos;
    result.dur = newEnd - newPos;
    // Derived from the rounded position, so the two still add up to exactly the old clip start.
    result.clipPos = clipStart - newPos;
    result.clipDur = newClipEnd - clipStart;
    return result;
}
