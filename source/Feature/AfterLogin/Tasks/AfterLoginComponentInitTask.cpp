#include "Feature/AfterLogin/Tasks/AfterLoginComponentInitTask.h"

#include "Component/Plugin/User/UserPlugin.h"

AfterLoginComponentInitTask::AfterLoginComponentInitTask(QObject *parent)
    : AfterLoginBaseTask(parent)
{ }

void AfterLoginComponentInitTask::start()
{
    worker();
}

void AfterLoginComponentInitTask::retry()
{
    worker();
}

void AfterLoginComponentInitTask::worker()
{
    // The studio shows the picture once it is there; nothing waits for it.
    if (UserPlugin *user = UserPlugin::instance())
        user->downloadUserAvatar();
    emitFinish(AfterLoginTaskFinishInfo(QStringLiteral("AfterLoginComponentInitTask Finish")));
}
