#include "Feature/Guide/Video/VideoGuideManager.h"

#include "Base/Core/Log/QOVLog.h"
#include "Base/SingletonDefine/SingletonHelper.h"

VideoGuideManager *VideoGuideManager::instance()
{
    return singletonInstance<VideoGuideManager>();
}

VideoGuideManager::VideoGuideManager(QObject *parent)
    : QObject(parent)
{ }

VideoGuideManager::~VideoGuideManager() = default;

void VideoGuideManager::showBalloonTipIfNeeded()
{
    // The tip and the video guides it points to are not part of the studio yet.
    QOV_LOG_DEBUG << "no video guide tip to show";
}
