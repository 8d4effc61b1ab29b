#include "Feature/Launch/Tasks/LaunchUpgradeTask.h"

#include <QFileInfo>

#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/Path/PathHelper.h"
#include "Component/DataManagement/FileManager.h"
#include "Component/Plugin/Upgrade/UpgradeAgency.h"
#include "Component/Plugin/Upgrade/UpgradeChecker.h"
#include "Component/Router/QOVRouter.h"
#include "Platform/ProcessControl/ProcessControl.h"

namespace {

void removeIfPresent(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return;
    if (!FileManager::deleteFileOrFolder(path))
        QOV_LOG_WARN << "update leftover not removed:" << path;
}

} // namespace

LaunchUpgradeTask::LaunchUpgradeTask(QObject *parent)
    : LaunchBaseTask(parent)
{ }

LaunchUpgradeTask::~LaunchUpgradeTask()
{
    releaseChecker();
}

int LaunchUpgradeTask::killProcess(const QString &name)
{
    const ProcessControl::EndResult result
        = ProcessControl::endRecordedProcess(UpgradeAgency::updaterRecordPath(name));
    QOV_LOG_INFO << "leftover" << name << ProcessControl::describe(result);
    return static_cast<int>(result);
}

UpgradeChecker *LaunchUpgradeTask::checker() const
{
    return m_checker.data();
}

void LaunchUpgradeTask::start()
{
    killProcess(QStringLiteral("QovStudioUpdate"));

    const QString appFolder = FileManager::getAppBundleFolderPath();
    removeIfPresent(PathHelper::appendComponent(appFolder, QStringLiteral("tempUpdate.zip")));
    removeIfPresent(PathHelper::appendComponent(appFolder, QStringLiteral("tempUpdate")));
    removeIfPresent(PathHelper::appendComponent(
        FileManager::getEngineerFolderPath(), QStringLiteral("upgrade")));

    releaseChecker();
    m_checker = new UpgradeChecker;
    connect(m_checker, &UpgradeChecker::requestErorr, this, &LaunchUpgradeTask::onRequestErorr);
    connect(m_checker, &UpgradeChecker::noNewVersion, this, &LaunchUpgradeTask::onNoNewVersion);
    connect(m_checker, &UpgradeChecker::updateCancel, this, &LaunchUpgradeTask::onUpdateCancel);
    connect(m_checker, &UpgradeChecker::fileDownloadError, this,
        &LaunchUpgradeTask::onFileDownloadError);
    connect(m_checker, &UpgradeChecker::fileUnzipError, this, &LaunchUpgradeTask::onFileUnzipError);
    m_checker->startCheck(UpgradeChecker::Launch);
}

void LaunchUpgradeTask::retry()
{
    start();
}

void LaunchUpgradeTask::onRequestErorr(const QString &message)
{
    QOV_LOG_WARN << "version request failed:" << message;
    emitError(LaunchTaskErrorInfo(0, message));
}

void LaunchUpgradeTask::onNoNewVersion()
{
    emitFinish(LaunchTaskFinishInfo(tr("没有新版本")));
}

void LaunchUpgradeTask::onUpdateCancel(bool forced)
{
    if (!forced) {
        emitFinish(LaunchTaskFinishInfo(tr("取消更新")));
        return;
    }
    QOV_LOG_INFO << "mandatory update refused, the application exits";
    if (QOVRouter *router = QOVRouter::instance())
        router->askApplicationExit();
}

void LaunchUpgradeTask::onFileDownloadError(bool forced, const QString &message)
{
    QOV_LOG_WARN << "update download failed, forced:" << forced << message;
    if (forced)
        emitError(LaunchTaskErrorInfo(0, message));
    else
        emitFinish(LaunchTaskFinishInfo(message));
}

void LaunchUpgradeTask::onFileUnzipError(bool forced, const QString &message)
{
    QOV_LOG_WARN << "update unzip failed, forced:" << forced << message;
    if (forced)
        emitError(LaunchTaskErrorInfo(0, message));
    else
        emitFinish(LaunchTaskFinishInfo(message));
}

void LaunchUpgradeTask::releaseChecker()
{
    if (!m_checker)
        return;
    // The checker may be inside the emission that ends this task: cut it off now, free it
    // once that emission has returned.
    disconnect(m_checker, nullptr, this, nullptr);
    m_checker->deleteLater();
    m_checker.clear();
}
