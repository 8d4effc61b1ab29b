#include "Feature/Create/Prepare/Tasks/RIRPrepareRecoverTask.h"

#include <QPointer>

#include "Base/Core/Log/QOVLog.h"
#include "Base/UIKit/Dialog/CommonAlertAction.h"
#include "Base/UIKit/Dialog/CommonAlertDialog.h"
#include "Base/Utils/Screen/ScreenUtils.h"
#include "Component/Plugin/Analytics/AnalyticsPlugin.h"
#include "Component/Plugin/Crashlytics/CrashlyticsPlugin.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"

RIRPrepareRecoverTask::RIRPrepareRecoverTask(QObject *parent)
    : RIRPrepareBaseTask(parent)
{ }

void RIRPrepareRecoverTask::start()
{
    RIRProjectIO *projectIO = RIRProjectIO::instance();
    m_recoverFilePath = projectIO ? projectIO->getAutoSaveRecord() : QString();
    QOV_LOG_INFO << "Recover File Path = " << m_recoverFilePath;
    // Another account's work is neither shown here nor forgotten: the check stays undone, so
    // a quit keeps the record for its owner.
    const QString owner = projectIO ? projectIO->getAutoSaveRecordOwner() : QString();
    if (!m_recoverFilePath.isEmpty() && !owner.isEmpty()
        && owner != RIRProjectIO::currentAccountId()) {
        QOV_LOG_INFO << "the recorded copy belongs to another account; not offered";
        emitFinish(RIRPrepareTaskFinishInfo(QStringLiteral("No file to recover")));
        return;
    }
    // From here on a quit clears the record; a quit before keeps it for the next launch.
    if (projectIO)
        projectIO->setHasAutosaveRecoverChecked(true);
    if (m_recoverFilePath.isEmpty()) {
        emitFinish(RIRPrepareTaskFinishInfo(QStringLiteral("No file to recover")));
        return;
    }

    // A run that left a dump reported its end itself when the dump was written; only an end
    // that left neither a dump nor a log behind is reported here.
    const CrashlyticsPlugin *crash = CrashlyticsPlugin::instance();
    bool leftCrashReport = false;
    if (crash) {
        leftCrashReport
            = !crash->getCrashDumpFilePath().isEmpty() || !crash->getCrashLogFilePath().isEmpty();
    }
    if (m_reportsAbnormalEnd && !leftCrashReport) {
        AnalyticsPlugin::event(
            QStringLiteral("ExitApp"), {{QStringLiteral("reason"), QStringLiteral("Crash")}});
    }

    QOV_LOG_INFO << " asking user if they want to recover:" << m_recoverFilePath;
    showRecoverQuestion(m_recoverFilePath);
}

void RIRPrepareRecoverTask::retry()
{
    start();
}

void RIRPrepareRecoverTask::showRecoverQuestion(const QString &path)
{
    auto *dialog = new CommonAlertDialog(nullptr);
    dialog->setObjectName(kDialogName);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setIcon(QStringLiteral("://res/Base/UIkit/Common/Dialog/dialog_ask.svg"));
    dialog->setTitle(tr("是否恢复上次意外退出前的工程？"));
    dialog->setMessage(tr("点击恢复后将加载备份工程文件，若需合并到原工程，请手动保存"));

    // The task outlives the question: it is destroyed only by its finish report, the last
    // step of either handler.
    auto *cancel = new CommonAlertAction(nullptr);
    cancel->setStyle(CommonAlertAction::Secondary);
    cancel->setTitle(tr("取消"));
    connect(cancel, &CommonAlertAction::actionClicked, this, [this] {
        if (RIRProjectIO *projectIO = RIRProjectIO::instance())
            projectIO->clearAutoSaveRecord();
        emitFinish(RIRPrepareTaskFinishInfo(QStringLiteral("User Cancelled")));
    });
    dialog->addAction(cancel);

    auto *recover = new CommonAlertAction(nullptr);
    recover->setStyle(CommonAlertAction::Primary);
    recover->setTitle(tr("恢复"));
    connect(recover, &CommonAlertAction::actionClicked, this, [this, path] {
        RIRProjectIO *projectIO = RIRProjectIO::instance();
        // A copy that did not load leaves the open project as it was (the load toasts its
        // error): marking that project modified would only invite a pointless save.
        const bool loaded = projectIO && projectIO->loadProject(path);
        if (!loaded) {
            QOV_LOG_WARN << "recovery copy not loaded:" << path;
            emitFinish(RIRPrepareTaskFinishInfo(QStringLiteral("File Not Recovered")));
            return;
        }
        if (RIRUndoStack *undoStack = RIRUndoStack::instance())
            undoStack->makeExtraDirty();
        emitFinish(RIRPrepareTaskFinishInfo(QStringLiteral("File Recovered")));
    });
    dialog->addAction(recover);

    ScreenUtils::moveToScreenCenterThatCursorIsOn(dialog);
    dialog->show();
}
