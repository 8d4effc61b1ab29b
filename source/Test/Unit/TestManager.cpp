#include "Test/Unit/TestManager.h"

#include "Base/SingletonDefine/SingletonHelper.h"

TestManager::TestManager(QObject *parent)
    : QObject(parent)
{ }

TestManager *TestManager::instance()
{
    return singletonInstance<TestManager>();
}

double TestManager::getAnimationTime(double seconds) const
{
    return seconds;
}
