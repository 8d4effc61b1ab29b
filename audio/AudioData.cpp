#include "AudioData.h"

namespace qov {

AudioData::~AudioData()
{
    delete[] samples;
}

} // namespace qov
