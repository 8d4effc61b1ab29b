/*
 * Takes an update from the version request to an unpacked folder, each step started by the signal
 * that ends the one before. startCheck asks the server, onRequestDidFinish compares versions and
 * offers the update, and onUpdateRightNow checks the signed manifest before downloading. The
 * package is then compared with that manifest, unzipped into a staging folder, compared again as a
 * file tree and renamed into place, after which the user can restart. Members carry the package
 * path, target folder and manifest between steps, and two flags drop version and download replies
 * that arrive after a cancel.
 */
#include "Component/Plugin/Upgrade/UpgradeChecker.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QProcess>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

#include "Base/Core/File/PrivateFolder.h"
#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/Path/PathHelper.h"
#include "Base/UIKit/Dialog/CommonAlertAction.h"
#include "Base/UIKit/Dialog/CommonAlertDialog.h"
#include "Base/UIKit/Dialog/CommonLoadingDialog.h"
#include "Base/UIKit/ProgressDialog/CommonProgressDialog.h"
#include "Base/Utils/Screen/ScreenUtils.h"
#include "Component/AppInfo/AppInfo.h"
#include "Component/DataManagement/FileManager.h"
#include "Component/Plugin/Analytics/AnalyticsPlugin.h"
#include "Component/Plugin/Upgrade/UpgradeAlertAction.h"
#include "Component/Plugin/Upgrade/UpgradeAlertDialog.h"
#include "Component/Plugin/Upgrade/UpgradeDataModel.h"
#include "Component/Plugin/Upgrade/UpgradePlugin.h"
#include "Component/QOVNetworkEngine/QOVNetworkClient.h"
#include "Component/QOVNetworkEngine/QOVNetworkReply.h"
#include "Component/Router/QOVRouterToast.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"

namespace {

// An absolute path, so the PATH variable has no say in which unzip runs.
const QString kUnzipProgram = QStringLiteral("/usr/bin/unzip");

// Gives null when the plug-in, its model or the tip is missing, so callers test the result before
// using it.
UpgradeTipDataModel *currentTip()
{
    UpgradePlugin *plugin = UpgradePlugin::instance();
    UpgradeDataModel *model = plugin ? plugin->dataModel() : nullptr;
    return model ? model->tip() : nullptr;
}

// Empty without an AppInfo; compareVersion then reads the running version as 0.
QString runningVersion()
{
    return AppInfo::instance() ? AppInfo::instance()->version() : QString();
}

} // namespace

UpgradeChecker::UpgradeChecker(QObject *parent)
    : QObject(parent)
{ }

// deleteLater waits for the event loop, so a dialog whose signal is still being handled is not
// destroyed under its own code. The destroyed handlers have this object as context and are
// disconnected by then.
UpgradeChecker::~UpgradeChecker()
{
    if (m_requestDialog)
        m_requestDialog->deleteLater();
    if (m_alertDialog)
        m_alertDialog->deleteLater();
    if (m_progressDialog)
        m_progressDialog->deleteLater();
}

void UpgradeChecker::setShouldShowReqeustDialog(bool show)
{
    if (m_shouldShowReqeustDialog == show)
        return;
    m_shouldShowReqeustDialog = show;
    Q_EMIT shouldShowReqeustDialogChanged();
}

void UpgradeChecker::setIsRequesting(bool requesting)
{
    if (m_isRequesting == requesting)
        return;
    m_isRequesting = requesting;
    Q_EMIT isRequestingChanged();
}

// Without a tip nothing counts as forced.
bool UpgradeChecker::currentForced() const
{
    const UpgradeTipDataModel *tip = currentTip();
    return tip && tip->forceUpdate();
}

