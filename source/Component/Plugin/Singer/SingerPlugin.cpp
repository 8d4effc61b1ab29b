/*
 * Runs the refresh and the clearing of a user's singer data. update() builds a queue with
 * createFetchTask(), starts it and hands the final text to onUpdateFinished(), whose retry button
 * leads back to update(). clear() goes the other way: clearData() uploads a changed mix library,
 * then empties the registries, and didClear follows. The data sits in static registries shared by
 * the process, so the order of these calls decides what other code sees.
 */
#include "Component/Plugin/Singer/SingerPlugin.h"

#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/Loop/LoopWaiter.h"
#include "Base/SingletonDefine/SingletonHelper.h"
#include "Base/UIKit/Dialog/CommonAlertAction.h"
#include "Base/UIKit/Dialog/CommonAlertDialog.h"
#include "Base/Utils/Screen/ScreenUtils.h"
#include "Component/Plugin/Singer/FetchCustomSingerTask.h"
#include "Component/Plugin/Singer/FetchMixSingerLibraryTask.h"
#include "Component/Plugin/Singer/FetchOfficialSingerTask.h"
#include "Component/Plugin/Singer/FetchSingerSeedTask.h"
#include "Component/Plugin/Singer/MixSingerLibrary.h"
#include "Component/Plugin/Singer/MixSingerLibraryUploadTask.h"
#include "Component/Project/Singer/CustomSinger.h"
#include "Component/Project/Singer/OfficialSinger.h"
#include "Component/Project/Singer/SingerSeed.h"
#include "Component/Router/QOVRouter.h"

const QString SeedThumbnailChangedNotification = QStringLiteral("SeedThumbnailChangedNotification");
const QString SingerThumbnailChangedNotification
    = QStringLiteral("SingerThumbnailChangedNotification");
const QString SingerSeedListChangedNotification
    = QStringLiteral("SingerSeedListChangedNotification");
const QString SingerOfficialLibChangedNotification
    = QStringLiteral("SingerOfficialLibChangedNotification");
const QString MixSingerLibraryChangedNotification
    = QStringLiteral("MixSingerLibraryChangedNotification");
const QString SingerCustomLibChangedNotification
    = QStringLiteral("SingerCustomLibChangedNotification");

namespace {

using FetchQueue = TaskQueue<int, QString>;
using Transfer = TaskTransfer<int, QString>;

// How one stage's outcome is logged, what its failure empties and the queue's code then.
struct StageOutcome
{
    const char *failureText;
    const char *successText;
    int code;
    void (*empty)();
};

// Queues a stage of type T and watches its result. On success nothing is passed to the transfer
// and the queue goes on by itself; on failure transfer.finish() ends the whole queue. If the
// custom singers fail, for example, CustomSinger is emptied and the queue ends with code 1, while
// the seeds and official singers just loaded stay and the library stage does not run.
template <typename T>
void addStage(FetchQueue *queue, SingerPlugin *context, const StageOutcome &outcome)
{
    queue->addTask<T>()->connectFinished(
        context, [outcome](const Transfer &transfer, const QString &message) {
            if (message.isEmpty()) {
                QOV_LOG_INFO << outcome.successText;
                return;
            }
            QOV_LOG_WARN << outcome.failureText << message;
            // Emptied before the queue is ended, so whoever hears of the failure finds no stale
            // data of this stage.
            outcome.empty();
            transfer.finish(outcome.code, message);
        });
}

} // namespace

SingerPlugin *SingerPlugin::instance()
{
    return singletonInstance<SingerPlugin>();
}

SingerPlugin::SingerPlugin(QObject *parent)
    : QObject(parent)
{ }

TaskQueue<int, QString> *SingerPlugin::createFetchTask()
{
    auto *queue = new FetchQueue;
    queue->setAutoDelete(true);
    addStage<FetchSingerSeedTask>(
        queue, this, {"get seed failed", "get seed success", 2, &SingerSeed::clear});
    addStage<FetchOfficialSingerTask>(queue, this,
        {"get official singer failed", "get official singer success", 1, &OfficialSinger::clear});
    // Shares code 1 with the official singers; the logged text tells the two apart.
    addStage<FetchCustomSingerTask>(queue, this,
        {"get custom singer failed", "get custom singer success", 1, &CustomSinger::clear});
    addStage<FetchMixSingerLibraryTask>(
        queue, this, {"get library failed", "get library success", 3, &MixSingerLibrary::reset});
    return queue;
}

bool SingerPlugin::shouldFetch() const
{
    // Custom singers are left out of the test: a user who has none would otherwise never get true
    // here.
    return !OfficialSinger::isEmpty() && !SingerSeed::isEmpty() && !MixSingerLibrary::isEmpty();
}

void SingerPlugin::update()
{
    FetchQueue *queue = createFetchTask();
    // The code is dropped, as an empty message alone marks success. Connected before handle(), so
    // that an early finish is not missed.
    queue->connectFinished(
        this, [this](int, const QString &message) { onUpdateFinished(message); });
    queue->handle();
}

void SingerPlugin::onUpdateFinished(const QString &message)
{
    if (message.isEmpty()) {
        QOV_LOG_INFO << "update singer success";
        return;
    }
    QOV_LOG_WARN << "update singer failed:" << message;

    auto *dialog = new CommonAlertDialog;
    dialog->setObjectName(QStringLiteral("singerUpdateFailedDialog"));
    dialog->setIcon(QStringLiteral("://res/Base/UIkit/Common/Dialog/dialog_warning.svg"));
    dialog->setTitle(tr("AI歌手列表刷新失败，请重试！"));

    auto *retry = new CommonAlertAction;
    retry->setTitle(tr("重试"));
    retry->setStyle(CommonAlertAction::Primary);
    connect(retry, &CommonAlertAction::actionClicked, this, &SingerPlugin::update);
    dialog->addAction(retry);

    auto *quit = new CommonAlertAction;
    quit->setTitle(tr("退出程序"));
    quit->setStyle(CommonAlertAction::Secondary);
    connect(quit, &CommonAlertAction::actionClicked, this, [] {
        if (QOVRouter *router = QOVRouter::instance())
            router->askApplicationExit();
    });
    dialog->addAction(quit);

    ScreenUtils::moveToMainScreenCenter(dialog);
    dialog->show();
}

void SingerPlugin::clearData()
{
    MixSingerLibrary *library = MixSingerLibrary::library();
    if (library->modified()) {
        // The waiter lives in this block and the handler holds a reference to it, so the wait has
        // to end before the block does. The bool result is ignored: a failed upload does not stop
        // the clearing, and if the task's save succeeded, the edits still stand in the local file.
        LoopWaiter waiter;
        auto *upload = new MixSingerLibraryUploadTask(*library);
        upload->setAutoDelete(true);
        upload->connectFinished(&waiter, [&waiter](bool) { waiter.wakeUp(); });
        upload->handle();
        waiter.wait();
    }
    OfficialSinger::clear();
    // Not one user's singers for the next.
    CustomSinger::clear();
    SingerSeed::clear();
    MixSingerLibrary::reset();
}

void SingerPlugin::clear()
{
    clearData();
    Q_EMIT didClear();
}
