#include "Feature/Settings/Upgrade/UserUpgradeCheck.h"

#include <QApplication>

#include "Base/Core/Log/QOVLog.h"
#include "Base/SingletonDefine/SingletonHelper.h"
#include "Base/UIKit/ProgressDialog/CommonProgressDialog.h"
#include "Component/Plugin/Upgrade/UpgradeAlertDialog.h"
#include "Component/Plugin/Upgrade/UpgradeChecker.h"
#include "Component/Router/QOVRouter.h"
#include "Component/Router/QOVRouterToast.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"

namespace {

void toast(const QString &text)
{
    QOVRouterToast::show(text, QOVRouterToast::Normal, 3.0);
}

// The checker's windows between its answer and its end: the offer, the download's
// progress, the restart offer. None of them shown means the check was dropped unanswered
// (its waiting dialog cancelled, the updater refused) and will report nothing more.
bool checkerWindowShown()
{
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (!window->isVisible())
            continue;
        if (qobject_cast<UpgradeAlertDialog *>(window)
            || qobject_cast<CommonProgressDialog *>(window)
            || window->objectName() == QLatin1String("upgradeRestartDialog"))
            return true;
    }
    return false;
}

} // namespace

UserUpgradeCheck *UserUpgradeCheck::instance()
{
    return singletonInstance<UserUpgradeCheck>();
}

UserUpgradeCheck::UserUpgradeCheck(QObject *parent)
    : QObject(parent)
{ }

UserUpgradeCheck::~UserUpgradeCheck()
{
    delete m_checker.data();
}

bool UserUpgradeCheck::isRunning() const
{
    if (!m_checker)
        return false;
    return m_checker->isRequesting() || (m_running && checkerWindowShown());
}

void UserUpgradeCheck::start()
{
    if (isRunning()) {
        QOV_LOG_INFO << "an update check is running; no second one";
        if (m_checker->isRequesting())
            toast(tr("请求中，请稍等"));
        return;
    }
    // A finished checker may still own a dialog on its way out; it goes only now.
    if (m_checker)
        m_checker->deleteLater();
    m_checker = new UpgradeChecker(nullptr);
    m_running = true;
    m_checker->setShouldShowReqeustDialog(true);
    connect(m_checker, &UpgradeChecker::requestErorr, this, &UserUpgradeCheck::onRequestErorr);
    connect(m_checker, &UpgradeChecker::noNewVersion, this, &UserUpgradeCheck::onNoNewVersion);
    connect(m_checker, &UpgradeChecker::updateCancel, this, &UserUpgradeCheck::onUpdateCancel);
    connect(m_checker, &UpgradeChecker::fileDownloadError, this,
        &UserUpgradeCheck::onFileDownloadError);
    connect(m_checker, &UpgradeChecker::fileUnzipError, this, &UserUpgradeCheck::onFileUnzipError);
    m_checker->startCheck(UpgradeChecker::Manual);
}

void UserUpgradeCheck::finish()
{
    m_running = false;
}

void UserUpgradeCheck::setExitRequester(std::function<void()> requester)
{
    m_exitRequester = std::move(requester);
}

void UserUpgradeCheck::requestExit()
{
    if (m_exitRequester) {
        m_exitRequester();
        return;
    }
    if (QOVRouter *router = QOVRouter::instance())
        router->askApplicationExit();
}

void UserUpgradeCheck::onRequestErorr(const QString &message)
{
    finish();
    toast(message);
}

void UserUpgradeCheck::onNoNewVersion()
{
    finish();
    toast(tr("没有检查到新版本"));
}

void UserUpgradeCheck::onUpdateCancel(bool forced)
{
    finish();
    if (!forced)
        return;
    // A mandatory update the user declined: the program may not go on, but unsaved work
    // must not be lost on the way out, so only a save or "不保存" ends it.
    RIRProjectIO *projectIO = RIRProjectIO::instance();
    bool mayExit = !projectIO;
    if (projectIO) {
        projectIO->askUserForClosingProjectBlockingWithoutCancel(
            [&mayExit](RIRProjectIODefines::UserCloseAskResult result) {
                using Result = RIRProjectIODefines::UserCloseAskResult;
                QOV_LOG_INFO << "save answer before the forced exit:" << static_cast<int>(result);
                mayExit = result == Result::Saved || result == Result::NotSave
                    || result == Result::NoNeed;
            });
    }
    if (mayExit)
        requestExit();
}

void UserUpgradeCheck::onFileDownloadError(bool forced, const QString &message)
{
    Q_UNUSED(forced)
    finish();
    toast(message);
}

void UserUpgradeCheck::onFileUnzipError(bool forced, const QString &message)
{
    Q_UNUSED(forced)
    finish();
    toast(message);
}
