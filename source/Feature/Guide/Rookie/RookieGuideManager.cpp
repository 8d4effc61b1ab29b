#include "Feature/Guide/Rookie/RookieGuideManager.h"

#include "Base/SingletonDefine/SingletonHelper.h"

RookieGuideManager *RookieGuideManager::instance()
{
    return singletonInstance<RookieGuideManager>();
}

RookieGuideManager::RookieGuideManager(QObject *parent)
    : QObject(parent)
{ }

RookieGuideManager::~RookieGuideManager() = default;

void RookieGuideManager::exitRookieGuide()
{
    // No guide page can be showing yet: the guide's pages are not part of the studio so far.
}
