/*
 * Adds the mapped time since the last start to an offset captured at that start, and signals only
 * when the value changes. AnimationManager::Tick() drops an entry whose isRunning() is false, so
 * m_running has to stay true while the animation is registered.
 */
#include "Base/Core/Animation/PermanentAnimationValue.h"

#include "Base/Core/Animation/AnimationManager.h"

PermanentAnimationValue::PermanentAnimationValue(QObject *parent)
    : AbstractAnimation(parent)
{ }

PermanentAnimationValue::~PermanentAnimationValue()
{
    stop();
}

void PermanentAnimationValue::start()
{
    if (m_running)
        return;
    // The value reached so far becomes the new base: restarted at 5 without a mapping, it reads 7
    // two seconds later.
    m_offset = m_value;
    m_startTime = AnimationManager::Time();
    m_running = true;
    AbstractAnimation::start();
}

void PermanentAnimationValue::stop()
{
    if (!m_running)
        return;
    // Cleared before the base call, so that code run from it finds the animation stopped.
    m_running = false;
    AbstractAnimation::stop();
}

void PermanentAnimationValue::setMapping(std::function<double(double)> mapping)
{
    const bool wasRunning = m_running;
    if (wasRunning)
        stop();
    m_mapping = std::move(mapping);
    if (wasRunning)
        start();
}

void PermanentAnimationValue::setValue(double value)
{
    if (value == m_value)
        return;
    m_value = value;
    emit valueChanged(m_value);
}

void PermanentAnimationValue::tick()
{
    const double elapsed = AnimationManager::Time() - m_startTime;
    const double value = (m_mapping ? m_mapping(elapsed) : elapsed) + m_offset;
    if (value == m_value)
        return;
    m_value = value;
    emit valueChanged(m_value);
}