void UpgradeChecker::startCheck(UpgradeType type)
{
    QOV_LOG_INFO << "startCheck" << static_cast<int>(type);
    // One check at a time: a second call only shows the toast and leaves the type of the running
    // check as it is.
    if (m_isRequesting) {
        QOVRouterToast::show(tr("请求中，请稍等"), QOVRouterToast::Normal, 3.0, nullptr);
        return;
    }
    setIsRequesting(true);
    m_upgradeType = type;
    showRequestInfoDialog();
    // Forgets an earlier cancel, which would otherwise drop this check's reply. A cancelled check
    // counts as requesting until its reply arrives, so the reset cannot bring it back to life.
    m_requestCancelled = false;

    auto *client = new QOVNetworkClient;
    connect(client, &QOVNetworkClient::requestDidFinish, this, &UpgradeChecker::onRequestDidFinish);
    const QString architecture = AppInfo::getCurrentCpuArchitecture();
    QOV_LOG_INFO << "arc = " << architecture;
    // Only the exact text "arm64" sends "1"; every other architecture sends "0".
    const QJsonObject params {{QStringLiteral("is_apple_chip"),
        architecture == QLatin1String("arm64") ? QStringLiteral("1") : QStringLiteral("0")}};
    client->Get(QStringLiteral("api/vx/conf/version"), params, kRequestTimeoutMs);
}

// Tells whether latest is higher, comparing part by part as numbers and not as text. Current
// "1.9.2" against latest "1.10" is decided at the second part, 10 over 9, and gives true. Current
// "2.0" against latest "2" gives false, because a missing part counts as 0.
bool UpgradeChecker::compareVersion(const QString &current, const QString &latest)
{
    const QStringList currentParts = current.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    const QStringList latestParts = latest.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    // Offering what cannot be compared could put an older version over a newer one.
    QList<int> latestNumbers;
    // One part that is no number rules out the whole offer: "1.4b" gives false, and so does an
    // empty text, which splits into a single empty part.
    for (const QString &part : latestParts) {
        bool ok = false;
        const int number = part.toInt(&ok, 10);
        if (!ok)
            return false;
        latestNumbers.append(number);
    }
    const qsizetype count = std::max(currentParts.size(), latestParts.size());
    for (qsizetype i = 0; i < count; ++i) {
        // A part of the running version that is no number reads as 0, since toInt returns 0 on
        // failure.
        const int have = i < currentParts.size() ? currentParts.at(i).toInt() : 0;
        const int offered = i < latestNumbers.size() ? latestNumbers.at(i) : 0;
        // The first difference decides, and later parts no longer matter: 2.0.9 against 2.1.0 is
        // settled at 1 over 0.
        if (have != offered)
            return offered > have;
    }
    return false;
}

// Works on the path of the URL, so a query behind the file name does not get into the suffix. The
// last dot counts: a path ending in "/app.1.2.zip" gives "zip", a file name without a dot gives an
// empty text.
QString UpgradeChecker::packageSuffix(const QString &resourceUrl)
{
    const QString path = QUrl(resourceUrl).path();
    const QString fileName = path.section(QLatin1Char('/'), -1);
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : fileName.mid(dot + 1);
}

void UpgradeChecker::showRequestInfoDialog()
{
    if (!m_shouldShowReqeustDialog || m_requestDialog)
        return;
    m_requestDialog = new CommonLoadingDialog;
    m_requestDialog->setTitle(tr("检查更新中..."));
    // A cancel only sets the flag; the request itself runs on, and onRequestDidFinish drops its
    // reply.
    connect(m_requestDialog, &CommonLoadingDialog::cancelClicked, this,
        [this]() { m_requestCancelled = true; });
    // Clearing the pointer lets a later check make a new dialog, since a pointer that is set
    // counts as an open one.
    connect(m_requestDialog, &QObject::destroyed, this, [this]() { m_requestDialog = nullptr; });
    ScreenUtils::moveToMainScreenCenter(m_requestDialog);
    m_requestDialog->show();
}

void UpgradeChecker::dismissRequestInfoDialog()
{
    if (m_requestDialog)
        m_requestDialog->close();
}

