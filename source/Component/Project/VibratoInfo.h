#pragma once

#include <memory>

// The record of a note's vibrato: where it starts (ticks from the note start), frequency,
// amplitude, phase and the attack and release points of its envelope. Any thread.
struct VibratoInfo
{
    VibratoInfo() = default;
    VibratoInfo(int startPos, float frequency, float amplitude, float phase, float attackRatio,
        float attackLevel, float releaseRatio, float releaseLevel);

    // A new record with the default values.
    static std::shared_ptr<VibratoInfo> DefaultVibrato();

    int startPos = 0;
    float frequency = 6.0f;
    float amplitude = 1.0f;
    float phase = 0.0f;
    float attackRatio = 0.2f;
    float attackLevel = 0.8f;
    float releaseRatio = 0.1f;
    float releaseLevel = 1.0f;
};
