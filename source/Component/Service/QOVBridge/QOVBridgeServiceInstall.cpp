/*
 * Puts the plug-in bundle and a launcher link into the user's home folder and decides when to
 * offer that to the user. The check compares the stored launch version, the files on disk and the
 * version numbers; a due question opens an alert whose accepting button leads to the install, and
 * a failed install opens a retry alert that leads back to the same step. The install copies the
 * bundle into a staging folder and only then exchanges it with the installed one, so a failed copy
 * leaves the old bundle untouched. The helpers pass the first error up as text, which is logged
 * once.
 */
#include "Component/Service/QOVBridge/QOVBridgeService.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringList>
#include <QVariant>

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "Base/Core/File/CappedRead.h"
#include "Base/Core/File/PrivateFolder.h"
#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/Path/PathHelper.h"
#include "Base/Core/UserDefaults/UserDefaults.h"
#include "Base/UIKit/Dialog/CommonAlertAction.h"
#include "Base/UIKit/Dialog/CommonAlertDialog.h"
#include "Base/Utils/Screen/ScreenUtils.h"
#include "Component/AppInfo/AppInfo.h"
#include "Component/DataManagement/FileManager.h"
#include "Component/Plugin/Analytics/AnalyticsPlugin.h"
#include "Component/Router/QOVRouterToast.h"
#include "Feature/Settings/SettingsManager.h"

namespace {

// Names the folder both in the program's resources and in the user's plug-in folder, so the two
// paths stay in step.
const QString kBundleName = QStringLiteral("QOVBridge.lv2");
const QString kLauncherName = QStringLiteral("QOV Studio");
const QString kRetryDialogName = QStringLiteral("QOVBridgeInstallRetryDialog");
const QString kAskDialogName = QStringLiteral("QOVBridgeInstallAskDialog");

// Reads errno, so it has to be called right after the failing call, before a close or another
// system call can overwrite the cause.
std::string failure(const char *what, const std::string &path)
{
    return std::string(what) + " " + path + ": " + std::strerror(errno);
}

// write may take less than it was given: of 65536 bytes it may accept 4096, and the loop goes on
// 4096 bytes further with 61440 left. False leaves the cause in errno for the caller's message.
bool writeAll(int fd, const char *data, ssize_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        // A signal came before anything was written, so the same range is tried again.
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

// A regular file, synced before the folder holding it is.
bool copyFile(const std::string &from, const std::string &to, mode_t mode, std::string &error)
{
    // O_NOFOLLOW makes the open fail if the name has become a symbolic link since copyEntries
    // looked at it.
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (in < 0) {
        error = failure("cannot read", from);
        return false;
    }
    // O_EXCL refuses a name that already exists, so nothing is overwritten. The file stays private
    // to the owner until its content is complete and fchmod sets the final mode.
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (out < 0) {
        error = failure("cannot create", to);
        ::close(in);
        return false;
    }
    bool ok = true;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            error = failure("cannot read", from);
            ok = false;
            break;
        }
        // End of the file. An empty source gets here on the first read and yields an empty copy.
        if (got == 0)
            break;
        if (!writeAll(out, buffer, got)) {
            error = failure("cannot write", to);
            ok = false;
            break;
        }
    }
    // The umask must not narrow what the build gave: the host loads the library.
    if (ok && (::fchmod(out, mode & 07777) != 0 || ::fsync(out) != 0)) {
        error = failure("cannot finish", to);
        ok = false;
    }
    // close can still report a write error, so its result counts. It runs even after a failure,
    // but then the earlier error text is kept.
    if (::close(out) != 0 && ok) {
        error = failure("cannot finish", to);
        ok = false;
    }
    ::close(in);
    // After a failure a partial file may remain at the target; installBundle removes it together
    // with the whole staging folder.
    return ok;
}

