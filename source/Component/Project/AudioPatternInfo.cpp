/*
 * Hands name, timing and clip to PatternInfo and keeps only the audio fields here.
 */
#include "Component/Project/AudioPatternInfo.h"

AudioPatternInfo::AudioPatternInfo(const QString &name, int pos, int dur, int clipPos, int clipDur,
    bool enabled, const QString &path, float gain, const BeatAnalyseData &analysedBeat)
    : PatternInfo(name, pos, dur, clipPos, clipDur, enabled)
    , path(path)
    , gain(gain)
    , analysedBeat(analysedBeat)
{ }

// dur serves twice, as the pattern's length and as the clip's length.
AudioPatternInfo::AudioPatternInfo(const QString &path, int pos, int dur, float gain)
    : PatternInfo(QString(), pos, dur, 0, dur, true)
    , path(path)
    , gain(gain)
{ }
