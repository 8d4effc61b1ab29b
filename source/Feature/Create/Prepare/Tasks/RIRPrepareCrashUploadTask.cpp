#include "Feature/Create/Prepare/Tasks/RIRPrepareCrashUploadTask.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QVariant>

#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/Path/PathHelper.h"
#include "Base/UIKit/Dialog/CommonAlertAction.h"
#include "Base/UIKit/Dialog/CommonAlertDialog.h"
#include "Base/Utils/Screen/ScreenUtils.h"
#include "Base/Utils/Zip/ZipUtils.h"
#include "Component/DataManagement/FileManager.h"
#include "Component/Plugin/Analytics/AnalyticsPlugin.h"
#include "Component/Plugin/Crashlytics/CrashlyticsPlugin.h"
#include "Component/Plugin/Settings/SettingsGeneralDataGroup.h"
#include "Component/Plugin/Settings/SettingsPlugin.h"
#include "Component/Plugin/User/UserPlugin.h"
#include "Component/QOVNetworkEngine/QOVNetworkClient.h"
#include "Component/QOVNetworkEngine/QOVNetworkReply.h"
#include "Component/Router/QOVRouterToast.h"
#include "Component/Service/OSS/Uploader/OSSCrashUploader.h"
#include "Component/Service/OSS/Uploader/OSSUploadResult.h"

namespace {

const QString kFeedbackPath = QStringLiteral("api/vx/user/feedback");
constexpr int kFeedbackTimeoutMs = 30000;

RIRPrepareCrashUploadTask::Zipper &zipper()
{
    static RIRPrepareCrashUploadTask::Zipper instance;
    return instance;
}

bool zipFolder(const QString &zipPath, const QString &sourcePath)
{
    if (zipper())
        return zipper()(zipPath, sourcePath, true);
    return ZipUtils::zip(zipPath, sourcePath, true);
}

} // namespace

RIRPrepareCrashUploadTask::RIRPrepareCrashUploadTask(QObject *parent)
    : RIRPrepareBaseTask(parent)
{ }

RIRPrepareCrashUploadTask::~RIRPrepareCrashUploadTask()
{
    if (m_uploader) {
        m_uploader->deleteLater();
        m_uploader = nullptr;
    }
}

QString RIRPrepareCrashUploadTask::tempFolderPath()
{
    return PathHelper::appendComponent(
        FileManager::getUserInfoFolderPath(), QStringLiteral("temp"));
}

QString RIRPrepareCrashUploadTask::stagingFolderPath()
{
    return PathHelper::appendComponent(tempFolderPath(), QStringLiteral("dmpZip"));
}

void RIRPrepareCrashUploadTask::setZipperForTesting(Zipper zip)
{
    zipper() = std::move(zip);
}

void RIRPrepareCrashUploadTask::start()
{
    // Null only while the registry tears down, when there is nothing left to report to.
    CrashlyticsPlugin *crash = CrashlyticsPlugin::instance();
    m_crashDumpFilePath = crash ? crash->getCrashDumpFilePath() : QString();
    m_crashLogFilePath = crash ? crash->getCrashLogFilePath() : QString();
    if (m_crashDumpFilePath.isEmpty()) {
        emitFinish(RIRPrepareTaskFinishInfo(QStringLiteral("No crash file to upload")));
        return;
    }
    QOV_LOG_INFO << "Had Crash";
    const SettingsPlugin *settings = SettingsPlugin::instance();
    if (settings && !settings->general()->shouldAutoReportCrash()) {
        showAskDialog();
        return;
    }
    QOV_LOG_INFO << "Auto crash report triggered.";
    startUpload();
}

void RIRPrepareCrashUploadTask::retry()
{
    start();
}