// Copies the entries of one folder into an existing one, in name order. Only folders and
// regular files belong to a bundle; anything else stops the copy.
bool copyEntries(const std::string &from, const std::string &to, std::string &error)
{
    DIR *dir = ::opendir(from.c_str());
    if (!dir) {
        error = failure("cannot list", from);
        return false;
    }
    // The names are collected first so that the folder handle is closed before the recursion; deep
    // nesting does not pile up open handles.
    std::vector<std::string> names;
    while (const dirent *entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());

    for (const std::string &name : names) {
        const std::string source = from + "/" + name;
        const std::string target = to + "/" + name;
        struct stat info
        {
        };
        // lstat looks at the entry itself: a symbolic link is seen as a link, not as its target,
        // and ends in the refusing branch below.
        if (::lstat(source.c_str(), &info) != 0) {
            error = failure("cannot read", source);
            return false;
        }
        if (S_ISDIR(info.st_mode)) {
            // Created writable for the owner whatever the source's mode is, and given that mode
            // only after its entries are in. With a source mode of 0555 set at once, an ordinary
            // user could not create the files inside.
            if (::mkdir(target.c_str(), 0700) != 0) {
                error = failure("cannot create", target);
                return false;
            }
            if (!copyEntries(source, target, error))
                return false;
            if (::chmod(target.c_str(), info.st_mode & 07777) != 0) {
                error = failure("cannot finish", target);
                return false;
            }
        } else if (S_ISREG(info.st_mode)) {
            if (!copyFile(source, target, info.st_mode, error))
                return false;
        } else {
            error = "not a file or folder: " + source;
            return false;
        }
    }
    // Runs after the entries are in place; subfolders have already done the same in their own
    // call.
    PrivateFolder::syncFolder(QFile::decodeName(to.c_str()));
    return true;
}

// Puts the staged bundle in place of the installed one in one step; afterwards the staging
// path holds the old bundle, if there was one.
bool swapIn(const std::string &staging, const std::string &installed, std::string &error)
{
    // The exchange needs both paths to exist. On a first install it fails with ENOENT and the
    // plain rename takes over; other errors are reported without trying it. If the rename fails as
    // well, errno and thus the message describe the rename.
    if (::renameat2(AT_FDCWD, staging.c_str(), AT_FDCWD, installed.c_str(), RENAME_EXCHANGE) == 0)
        return true;
    if (errno == ENOENT && ::rename(staging.c_str(), installed.c_str()) == 0)
        return true;
    error = failure("cannot move the new bundle to", installed);
    return false;
}

// Stages the bundle beside "~/.lv2" (hosts load every folder inside it, dot folders too),
// then swaps it in.
bool installBundle(const QString &sourcePath, const QString &lv2Folder, std::string &error)
{
    const QFileInfo source(sourcePath);
    // isDir follows links, so a link to a folder has to be refused separately.
    if (source.isSymLink() || !source.isDir()) {
        error = "no plug-in bundle at " + sourcePath.toStdString();
        return false;
    }
    if (!QDir().mkpath(lv2Folder) || !QFileInfo(lv2Folder).isDir()) {
        error = "cannot create " + lv2Folder.toStdString();
        return false;
    }
    // Beside the folder the link resolves to: the swap is a rename within one file system.
    const QString lv2Real = QFileInfo(lv2Folder).canonicalFilePath();
    // If "~/.lv2" is a link to "/data/lv2", the parent is "/data" and the staging folder is
    // created there, not in the home folder.
    const QString parent = QFileInfo(lv2Real).path();
    // mkdtemp replaces the six X characters inside this string, so it must be modifiable, and
    // stagingPath may be derived from it only afterwards.
    std::string staging = QFile::encodeName(
        PathHelper::appendComponent(parent, QStringLiteral(".QOVBridge.lv2.XXXXXX")))
                              .toStdString();
    if (!::mkdtemp(staging.data())) {
        error = failure("cannot create a staging folder in", parent.toStdString());
        return false;
    }
    const QString stagingPath = QFile::decodeName(staging.c_str());
    const std::string installed
        = QFile::encodeName(PathHelper::appendComponent(lv2Real, kBundleName)).toStdString();
    bool done = copyEntries(QFile::encodeName(sourcePath).toStdString(), staging, error);
    // mkdtemp made it owner-only; a bundle is an ordinary folder.
    if (done && ::chmod(staging.c_str(), 0755) != 0) {
        error = failure("cannot finish", staging);
        done = false;
    }
    // Reached with done still true only if the copy and the chmod succeeded; up to here the
    // installed bundle has not been touched.
    done = done && swapIn(staging, installed, error);
    if (done) {
        // The swap changed an entry in each of the two folders, so both are synced.
        PrivateFolder::syncFolder(lv2Real);
        PrivateFolder::syncFolder(parent);
    }
    // Now the old bundle, or what was staged before the failure.
    struct stat left
    {
    };
    // After a first install the staging path no longer exists and there is nothing to remove. A
    // failed removal is only logged, since the new bundle is already in place.
    if (::lstat(staging.c_str(), &left) == 0 && !FileManager::deleteFileOrFolder(stagingPath))
        QOV_LOG_WARN << "cannot remove" << stagingPath;
    return done;
}

} // namespace

