#include "Test/Unit/TestConfigs.h"

TestConfigs::TestConfigs(QObject *parent)
    : QObject(parent)
{ }

void TestConfigs::setAntiAliasing(bool on)
{
    m_antiAliasing = on;
    Q_EMIT antiAliasingChanged();
}

void TestConfigs::setAnimation(bool on)
{
    m_animation = on;
    Q_EMIT animationChanged();
}

void TestConfigs::setShowSecOnTimeline(bool on)
{
    if (m_showSecOnTimeline == on)
        return;
    m_showSecOnTimeline = on;
    Q_EMIT showSecOnTimelineChanged();
}
