#include "AudioSegment.h"

#include <algorithm>
#include <utility>

namespace qov {

const std::function<float(double)> defaultAutomationFunction = [](double) { return 1.0f; };

void AudioSegment::setRange(juce::Range<double> range)
{
    m_range = juce::Range<double>(std::min(range.getStart(), range.getEnd()), range.getEnd());
}

void AudioSegment::setAutomationFunc(std::function<float(double)> gainAtSec)
{
    m_automationFunc = std::move(gainAtSec);
}

std::function<float(double)> AudioSegment::getAutomationFunc() const
{
    return m_automationFunc ? m_automationFunc : defaultAutomationFunction;
}

} // namespace qov
