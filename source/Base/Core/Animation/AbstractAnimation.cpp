/*
 * Hands starting and stopping to AnimationManager and stops on destruction.
 */
#include "Base/Core/Animation/AbstractAnimation.h"

#include "Base/Core/Animation/AnimationManager.h"

AbstractAnimation::AbstractAnimation(QObject *parent)
    : QObject(parent)
{ }

AbstractAnimation::~AbstractAnimation()
{
    // The subclass part is already gone here, so its overrides no longer run.
    stop();
}

void AbstractAnimation::start()
{
    AnimationManager::StartAnimation(this);
}

void AbstractAnimation::stop()
{
    AnimationManager::StopAnimation(this);
}
