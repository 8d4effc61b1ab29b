/*
 * Works out both positions at call time instead of storing them. The halves fail separately:
 * without a project, the third pattern of a track still gives {-1, 2}.
 */
#include "Component/Project/Track/TrackPatternPair.h"

#include "Component/Project/Project.h"
#include "Component/Project/Track/PatternTrack.h"

TrackPatternPair::TrackPatternPair(
    const std::shared_ptr<PatternTrack> &track, const std::shared_ptr<BasePattern> &pattern)
    : track(track)
    , pattern(pattern)
{ }

std::pair<int, int> TrackPatternPair::getIndexPair() const
{
    const Project *project = Project::instance();
    const int trackIndex = project ? project->getTrackIndex(track) : -1;
    const int patternIndex = track ? track->getPatternIndex(pattern) : -1;
    return {trackIndex, patternIndex};
}
