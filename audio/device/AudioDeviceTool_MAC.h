#pragma once

namespace qov {

class AudioDeviceTool_MAC
{
public:
    // Any thread. The nominal sample rate of the system's default output device. On Linux
    // the system has no such setting: the current device's rate.
    static double getMacSystemSampleRate();
};

} // namespace qov
