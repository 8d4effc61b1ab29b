#pragma once

#include <string>
#include <vector>

#include "Component/AudioModel/AudioDeviceWrapper.h"
#include "support/FakeEngine.h"

namespace settings_test {

// The fake engine offers these outputs, current the one in use, and the process-wide engine
// front lists them as it does once the device reported a change.
inline void offerOutputs(const std::vector<std::string> &names, const std::string &current)
{
    FakeEngine::configure([&](FakeEngine::Script &s) {
        s.outputDeviceNames = names;
        s.currentOutputDeviceName = current;
    });
    Q_EMIT AudioDeviceWrapper::instance()->deviceMayChanged();
}

} // namespace settings_test
