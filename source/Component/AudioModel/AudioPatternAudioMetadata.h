#pragma once

#include <QString>

#include <cstdint>

// The decoded format of an audio pattern's main segment.
struct AudioPatternAudioMetadata
{
    QString label;
    std::uint64_t channelCount = 0;
    std::uint64_t frameCount = 0; // per channel
    int sampleRate = 0; // Hz
};
