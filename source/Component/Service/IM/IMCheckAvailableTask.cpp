#include "Component/Service/IM/IMCheckAvailableTask.h"

#include <QPointer>

#include <memory>

#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/Task/DelayTask.h"
#include "Component/Service/IM/IMService.h"

IMCheckAvailableTask::IMCheckAvailableTask(qint64 timeoutMs, QObject *parent)
    : Task<bool>(parent)
    , m_timeoutMs(timeoutMs)
{ }

void IMCheckAvailableTask::handle()
{
    IMService *service = IMService::instance();
    if (service && service->isConnectSucceed()) {
        finish(true);
        return;
    }
    QOV_LOG_INFO << "wait for IM start";

    auto *delay = new DelayTask(m_timeoutMs);
    delay->setAutoDelete(true);
    // Both handlers may be queued at once; the first one to run ends the wait.
    auto done = std::make_shared<bool>(false);
    auto resultConnection = std::make_shared<QMetaObject::Connection>();
    QPointer<DelayTask> delayGuard(delay);

    delay->connectFinished(this, [this, done, resultConnection](bool ranOut) {
        if (!ranOut || *done)
            return; // cancelled by a start result, which has answered already
        *done = true;
        QObject::disconnect(*resultConnection);
        IMService *imService = IMService::instance();
        const bool connected = imService && imService->isConnectSucceed();
        QOV_LOG_INFO << (connected ? "IM start success" : "IM start timeout");
        finish(connected);
    });
    if (service) {
        *resultConnection = connect(service, &IMService::notifyStartIMServerResult, this,
            [this, done, resultConnection, delayGuard](bool result) {
                if (*done)
                    return;
                *done = true;
                QObject::disconnect(*resultConnection);
                if (delayGuard && delayGuard->running())
                    delayGuard->cancel();
                QOV_LOG_INFO << (result ? "IM start success" : "IM start failed");
                finish(result);
            });
    }
    delay->handle();
}