void UpgradeChecker::onRequestDidFinish(
    const QJsonObject &responceObject, const QOVNetworkReply &reply)
{
    // Comes before the test for a cancel, so that a cancelled check also ends and the next one can
    // start.
    setIsRequesting(false);
    // A cancelled check ends silently, with neither an error nor noNewVersion.
    if (m_requestCancelled)
        return;
    dismissRequestInfoDialog();
    if (reply.code != QOVNetworkReply::Success) {
        Q_EMIT requestErorr(reply.message);
        return;
    }
    UpgradePlugin *plugin = UpgradePlugin::instance();
    if (!plugin)
        return;
    // An answer without tip or notice reads as no object at all; it still is an answer, which
    // the settings page tells from none ("same as the current version" against "unknown").
    UpgradeDataModel *model = UpgradeDataModel::fromJsonObject(responceObject);
    plugin->setDataModel(model ? model : new UpgradeDataModel);
    const UpgradeTipDataModel *tip = currentTip();
    if (!tip) {
        Q_EMIT noNewVersion();
        return;
    }
    const QString current = runningVersion();
    // A check at launch shows the alert only if the tip also asks for a hint; for the other types
    // a higher version is enough.
    if (compareVersion(current, tip->versionName()) && (m_upgradeType != Launch || tip->isHint()))
        showUpdateAlertDialog();
    else
        Q_EMIT noNewVersion();
}

void UpgradeChecker::showUpdateAlertDialog()
{
    // One alert at a time; the pointer is cleared when the dialog is destroyed.
    if (m_alertDialog)
        return;
    const UpgradeTipDataModel *tip = currentTip();
    if (!tip)
        return;
    const bool forced = tip->forceUpdate();
    const QString current = runningVersion();

    m_alertDialog = new UpgradeAlertDialog;
    m_alertDialog->setTitle(tip->title());
    m_alertDialog->setMessage(
        QStringLiteral("%1: %2\n\n%3: %4")
            .arg(tr("当前版本"), current, tr("最新版本"), tip->versionName()));
    m_alertDialog->setDescription(tip->content());

    auto *later = new UpgradeAlertAction;
    // A forced update changes the label of this button, but it stays connected to the same slot.
    later->setTitle(forced ? tr("退出程序") : tr("下次再说"));
    later->setStyle(CommonAlertAction::Secondary);
    connect(later, &CommonAlertAction::actionClicked, this, &UpgradeChecker::onUpdateNextTime);
    m_alertDialog->addAction(later);
    auto *now = new UpgradeAlertAction;
    now->setTitle(tr("立即更新"));
    now->setStyle(CommonAlertAction::Primary);
    connect(now, &CommonAlertAction::actionClicked, this, &UpgradeChecker::onUpdateRightNow);
    m_alertDialog->addAction(now);

    connect(m_alertDialog, &QObject::destroyed, this, [this]() { m_alertDialog = nullptr; });
    ScreenUtils::moveToMainScreenCenter(m_alertDialog);
    m_alertDialog->raise();
    m_alertDialog->show();
}

void UpgradeChecker::onUpdateNextTime()
{
    const bool forced = currentForced();
    AnalyticsPlugin::event(QStringLiteral("UpdateDialogClose"),
        {{QStringLiteral("close_reason"),
            forced ? QStringLiteral("close") : QStringLiteral("next")}});
    // Nothing here ends the program; the flag tells the receivers of updateCancel whether the
    // refused update was a forced one.
    Q_EMIT updateCancel(forced);
}

