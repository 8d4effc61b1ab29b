#include "Test/Unit/TestManager.h"

#include "Base/SingletonDefine/SingletonHelper.h"
#include "Test/Unit/TestConfigs.h"

TestManager::TestManager(QObject *parent)
    : QObject(parent)
    // Made here, on the thread that makes the manager: waveform builders on pool threads
    // read the switches.
    , m_configs(new TestConfigs(this))
{ }

TestManager *TestManager::instance()
{
    return singletonInstance<TestManager>();
}

double TestManager::getAnimationTime(double seconds) const
{
    return seconds;
}

TestConfigs *TestManager::configs()
{
    return m_configs;
}
