#include "AudioPattern.h"

#include <algorithm>

namespace qov {

namespace {

juce::Range<double> ordered(juce::Range<double> range)
{
    return juce::Range<double>(std::min(range.getStart(), range.getEnd()), range.getEnd());
}

} // namespace

void AudioPattern::setPlayRange(juce::Range<double> range)
{
    m_playRange = ordered(range);
}

void AudioPattern::setRealRange(juce::Range<double> range)
{
    m_realRange = ordered(range);
}

} // namespace qov