bool QOVBridgeService::installVstEnv()
{
    const QString link = launcherLinkPath();
    const QString folder = PathHelper::deleteLastComponent(link);
    // The link follows the executable that is running now, so a program that was moved repairs it
    // the next time this runs.
    const QString target = QCoreApplication::applicationFilePath();
    // A temporary link renamed over the old one: a plug-in starting the program meanwhile
    // finds the old link or the new one.
    const QByteArray temporary = QFile::encodeName(PathHelper::appendComponent(
        folder, QStringLiteral(".%1.%2.tmp").arg(kLauncherName).arg(::getpid())));
    const QByteArray linkName = QFile::encodeName(link);
    QOV_LOG_DEBUG << "launcher link:" << link << "->" << target;
    ::unlink(temporary.constData());
    // The steps stop at the first failure. symlink does not replace an existing name, which is why
    // a leftover temporary link is removed first.
    if (target.isEmpty() || !PrivateFolder::makePath(folder)
        || ::symlink(QFile::encodeName(target).constData(), temporary.constData()) != 0
        || ::rename(temporary.constData(), linkName.constData()) != 0) {
        // The text is taken before unlink, which may change errno.
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        ::unlink(temporary.constData());
        QOV_LOG_WARN << "Failed to install vst env." << reason;
        return false;
    }
    PrivateFolder::syncFolder(folder);
    return true;
}

bool QOVBridgeService::installVst()
{
    // The result is not used: a launcher link that could not be set does not keep the bundle from
    // being installed.
    installVstEnv();
    QOV_LOG_DEBUG << "Installing QOV Bridge LV2 on Linux.";
    const QString lv2Folder = PathHelper::deleteLastComponent(installedVstPath());
    std::string error;
    if (!installBundle(bundledVstPath(), lv2Folder, error)) {
        QOV_LOG_WARN << "Failed to install vst." << QString::fromStdString(error);
        return false;
    }
    return true;
}

void QOVBridgeService::installVSTAndInformUserResult()
{
    if (!installVst()) {
        // The retry alert's accepting button calls this method again, so the round repeats until
        // the install succeeds or the user declines.
        askUserForRetryOnInstallFailed(tr("QOV Bridge 安装失败，请授予安装权限。"));
        return;
    }
    QOVRouterToast::show(
        tr("QOV Bridge 安装完成"), QOVRouterToast::Normal, 3.0, QApplication::activeWindow());
    if (SettingsManager *settings = SettingsManager::instance())
        settings->handleVstInstallChanged();
    QOV_LOG_INFO << "Installed QOV Bridge VST Plugin successfully.";
}