// Runs through its gates in a fixed order: the signed offer, then the open project, then the
// download. Each of them can end the update, and a refused offer leaves the project untouched.
void UpgradeChecker::onUpdateRightNow()
{
    AnalyticsPlugin::event(QStringLiteral("UpdateDialogClose"),
        {{QStringLiteral("close_reason"), QStringLiteral("update")}});
    const UpgradeTipDataModel *offered = currentTip();
    if (!offered)
        return;
    // Before the project is closed or a byte is fetched: whoever answered the version
    // request chose the URL, only the publisher's signature says what may be installed.
    UpgradePackageVerifier::Refusal refusal = UpgradePackageVerifier::Refusal::None;
    std::optional<UpgradePackageVerifier::SignedPackage> verified
        = UpgradePackageVerifier::checkOffer(offered->packageManifest(),
            offered->packageSignature(), offered->versionName(), runningVersion(), &refusal);
    if (!verified) {
        Q_EMIT fileDownloadError(
            offered->forceUpdate(), UpgradePackageVerifier::messageFor(refusal));
        return;
    }
    // Shared and constant, because the download handler, m_package and the worker thread that
    // checks the files hold it at different times; it lives until the last of them lets go.
    const SignedPackage package
        = std::make_shared<const UpgradePackageVerifier::SignedPackage>(std::move(*verified));

    // Only a manual check asks about the open project and unloads it; the other types go straight
    // to the download.
    if (m_upgradeType == Manual) {
        RIRProjectIO *projectIO = RIRProjectIO::instance();
        bool saveFailed = false;
        if (projectIO) {
            // The callback writes to a local variable that is read right afterwards, which relies
            // on this call returning only once the answer is in.
            projectIO->askUserForClosingProjectBlockingWithoutCancel(
                [&saveFailed](RIRProjectIODefines::UserCloseAskResult result) {
                    using Result = RIRProjectIODefines::UserCloseAskResult;
                    QOV_LOG_INFO << "save result:" << static_cast<int>(result);
                    saveFailed = result == Result::SaveFailed || result == Result::Cancelled;
                });
        }
        // Unloading after a failed or abandoned save would throw the user's edits away.
        if (saveFailed) {
            Q_EMIT updateCancel(currentForced());
            return;
        }
        if (projectIO)
            projectIO->unloadCurrentProject();
    }

    QOV_LOG_INFO << "start download pkg.";
    // Looked up again instead of reusing offered, because the save question lets other code run
    // that may have changed the model.
    const UpgradeTipDataModel *tip = currentTip();
    if (!tip)
        return;
    const bool forced = tip->forceUpdate();
    const QString resourceUrl = tip->resourceUrl();
    const QString folder = UpgradePlugin::upgradeFolderPath();
    FileManager::makeSureFolderExists(folder);
    // The suffix from the URL matters later: onPackageDownloadFinish refuses a path that does not
    // end in "zip".
    const QString packagePath = PathHelper::appendExtension(
        PathHelper::appendComponent(folder, QStringLiteral("tempUpdate")),
        packageSuffix(resourceUrl));
    QOV_LOG_INFO << "temp update:" << packagePath;
    const QString unpackFolder = UpgradePlugin::unpackFolderPath();

    m_downloadProgress = 0.0f;
    // A progress dialog that still exists stands for an update under way, so no second download is
    // started beside it.
    if (m_progressDialog)
        return;
    m_progressDialog = new CommonProgressDialog;
    m_progressDialog->setTitle(tr("正在下载更新包..."));
    m_progressDialog->setProgress(0.0);
    connect(m_progressDialog, &CommonProgressDialog::cancelClicked, this,
        &UpgradeChecker::onPackageDownloadCancel);
    connect(m_progressDialog, &QObject::destroyed, this, [this]() { m_progressDialog = nullptr; });

    auto *client = new QOVNetworkClient;
    connect(client, &QOVNetworkClient::downloadPorgessDidChange, this, [this](float progress) {
        if (m_downloadCancelled)
            return;
        m_downloadProgress = progress;
        if (m_progressDialog)
            m_progressDialog->setProgress(progress);
    });
    // The paths, the forced flag and the manifest are captured by value, so the handler does not
    // depend on the tip still being there when the download ends.
    connect(client, &QOVNetworkClient::downloadDidFinish, this,
        [this, packagePath, unpackFolder, forced, package](const QOVNetworkReply &reply) {
            onDownloadEnd(reply, packagePath, unpackFolder, forced, package);
        });
    // A flag left over from a cancelled download would make onDownloadEnd ignore this one.
    m_downloadCancelled = false;
    // The signed size, itself at most 4 GiB: a longer body is not the package and stops
    // while it is written.
    client->Download(resourceUrl, packagePath, package->manifest.packageSizeBytes());
    QOV_LOG_INFO << "start download.";
    ScreenUtils::moveToMainScreenCenter(m_progressDialog);
    m_progressDialog->show();
}

