/*
 * Decides when the video guide's balloon appears and records that the user confirmed it. Both
 * public ways to show it request a turn from GuideTurns, and the callback builds the balloon
 * through showBalloonTipNow(). kSettingsFile names both the stored confirmation and the turn, so
 * request and withdrawal must use the same value. Accepting stores the flag first, then passes the
 * turn's hold on to the install question.
 */
#include "Feature/Guide/Video/VideoGuideManager.h"

#include "Base/Core/Log/QOVLog.h"
#include "Base/SingletonDefine/SingletonHelper.h"
#include "Component/Service/QOVBridge/QOVBridgeService.h"
#include "Feature/Create/CreateManager.h"
#include "Feature/Guide/GuideConfirmation.h"
#include "Feature/Guide/GuideTurns.h"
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
    if (!needToShow())
        return;
    // With a balloon up no further turn is requested; the call below just logs and returns.
    if (m_balloonTip) {
        showBalloonTipNow();
        return;
    }
    // The flag is read again when the turn comes: the tip may have been confirmed meanwhile.
    if (GuideTurns *turns = GuideTurns::instance())
        turns->request(kSettingsFile, [this] {
            // Without GuideTurns nothing is requested and no balloon appears.
            if (needToShow())
                showBalloonTipNow();
        });
}

// Does not look at the confirmation, so the balloon can be shown again to a user who has already
// confirmed it.
void VideoGuideManager::showBalloonTip()
{
    if (m_balloonTip) {
        showBalloonTipNow();
        return;
    }
    if (GuideTurns *turns = GuideTurns::instance())
        turns->request(kSettingsFile, [this] { showBalloonTipNow(); });
}

void VideoGuideManager::setBalloonTipAside()
{
    if (GuideTurns *turns = GuideTurns::instance())
        turns->withdraw(kSettingsFile);
    // Closing does not emit accepted(), which comes from the balloon's button alone, so the stored
    // confirmation stays as it was.
    if (m_balloonTip)
        m_balloonTip->close();
}

void VideoGuideManager::showBalloonTipNow()
{
    // Checked here as well because a balloon may have appeared between the request and its turn.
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
        // Stored before the question is asked, so the confirmation does not depend on its answer.
        setHasBeenConfirmed(true);
        QOVBridgeService *bridge = QOVBridgeService::instance();
        // The install question is the tip's last word: the next guide waits for its answer.
        QWidget *question = bridge ? bridge->askUserForInstallingVST() : nullptr;
        if (GuideTurns *turns = GuideTurns::instance())
            turns->hold(question);
    });
    if (GuideTurns *turns = GuideTurns::instance())
        turns->hold(m_balloonTip);
    // No explicit placing is needed: the balloon positions itself in its resizeEvent(), which Qt
    // delivers at the latest when it is shown.
    m_balloonTip->resize(m_balloonTip->sizeHint());
    m_balloonTip->show();
    m_balloonTip->raise();
}