// Returns as soon as the alert is shown, without waiting for an answer; the choice arrives later
// through the two actions.
QWidget *QOVBridgeService::showInstallAlert(const QString &name, const QString &icon,
    const QString &title, const QString &declineTitle, std::function<void()> declined,
    const QString &acceptTitle)
{
    auto *dialog = new CommonAlertDialog(nullptr);
    dialog->setObjectName(name);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setIcon(icon);
    dialog->setIconSize(QSize(64, 64));
    dialog->setTitle(title);

    auto *decline = new CommonAlertAction(nullptr);
    decline->setStyle(CommonAlertAction::Secondary);
    decline->setTitle(declineTitle);
    connect(decline, &CommonAlertAction::actionClicked, this, std::move(declined));
    dialog->addAction(decline);

    auto *accept = new CommonAlertAction(nullptr);
    accept->setStyle(CommonAlertAction::Primary);
    accept->setTitle(acceptTitle);
    // Until the clicked alert is gone it stays the navigator's active page and the active
    // window, and the result's toast would go down with it. Queued: destroyed comes from
    // inside its destructor.
    connect(accept, &CommonAlertAction::actionClicked, this, [this, dialog] {
        // Connected only on the accepting click, so an alert that goes away after being declined
        // starts no install.
        connect(dialog, &QObject::destroyed, this, &QOVBridgeService::installVSTAndInformUserResult,
            Qt::QueuedConnection);
    });
    dialog->addAction(accept);

    ScreenUtils::moveToScreenCenterThatCursorIsOn(dialog);
    dialog->show();
    return dialog;
}

void QOVBridgeService::askUserForRetryOnInstallFailed(const QString &reason)
{
    QOVRouterToast::show(reason, QOVRouterToast::Normal, 3.0);
    AnalyticsPlugin::event(QStringLiteral("AfterCreateFail"),
        {{QStringLiteral("fail_reason"), reason}, {QStringLiteral("fail_url"), QString()}});

    showInstallAlert(
        kRetryDialogName, QStringLiteral("://res/Base/UIkit/Common/Dialog/dialog_ask.svg"), reason,
        tr("取消"), [] { QOV_LOG_INFO << "User refused to retry install"; }, tr("重试"));
}

QWidget *QOVBridgeService::askUserForInstallingVST()
{
    // Comes before the check, because checkVstFileExists also wants the link: with a fresh link, a
    // missing bundle is what normally gives NotInstalled.
    installVstEnv();
    QString installedVersion;
    const auto result = InstallCheckResult(checkOnceStartAskInstallation(installedVersion));
    // Also the result when this application version has been considered before, so null does not
    // prove that a bundle is installed.
    if (result == InstallCheckResult::NoNeedToInstall) {
        QOV_LOG_INFO << "The latest VST plugin has been installed on the system already.";
        return nullptr;
    }
    const bool update = result == InstallCheckResult::LowerVersionInstalled;

    const QString title
        = update ? tr("QOV Bridge插件有新版可用，是否更新？") : tr("是否现在安装QOV Bridge插件？");
    const QString hint = update ? tr("您可以稍后在【设置】-【通用】中手动更新")
                                : tr("您可以稍后在【设置】-【通用】中手动安装");
    return showInstallAlert(
        kAskDialogName, QStringLiteral("://res/Base/UIkit/Common/Dialog/dialog_vst.svg"),
        title + QLatin1Char('\n') + hint, tr("下次再说"),
        [] { QOV_LOG_DEBUG << "User has chosen to be asked next time."; },
        update ? tr("现在更新") : tr("现在安装"));
}

int QOVBridgeService::checkOnceStartAskInstallation(QString &installedVersion)
{
    const QString last = readLaunchVersionFromUserDefaults();
    const AppInfo *appInfo = AppInfo::instance();
    const QString current = appInfo ? appInfo->version() : QString();
    // With 2.1.0 stored, a start of 2.1.0 asks nothing and a start of 2.2.0 goes on to the file
    // check. Without a stored version the check is made too.
    const bool newer = last.isEmpty() || compareVersion(last, current);
    // Stored before the outcome is known: declining or a failed install does not bring the
    // question back at the next start of the same version.
    writeLaunchVersionToUserDefaults(current);
    if (!newer)
        return int(InstallCheckResult::NoNeedToInstall);
    return checkNeedInstallVst(installedVersion);
}

