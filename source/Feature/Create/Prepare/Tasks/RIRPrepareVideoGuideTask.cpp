/*
 * Asks the video guide for its balloon tip, then finishes at once whether or not a tip appeared or
 * a manager exists; retry() repeats both.
 */
#include "Feature/Create/Prepare/Tasks/RIRPrepareVideoGuideTask.h"

#include "Feature/Guide/Video/VideoGuideManager.h"

RIRPrepareVideoGuideTask::RIRPrepareVideoGuideTask(QObject *parent)
    : RIRPrepareBaseTask(parent)
{ }

void RIRPrepareVideoGuideTask::start()
{
    if (VideoGuideManager *guide = VideoGuideManager::instance())
        guide->showBalloonTipIfNeeded();
    emitFinish(RIRPrepareTaskFinishInfo(QStringLiteral("showGuideDialogIfNeeded called.")));
}

void RIRPrepareVideoGuideTask::retry()
{
    start();
}
