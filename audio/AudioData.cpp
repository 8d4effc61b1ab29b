#include "AudioData.h"

namespace qov {

AudioData::~AudioData() = default;

} // namespace qov