void UpgradeChecker::onDownloadEnd(const QOVNetworkReply &reply, const QString &packagePath,
    const QString &unpackFolder, bool forced, const SignedPackage &package)
{
    // The cancel has already closed the dialog and emitted updateCancel, so the late result must
    // not report anything more.
    if (m_downloadCancelled)
        return;
    if (reply.code == QOVNetworkReply::Success) {
        // Only the bytes the publisher signed may reach unzip.
        QString why;
        if (!package->manifest.matchesPackage(packagePath, &why)) {
            QOV_LOG_WARN << "update package refused:" << why << "; package removed";
            QFile::remove(packagePath);
            if (m_progressDialog)
                m_progressDialog->accept();
            Q_EMIT fileDownloadError(forced,
                UpgradePackageVerifier::messageFor(
                    UpgradePackageVerifier::Refusal::PackageMismatch));
            return;
        }
        m_downloadProgress = 1.0f;
        if (m_progressDialog) {
            m_progressDialog->setProgress(1.0);
            m_progressDialog->setTitle(tr("下载完成"));
        }
        // Has to be set before the next call, which fails the unpacking when there is no manifest.
        m_package = package;
        onPackageDownloadFinish(packagePath, unpackFolder);
        return;
    }
    if (m_progressDialog)
        m_progressDialog->accept();
    Q_EMIT fileDownloadError(forced, reply.message);
}

void UpgradeChecker::onPackageDownloadCancel()
{
    // A repeated cancel does nothing, so updateCancel is not emitted twice for the same download.
    if (m_downloadCancelled)
        return;
    m_downloadCancelled = true;
    if (m_progressDialog) {
        m_progressDialog->setTitle(tr("已取消"));
        m_progressDialog->accept();
    }
    Q_EMIT updateCancel(currentForced());
}

// The common end of a failed unpacking: removes the staging folder, closes the progress dialog and
// reports the error. While no target folder is set, stagingFolder would give the relative name
// ".unpacking", so nothing is removed then.
void UpgradeChecker::failUnzip()
{
    if (!m_unpackFolder.isEmpty())
        QDir(stagingFolder()).removeRecursively();
    if (m_progressDialog) {
        m_progressDialog->setTitle(tr("解压失败"));
        m_progressDialog->accept();
    }
    Q_EMIT fileUnzipError(currentForced(), tr("解压失败"));
}

// Names a folder beside the target, so that a rename is enough to put it in place. For "/a/new/"
// the result is "/a/new.unpacking"; without cleanPath the closing slash would put the staging
// folder inside the target.
QString UpgradeChecker::stagingFolder() const
{
    return QDir::cleanPath(m_unpackFolder) + QStringLiteral(".unpacking");
}

void UpgradeChecker::onPackageDownloadFinish(const QString &zip, const QString &path)
{
    // Kept as members because the unzip and the check finish later, in other methods.
    m_packagePath = zip;
    m_unpackFolder = path;
    if (!m_package) {
        QOV_LOG_WARN << "no signed manifest for the update package:" << zip;
        failUnzip();
        return;
    }
    // A package that cannot be unpacked would leave the dialog waiting for ever.
    if (!zip.endsWith(QLatin1String("zip"))) {
        QOV_LOG_WARN << "update package is no zip:" << zip;
        failUnzip();
        return;
    }
    if (m_progressDialog)
        m_progressDialog->setTitle(tr("解压中"));
    // Nothing of an earlier package, unpacked or half unpacked, may pass for this one; a
    // fresh folder also keeps unzip from stopping to ask about old files.
    UpgradePackageVerifier::discard(path);
    const QString staging = stagingFolder();
    QDir(staging).removeRecursively();
    FileManager::makeSureFolderExists(staging);

    // Deleting a QProcess ends a program it still runs, so an unzip left from an earlier package
    // cannot go on writing; a null pointer is fine as well.
    delete m_unzipProcess;
    m_unzipProcess = new QProcess(this);
    // The list goes to unzip without a shell, so paths with spaces need no quotes. -x leaves out
    // the __MACOSX entries that macOS puts into archives, and -d names the staging folder.
    const QStringList arguments {QStringLiteral("-q"), zip, QStringLiteral("-x"),
        QStringLiteral("__MACOSX/*"), QStringLiteral("-d"), staging};
    QOV_LOG_INFO << "unzip args" << arguments;
    connect(m_unzipProcess, &QProcess::finished, this,
        [this](int exitCode, QProcess::ExitStatus status) {
            // After a crash the exit code has no meaning, so -1 stands in for it and takes the
            // failure branch.
            onMacUnzipfinished(status == QProcess::NormalExit ? exitCode : -1);
        });
    connect(m_unzipProcess, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // Only a failed start is handled here, because finished does not follow it. A crash emits
        // finished too, and handling it in both places would report the failure twice.
        if (error == QProcess::FailedToStart) {
            QOV_LOG_CRITICAL << "unzip did not start";
            failUnzip();
        }
    });
    // With the null device as input, a question from unzip meets the end of input instead of
    // waiting for an answer nobody can give.
    m_unzipProcess->setStandardInputFile(QProcess::nullDevice());
    m_unzipProcess->start(kUnzipProgram, arguments);
}