void RIRPrepareCrashUploadTask::showAskDialog()
{
    auto *dialog = new CommonAlertDialog(nullptr);
    dialog->setModal(true);
    dialog->setIcon(QStringLiteral("://res/Base/UIkit/Common/Dialog/dialog_warning.svg"));
    dialog->setTitle(tr("软件刚刚遇到了崩溃问题。是否允许上传崩溃日志，以供开发人员排查？"));

    auto *cancel = new CommonAlertAction(nullptr);
    cancel->setStyle(CommonAlertAction::Secondary);
    cancel->setTitle(tr("取消"));
    connect(cancel, &CommonAlertAction::actionClicked, this, [this] {
        if (CrashlyticsPlugin *crash = CrashlyticsPlugin::instance()) {
            crash->clearCrashDumpFilePath();
            crash->clearCrashLogFilePath();
        }
        emitFinish(RIRPrepareTaskFinishInfo(QStringLiteral("User refused to report crash dump.")));
    });
    dialog->addAction(cancel);

    auto *confirm = new CommonAlertAction(nullptr);
    confirm->setStyle(CommonAlertAction::Primary);
    confirm->setTitle(tr("确定"));
    connect(confirm, &CommonAlertAction::actionClicked, this, [this] { startUpload(); });
    dialog->addAction(confirm);

    ScreenUtils::moveToScreenCenterThatCursorIsOn(dialog);
    dialog->show();
}

void RIRPrepareCrashUploadTask::startUpload()
{
    QOV_LOG_INFO << "uploading crash dmp file:" << m_crashDumpFilePath;
    QOV_LOG_INFO << "uploading crash log file:" << m_crashLogFilePath;
    // A retry packs anew; the archive of the failed attempt is of no more use.
    if (!m_uploadPackageFilePath.isEmpty()) {
        FileManager::deleteFileOrFolder(m_uploadPackageFilePath);
        m_uploadPackageFilePath.clear();
    }
    m_uploadPackageFilePath = makeUploadPackageFile({m_crashDumpFilePath, m_crashLogFilePath});
    if (m_uploadPackageFilePath.isEmpty()) {
        // A missing or partial archive would send a report that cannot be read.
        onError(QString(), tr("崩溃日志打包失败"));
        return;
    }
    uploadFile();
}

QString RIRPrepareCrashUploadTask::makeUploadPackageFile(const QList<QString> &filePaths)
{
    const QString tempFolder = tempFolderPath();
    FileManager::makeSureFolderExists(tempFolder);
    // Each package gets a name of its own, also when a retry comes within the same
    // millisecond.
    const QString uid = UserPlugin::instance() ? UserPlugin::instance()->getUid() : QString();
    qint64 stamp = QDateTime::currentMSecsSinceEpoch();
    QString archivePath;
    do {
        archivePath = PathHelper::appendComponent(
            tempFolder, QStringLiteral("%1_%2.zip").arg(uid).arg(stamp++));
    } while (QFileInfo::exists(archivePath));

    // Left-overs of an earlier attempt would travel with this report: the staging folder
    // holds this crash's files only.
    const QString staging = stagingFolderPath();
    FileManager::deleteFileOrFolder(staging);
    FileManager::makeSureFolderExists(staging);
    const QDir stagingDir(staging);
    if (!stagingDir.exists()
        || !stagingDir
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                .isEmpty()) {
        QOV_LOG_WARN << "crash report staging folder could not be emptied:" << staging;
        return QString();
    }

    for (const QString &path : filePaths) {
        if (path.isEmpty())
            continue;
        const QString target
            = PathHelper::appendComponent(staging, PathHelper::lastComponent(path));
        // A missing file is left out; the report carries what is there.
        if (!QFile::copy(path, target))
            QOV_LOG_INFO << "crash report file not packed:" << path;
    }

    const bool zipped = zipFolder(archivePath, staging);
    QOV_LOG_INFO << "zip crash report" << filePaths << (zipped ? "true" : "false");
    if (!zipped) {
        QFile::remove(archivePath);
        return QString();
    }
    QFile::setPermissions(archivePath, QFile::ReadOwner | QFile::WriteOwner);
    return archivePath;
}

