#pragma once

#include <QString>

#include <memory>

#include "Component/Project/BeatAnalyseData.h"
#include "Component/Project/EnableSharedCreate.h"
#include "Component/Project/PatternInfo.h"

// The record of an audio pattern: its audio file, gain in decibels and beat analysis.
// Any thread.
struct AudioPatternInfo : public PatternInfo, public EnableSharedCreate<AudioPatternInfo>
{
    AudioPatternInfo() = default;
    AudioPatternInfo(const QString &name, int pos, int dur, int clipPos, int clipDur, bool enabled,
        const QString &path, float gain, const BeatAnalyseData &analysedBeat);
    // Clip 0 .. dur, enabled, empty name and beat analysis.
    AudioPatternInfo(const QString &path, int pos, int dur, float gain);

    static std::shared_ptr<AudioPatternInfo> constructEmpty() { return make_shared(); }

    QString path;
    float gain = 0.0f;
    BeatAnalyseData analysedBeat;
};
