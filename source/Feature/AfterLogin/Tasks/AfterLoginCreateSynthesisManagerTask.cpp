/*
 * Reports success whenever it is started or retried: both slots go through worker(), which only
 * emits a finish record with a fixed text.
 */
#include "Feature/AfterLogin/Tasks/AfterLoginCreateSynthesisManagerTask.h"

AfterLoginCreateSynthesisManagerTask::AfterLoginCreateSynthesisManagerTask(QObject *parent)
    : AfterLoginBaseTask(parent)
{ }

void AfterLoginCreateSynthesisManagerTask::start()
{
    worker();
}

void AfterLoginCreateSynthesisManagerTask::retry()
{
    worker();
}

void AfterLoginCreateSynthesisManagerTask::worker()
{
    emitFinish(
        AfterLoginTaskFinishInfo(QStringLiteral("RIRSynthesisManager created successfully.")));
}