void RIRPrepareCrashUploadTask::uploadFile()
{
    if (m_uploader) {
        m_uploader->deleteLater();
        m_uploader = nullptr;
    }
    m_uploader = new OSSCrashUploader(nullptr);
    m_uploader->setLocalFilePath(m_uploadPackageFilePath);
    m_uploader->setFileName(PathHelper::lastComponent(m_uploadPackageFilePath));
    connect(m_uploader, &OSSBaseUploader::uploadFinished, this,
        &RIRPrepareCrashUploadTask::onUploadFinished, Qt::AutoConnection);
    m_uploader->upload();
}

void RIRPrepareCrashUploadTask::onUploadFinished(const OSSUploadResult &result)
{
    if (!result.error.isEmpty()) {
        onUploadError(result.url, result.error);
        return;
    }
    auto *client = new QOVNetworkClient(nullptr);
    connect(client, &QOVNetworkClient::requestDidFinish, this,
        &RIRPrepareCrashUploadTask::onRequestDmpFileResult);
    const QJsonObject body {
        {QStringLiteral("kind"), 0},
        {QStringLiteral("desc"), QString()},
        {QStringLiteral("resource"), QJsonArray {result.url}},
    };
    client->Post(kFeedbackPath, body, kFeedbackTimeoutMs);
}

void RIRPrepareCrashUploadTask::onRequestDmpFileResult(
    const QJsonObject &data, const QOVNetworkReply &reply)
{
    Q_UNUSED(data)
    if (reply.code == QOVNetworkReply::Success) {
        if (CrashlyticsPlugin *crash = CrashlyticsPlugin::instance()) {
            crash->clearCrashDumpFilePath();
            crash->clearCrashLogFilePath();
        }
        m_crashDumpFilePath.clear();
        m_crashLogFilePath.clear();
        removeUploadPackage();
        emitFinish(RIRPrepareTaskFinishInfo(QStringLiteral("Crash file upload success")));
        return;
    }
    QOVRouterToast::show(tr("上报失败:%1").arg(reply.message), QOVRouterToast::Error, 3.0);
    onRequstError(reply.url, reply.message);
}

void RIRPrepareCrashUploadTask::onError(const QString &url, const QString &reason)
{
    AnalyticsPlugin::event(QStringLiteral("AfterCreateFail"),
        {{QStringLiteral("fail_reason"), reason}, {QStringLiteral("fail_url"), url}});

    auto *dialog = new CommonAlertDialog(nullptr);
    dialog->setModal(true);
    dialog->setIcon(QStringLiteral("://res/Base/UIkit/Common/Dialog/dialog_ask.svg"));
    dialog->setIconSize(QSize(64, 64));
    dialog->setTitle(reason);

    auto *cancel = new CommonAlertAction(nullptr);
    cancel->setStyle(CommonAlertAction::Secondary);
    cancel->setTitle(tr("取消"));
    connect(cancel, &CommonAlertAction::actionClicked, this,
        [this] { emitFinish(RIRPrepareTaskFinishInfo(QStringLiteral("User Canceled"))); });
    dialog->addAction(cancel);

    auto *again = new CommonAlertAction(nullptr);
    again->setStyle(CommonAlertAction::Primary);
    again->setTitle(tr("重试"));
    connect(again, &CommonAlertAction::actionClicked, this, [this] { retry(); });
    dialog->addAction(again);

    ScreenUtils::moveToScreenCenterThatCursorIsOn(dialog);
    dialog->show();
}

void RIRPrepareCrashUploadTask::onRequstError(const QString &url, const QString &reason)
{
    onError(url, reason);
}

void RIRPrepareCrashUploadTask::onUploadError(const QString &url, const QString &reason)
{
    onError(url, reason);
}

void RIRPrepareCrashUploadTask::removeUploadPackage()
{
    // Only what this report made: "temp" is shared with others.
    if (!m_uploadPackageFilePath.isEmpty())
        FileManager::deleteFileOrFolder(m_uploadPackageFilePath);
    FileManager::deleteFileOrFolder(stagingFolderPath());
    m_uploadPackageFilePath.clear();
}
