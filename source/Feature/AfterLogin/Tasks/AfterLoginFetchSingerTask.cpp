#include "Feature/AfterLogin/Tasks/AfterLoginFetchSingerTask.h"

#include <QCoreApplication>

#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/Task/TaskQueue.h"
#include "Component/Plugin/Singer/SingerPlugin.h"

AfterLoginFetchSingerTask::AfterLoginFetchSingerTask(QObject *parent)
    : AfterLoginBaseTask(parent)
{ }

void AfterLoginFetchSingerTask::start()
{
    handle();
}

void AfterLoginFetchSingerTask::retry()
{
    handle();
}

void AfterLoginFetchSingerTask::handle()
{
    SingerPlugin *singers = SingerPlugin::instance();
    if (!singers) {
        emitError(AfterLoginTaskErrorInfo(
            -1, QCoreApplication::translate("AfterLoginManager", "获取歌手配置失败")));
        return;
    }
    // True: every registry holds its data already, nothing to fetch.
    if (singers->shouldFetch()) {
        emitFinish(AfterLoginTaskFinishInfo(QString()));
        return;
    }
    auto *fetch = singers->createFetchTask();
    fetch->connectFinished(this, [this](int code, const QString &message) {
        // A non-zero code is a failure even without a text: the failing stage emptied its
        // registry, so the studio would open without those singers.
        if (code != 0 || !message.isEmpty()) {
            QOV_LOG_WARN << "singer fetch failed, code" << code << message;
            emitError(AfterLoginTaskErrorInfo(code,
                message.isEmpty()
                    ? QCoreApplication::translate("AfterLoginManager", "获取歌手配置失败")
                    : message));
            return;
        }
        emitFinish(AfterLoginTaskFinishInfo(QString()));
    });
    fetch->handle();
}
