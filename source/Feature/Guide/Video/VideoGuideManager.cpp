#include "Feature/Guide/Video/VideoGuideManager.h"

#include "Base/Core/Log/QOVLog.h"
#include "Base/SingletonDefine/SingletonHelper.h"
#include "Component/Service/QOVBridge/QOVBridgeService.h"
#include "Feature/Create/CreateManager.h"
#include "Feature/Guide/GuideConfirmation.h"
#include "Feature/Guide/Video/VideoGuideBalloonTip.h"

VideoGuideManager *VideoGuideManager::instance()
{
    return singletonInstance<VideoGuideManager>();
}

VideoGuideManager::VideoGuideManager(QObject *parent)
    : QObject(parent)
{ }

VideoGuideManager::~VideoGuideManager() = default;

QString VideoGuideManager::configPath()
{
    return GuideConfirmation::configPath(kSettingsFile);
}

bool VideoGuideManager::hasBeenConfirmed() const
{
    return GuideConfirmation::isConfirmed(kSettingsFile);
}

void VideoGuideManager::setHasBeenConfirmed(bool confirmed)
{
    GuideConfirmation::setConfirmed(kSettingsFile, confirmed);
}

VideoGuideBalloonTip *VideoGuideManager::balloonTip() const
{
    return m_balloonTip;
}

void VideoGuideManager::showBalloonTipIfNeeded()
{
    if (needToShow())
        showBalloonTip();
}

void VideoGuideManager::showBalloonTip()
{
    if (m_balloonTip) {
        QOV_LOG_DEBUG << "showBallonTip called when m_balloonTip is not null.";
        return;
    }
    CreateManager *create = CreateManager::instance();
    MainStudioWidget *studio = create ? create->getMainStudioWidget() : nullptr;
    if (!studio) {
        QOV_LOG_WARN << "video guide tip not shown: there is no studio window";
        return;
    }
    m_balloonTip = new VideoGuideBalloonTip(studio);
    connect(m_balloonTip, &VideoGuideBalloonTip::accepted, this, [this] {
        setHasBeenConfirmed(true);
        if (QOVBridgeService *bridge = QOVBridgeService::instance())
            bridge->askUserForInstallingVST();
    });
    m_balloonTip->resize(m_balloonTip->sizeHint());
    m_balloonTip->show();
    m_balloonTip->raise();
}
