#include "device/PluginAudioCallback.h"

namespace qov {

// There is no output callback yet, so the engine is never in plug-in mode.
void PluginAudioCallback::pluginAudioCallBack(std::int64_t, std::int64_t, double, float *, float *)
{ }

} // namespace qov