int QOVBridgeService::checkNeedInstallVst(QString &installedVersion) const
{
    // Presence comes first; when something is missing, installedVersion is left as the caller
    // passed it.
    if (!checkVstFileExists())
        return int(InstallCheckResult::NotInstalled);
    return int(checkVstVersion(installedVersion) ? InstallCheckResult::LowerVersionInstalled
                                                 : InstallCheckResult::NoNeedToInstall);
}

bool QOVBridgeService::checkVstFileExists() const
{
    // exists() follows the link: one whose target is gone counts as missing.
    return QFileInfo::exists(launcherLinkPath()) && QFileInfo(installedVstPath()).isDir();
}

bool QOVBridgeService::checkVstVersion(QString &installedVersion) const
{
    // Empty when the version cannot be read. compareVersion then returns false, and the bundle is
    // not reported as outdated.
    installedVersion = readInstalledVstVersion();
    const AppInfo *appInfo = AppInfo::instance();
    const QString buildVersion = appInfo ? appInfo->vstCurrentVersion() : QString();
    QOV_LOG_DEBUG << "verTarget: " + installedVersion + " bundled version: " + buildVersion;
    return compareVersion(installedVersion, buildVersion);
}

bool QOVBridgeService::compareVersion(const QString &a, const QString &b)
{
    const QStringList left = a.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    const QStringList right = b.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    // Only three-part versions can be ordered; "1.2" against "1.3.0" gives false, the same answer
    // as for equal versions.
    if (left.size() != 3 || right.size() != 3)
        return false;
    // Part by part: packed into bytes, 1.256.0 would come out below 1.255.9. A part that is
    // no number (or too large) reads as 0.
    for (int i = 0; i < 3; ++i) {
        const int x = left[i].toInt();
        const int y = right[i].toInt();
        // The first differing part decides: 1.9.0 is lower than 1.10.0 because 9 < 10, and 2.0.0
        // is not lower than 1.9.9 because 2 > 1.
        if (x != y)
            return x < y;
    }
    return false;
}

QString QOVBridgeService::readLaunchVersionFromUserDefaults()
{
    return UserDefaults::getString(settingsFilePath(), kSettingsGroup, kLaunchVersionKey);
}

void QOVBridgeService::writeLaunchVersionToUserDefaults(const QString &version)
{
    UserDefaults::setString(settingsFilePath(), kSettingsGroup, kLaunchVersionKey, version);
}

QString QOVBridgeService::bundledVstPath() const
{
    // A path set through setBundledVstPath wins over the program's resource folder.
    if (!m_bundledVstPath.isEmpty())
        return m_bundledVstPath;
    return QDir::cleanPath(FileManager::getAppResourceFolderDir().absoluteFilePath(
        QStringLiteral("lv2/") + kBundleName));
}

QString QOVBridgeService::installedVstPath()
{
    return PathHelper::appendComponent(
        PathHelper::appendComponent(QDir::homePath(), QStringLiteral(".lv2")), kBundleName);
}

QString QOVBridgeService::launcherLinkPath()
{
    return PathHelper::appendComponent(
        PathHelper::appendComponent(FileManager::getEngineerFolderPath(), QStringLiteral("bin")),
        kLauncherName);
}

QString QOVBridgeService::readInstalledVstVersion()
{
    QFile file(PathHelper::appendComponent(installedVstPath(), QStringLiteral("version")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The cap keeps an unexpectedly large file from being read into memory.
    const std::optional<QByteArray> bytes = CappedRead::readWhole(file, kMaxVersionFileBytes);
    if (!bytes) {
        QOV_LOG_WARN << "version file too long:" << file.fileName();
        return {};
    }
    // Trimming drops a final line break, so a file holding "1.4.2" and a newline gives "1.4.2".
    return QString::fromUtf8(*bytes).trimmed();
}
