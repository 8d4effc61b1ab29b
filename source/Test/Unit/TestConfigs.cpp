#include "Test/Unit/TestConfigs.h"

TestConfigs::TestConfigs(QObject *parent)
    : QObject(parent)
{ }

bool TestConfigs::calculateWaveform() const
{
    return m_calculateWaveform.load(std::memory_order_relaxed);
}

void TestConfigs::setCalculateWaveform(bool on)
{
    m_calculateWaveform.store(on, std::memory_order_relaxed);
}
