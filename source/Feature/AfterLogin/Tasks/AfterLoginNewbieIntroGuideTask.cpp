/*
 * Runs the newbie guide as one step after login. start() either finishes the task or shows the
 * guide and leaves the task open; the guide's finished signal then brings the loading dialog back
 * and finishes it.
 */
#include "Feature/AfterLogin/Tasks/AfterLoginNewbieIntroGuideTask.h"

#include "Feature/AfterLogin/AfterLoginManager.h"
#include "Feature/Guide/Newbie/NewbieGuideManager.h"

AfterLoginNewbieIntroGuideTask::AfterLoginNewbieIntroGuideTask(QObject *parent)
    : AfterLoginBaseTask(parent)
{
    // Connected once here, not in start(), so a retry adds no second connection that would report
    // the finish twice.
    if (NewbieGuideManager *guide = NewbieGuideManager::instance())
        connect(guide, &NewbieGuideManager::finished, this,
            &AfterLoginNewbieIntroGuideTask::onNewbieGuideFinished);
}

void AfterLoginNewbieIntroGuideTask::start()
{
    NewbieGuideManager *guide = NewbieGuideManager::instance();
    if (guide && guide->needToShow()) {
        guide->showGuide();
        // The guide window stands alone while it is up.
        if (AfterLoginManager *manager = AfterLoginManager::instance())
            manager->dismissLoadingDialog();
        // No finish yet: the task stays open until onNewbieGuideFinished() runs.
        return;
    }
    emitFinish(AfterLoginTaskFinishInfo(QStringLiteral("Newbie guide finished")));
}

void AfterLoginNewbieIntroGuideTask::retry()
{
    start();
}

void AfterLoginNewbieIntroGuideTask::onNewbieGuideFinished()
{
    if (AfterLoginManager *manager = AfterLoginManager::instance())
        manager->showLoadingDialog();
    emitFinish(AfterLoginTaskFinishInfo(QStringLiteral("Newbie guide finished")));
}
