/*
 * Asks the rookie guide to offer its entrance dialog and reports the finish in the same call,
 * without looking at whether anything was shown; retry() repeats this.
 */
#include "Feature/Create/Prepare/Tasks/RIRPrepareRookieGuideTask.h"

#include "Feature/Guide/Rookie/RookieGuideManager.h"

RIRPrepareRookieGuideTask::RIRPrepareRookieGuideTask(QObject *parent)
    : RIRPrepareBaseTask(parent)
{ }

void RIRPrepareRookieGuideTask::start()
{
    if (RookieGuideManager *guide = RookieGuideManager::instance())
        guide->showGuideEntranceDialogIfNeeded();
    emitFinish(RIRPrepareTaskFinishInfo(QStringLiteral("showGuideEntranceDialogIfNeeded called.")));
}

void RIRPrepareRookieGuideTask::retry()
{
    start();
}
