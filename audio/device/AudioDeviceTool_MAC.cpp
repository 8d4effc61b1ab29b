#include "device/AudioDeviceTool_MAC.h"

#include "QOVAudioSDK/AudioDevice.h"

namespace qov {

// Linux has no system-wide nominal output rate: the device in use is the system's choice, so
// the post-start sync keeps any rate the device offers.
double AudioDeviceTool_MAC::getMacSystemSampleRate()
{
    return AudioDevice::getCurrentDeviceSampleRate();
}

} // namespace qov
