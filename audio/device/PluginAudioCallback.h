#pragma once

#include <cstdint>

namespace qov {

// The entry through which the DAW bridge's blocks are rendered.
class PluginAudioCallback
{
public:
    // The bridge's render thread. Renders one block into left and right in plug-in mode;
    // outside plug-in mode the buffers are left as they are.
    static void pluginAudioCallBack(std::int64_t startSample, std::int64_t sampleCount,
        double sampleRate, float *left, float *right);
};

} // namespace qov
