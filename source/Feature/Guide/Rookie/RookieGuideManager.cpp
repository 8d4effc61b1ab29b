#include "Feature/Guide/Rookie/RookieGuideManager.h"

#include "Base/Core/Log/QOVLog.h"
#include "Base/SingletonDefine/SingletonHelper.h"

RookieGuideManager *RookieGuideManager::instance()
{
    return singletonInstance<RookieGuideManager>();
}

RookieGuideManager::RookieGuideManager(QObject *parent)
    : QObject(parent)
{ }

RookieGuideManager::~RookieGuideManager() = default;

void RookieGuideManager::showGuideEntranceDialogIfNeeded()
{
    // The entrance dialog and the tour it starts are not part of the studio yet.
    QOV_LOG_DEBUG << "no rookie guide offer to show";
}

void RookieGuideManager::startRookieGuide()
{
    QOV_LOG_INFO << "rookie guide asked; no guide in this build";
}

void RookieGuideManager::exitRookieGuide()
{
    // No guide page can be showing yet: the guide's pages are not part of the studio so far.
}
