/*
 * Hands both kinds of JUCE device notice to one stored handler: a manager's change with its
 * source, a changed device list with a null source.
 */
#include "device/AudioDeviceListener.h"

#include <utility>

namespace qov {

void AudioDeviceListener::changeListenerCallback(juce::ChangeBroadcaster *source)
{
    if (m_deviceChangeHandler)
        m_deviceChangeHandler(source);
}

void AudioDeviceListener::audioDeviceListChanged()
{
    if (m_deviceChangeHandler)
        m_deviceChangeHandler(nullptr);
}

void AudioDeviceListener::registerDeviceChangeHandler(Handler handler)
{
    m_deviceChangeHandler = std::move(handler);
}

} // namespace qov