void UpgradeChecker::onMacUnzipfinished(int ret)
{
    if (ret != 0 || !m_package) {
        failUnzip();
        return;
    }
    if (m_progressDialog)
        m_progressDialog->setTitle(tr("校验中"));
    // Reading every unpacked file takes a while; the dialog stays responsive meanwhile.
    delete m_unpackCheck;
    m_unpackCheck = new QFutureWatcher<QString>(this);
    // Connected before setFuture, so that a check that ends at once is not missed.
    connect(m_unpackCheck, &QFutureWatcher<QString>::finished, this,
        [this]() { onUnpackChecked(m_unpackCheck->result()); });
    // The worker thread gets its own copies of the manifest pointer and the staging path, and so
    // touches no member of this object.
    m_unpackCheck->setFuture(
        QtConcurrent::run([package = m_package, staging = stagingFolder()]() -> QString {
            QString why;
            if (package->manifest.matchesTree(staging, &why))
                return {};
            // An empty result means a match, so a mismatch without a reason needs a text of its
            // own.
            return why.isEmpty() ? QStringLiteral("differs from the manifest") : why;
        }));
}

void UpgradeChecker::onUnpackChecked(const QString &mismatch)
{
    const QString staging = stagingFolder();
    if (!mismatch.isEmpty()) {
        QOV_LOG_WARN << "unpacked update refused:" << mismatch;
        QDir(staging).removeRecursively();
        // The package goes as well as its unpacked files, so the next attempt starts from a new
        // download.
        QFile::remove(m_packagePath);
        if (m_progressDialog) {
            m_progressDialog->setTitle(tr("解压失败"));
            m_progressDialog->accept();
        }
        Q_EMIT fileUnzipError(currentForced(),
            UpgradePackageVerifier::messageFor(UpgradePackageVerifier::Refusal::ContentMismatch));
        return;
    }
    // The manifest goes beside the folder first: a folder without it never counts.
    if (!UpgradePackageVerifier::keep(m_unpackFolder, *m_package)
        || !QDir().rename(staging, m_unpackFolder)) {
        QOV_LOG_WARN << "unpacked update could not be put in place:" << m_unpackFolder;
        // When the rename fails, the manifest has already been kept, so it is taken back before
        // failUnzip removes the staging folder.
        UpgradePackageVerifier::discard(m_unpackFolder);
        failUnzip();
        return;
    }
    // absolutePath gives the parent of the target, which is the folder whose entries the rename
    // has changed.
    PrivateFolder::syncFolder(QFileInfo(m_unpackFolder).absolutePath());
    if (m_progressDialog)
        m_progressDialog->setTitle(tr("解压成功"));
    showRestartDialog();
}

// Closes the progress dialog before the message appears. Its one button leads to onRestartApp;
// until then the new version only lies unpacked in its folder.
void UpgradeChecker::showRestartDialog()
{
    if (m_progressDialog)
        m_progressDialog->accept();
    auto *dialog = new CommonAlertDialog;
    dialog->setObjectName(QStringLiteral("upgradeRestartDialog"));
    dialog->setIcon(QStringLiteral("://res/Base/UIkit/Common/Dialog/dialog_alert.svg"));
    dialog->setMessage(tr("更新完成！请重启软件"));
    auto *restart = new CommonAlertAction;
    restart->setTitle(tr("重启软件"));
    restart->setStyle(CommonAlertAction::Primary);
    connect(restart, &CommonAlertAction::actionClicked, this, &UpgradeChecker::onRestartApp);
    dialog->addAction(restart);
    ScreenUtils::moveToMainScreenCenter(dialog);
    dialog->show();
}

void UpgradeChecker::onRestartApp()
{
    // The replacement itself is left to the plug-in; without one the click does nothing.
    if (UpgradePlugin *plugin = UpgradePlugin::instance())
        plugin->macUpdate();
}
