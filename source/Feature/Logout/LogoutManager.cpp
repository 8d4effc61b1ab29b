/*
 * Runs the logout as a chain of short callbacks instead of one blocking call. The user's road goes
 * from the confirm alert to the project's save question, then swaps the project, stops the
 * after-login tasks and calls the router. A cancelled or failed save ends the chain with the login
 * intact. The forced roads skip those steps and go straight to the router. The only state is the
 * gate, which can replace either router call.
 */
#include "Feature/Logout/LogoutManager.h"

#include <QTimer>

#include "Base/Core/Log/QOVLog.h"
#include "Base/SingletonDefine/SingletonHelper.h"
#include "Base/UIKit/Dialog/CommonAlertAction.h"
#include "Base/UIKit/Dialog/CommonAlertDialog.h"
#include "Base/Utils/Screen/ScreenUtils.h"
#include "Component/Project/Project.h"
#include "Component/Project/ProjectInfo.h"
#include "Component/Router/QOVRouter.h"
#include "Component/Router/QOVRouterToast.h"
#include "Component/Service/IM/IMService.h"
#include "Feature/AfterLogin/AfterLoginManager.h"
#include "Feature/Create/CreateManager.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"
#include "Feature/Launch/LaunchManager.h"
#include "Feature/Login/LoginManager.h"

namespace {

const QString kAskIcon = QStringLiteral("://res/Base/UIkit/Common/Dialog/dialog_ask.svg");
const QString kWarningIcon = QStringLiteral("://res/Base/UIkit/Common/Dialog/dialog_warning.svg");

CommonAlertAction *addAction(
    CommonAlertDialog *dialog, const QString &title, CommonAlertAction::Style style)
{
    auto *action = new CommonAlertAction;
    action->setTitle(title);
    action->setStyle(style);
    dialog->addAction(action);
    return action;
}

// Returns the alert unshown, so that callers can add their buttons before showOnMainScreen.
CommonAlertDialog *makeAlert(const QString &name, const QString &icon, const QString &title)
{
    auto *dialog = new CommonAlertDialog;
    dialog->setObjectName(name);
    // Has to be set before the dialog is shown: Qt applies a changed modality only at the next
    // show.
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setIcon(icon);
    dialog->setTitle(title);
    return dialog;
}

void showOnMainScreen(CommonAlertDialog *dialog)
{
    ScreenUtils::moveToMainScreenCenter(dialog);
    dialog->raise();
    dialog->show();
}

void toastCancelled()
{
    // A free function has no tr() of its own; borrowing the class's keeps the text in the
    // LogoutManager translation context.
    QOVRouterToast::show(LogoutManager::tr("已取消"), QOVRouterToast::Normal, 3.0, nullptr);
}

} // namespace

LogoutManager *LogoutManager::instance()
{
    return singletonInstance<LogoutManager>();
}

LogoutManager::LogoutManager(QObject *parent)
    : QObject(parent)
{
    // Looked up only here: if the IM service does not exist when this object is built, no kick
    // notice reaches it later.
    if (IMService *im = IMService::instance()) {
        connect(im, &IMService::notifyKickedMsg, this, &LogoutManager::onIMServiceKickedOffline,
            Qt::UniqueConnection);
    }
}

void LogoutManager::setRouterGate(RouterGate gate)
{
    m_gate = std::move(gate);
}

bool LogoutManager::routerCanLogout() const
{
    // The two gate members are tested separately, so replacing just canLogout still sends the
    // logout itself to the real router.
    if (m_gate.canLogout)
        return m_gate.canLogout();
    // The router's own condition: it refuses while the launch or the sign-in runs.
    const LaunchManager *launch = LaunchManager::instance();
    const LoginManager *login = LoginManager::instance();
    // A missing manager counts as not finished, so the logout is refused.
    return launch && login && launch->hasFinished() && login->hasFinished();
}

// Does not ask routerCanLogout; the user's road checks it beforehand, while the forced roads call
// this directly.
void LogoutManager::routerLogout() const
{
    if (m_gate.logout) {
        m_gate.logout();
        return;
    }
    if (QOVRouter *router = QOVRouter::instance())
        router->logout();
}

void LogoutManager::userLogout()
{
    showLogoutConfirmDialog();
}

void LogoutManager::showLogoutConfirmDialog()
{
    CommonAlertDialog *dialog
        = makeAlert(kConfirmDialogName, kAskIcon, tr("确定退出当前登录用户吗？"));
    CommonAlertAction *cancel = addAction(dialog, tr("取消"), CommonAlertAction::Secondary);
    connect(cancel, &CommonAlertAction::actionClicked, this, [] { toastCancelled(); });
    CommonAlertAction *confirm = addAction(dialog, tr("确认"), CommonAlertAction::Primary);
    // After the dialog's button handling: the save question is a dialog of its own.
    connect(confirm, &CommonAlertAction::actionClicked, this,
        [this] { QTimer::singleShot(1, this, &LogoutManager::onLogoutDidConfirm); });
    showOnMainScreen(dialog);
}

void LogoutManager::onLogoutDidConfirm()
{
    const CreateManager *create = CreateManager::instance();
    // Skips the project swap as well as the question, since onUserLogoutDidFinish touches only the
    // tasks and the router.
    if (!create || !create->getMainStudioWidget()) {
        // No studio yet, so no project to save.
        onUserLogoutDidFinish();
        return;
    }
    showSaveFileConfirmDialog();
}

void LogoutManager::showSaveFileConfirmDialog()
{
    RIRProjectIO *projectIO = RIRProjectIO::instance();
    if (!projectIO)
        return;
    using Answer = RIRProjectIODefines::UserCloseAskResult;
    // The answer comes through this callback, so nothing that depends on it may be placed after
    // the call.
    projectIO->askUserForClosingProjectNonBlocking([this](Answer answer) {
        QOV_LOG_INFO << "save result:" << answer;
        switch (answer) {
        // Nothing to save, changes discarded and changes saved all leave the project free to be
        // replaced.
        case Answer::NoNeed:
        case Answer::NotSave:
        case Answer::Saved:
            onLogoutProjectSaveDidFinish();
            break;
        case Answer::Cancelled:
            // Delayed so that the toast appears after the question's own callback has returned.
            QTimer::singleShot(1, this, [] { toastCancelled(); });
            break;
        case Answer::SaveFailed:
            // The project IO has reported the failure; the user stays signed in.
            break;
        }
    });
}

void LogoutManager::onLogoutProjectSaveDidFinish()
{
    // The fresh project only when the logout follows: a refused logout keeps the user's work.
    if (!routerCanLogout()) {
        QOV_LOG_WARN << "logout refused while the launch or the sign-in runs; project kept";
        return;
    }
    if (RIRProjectIO *projectIO = RIRProjectIO::instance())
        projectIO->unloadCurrentProject();
    if (Project::instance())
        Project::changeProject(defaultProjectInfo());
    // Tests the gate a second time, because that method is also reached directly when there is no
    // studio.
    onUserLogoutDidFinish();
}

void LogoutManager::onUserLogoutDidFinish()
{
    // Stopping the after-login tasks without the logout would strand the user.
    if (!routerCanLogout()) {
        QOV_LOG_WARN << "logout refused while the launch or the sign-in runs";
        return;
    }
    AfterLoginManager *afterLogin = AfterLoginManager::instance();
    // Tasks that have already finished are left alone; the logout follows in either case.
    if (afterLogin && !afterLogin->hasFinished())
        afterLogin->stopAllTask();
    routerLogout();
}

void LogoutManager::networkLogout()
{
    QOV_LOG_INFO << "the server ended the login; logging out";
    routerLogout();
}

void LogoutManager::onIMServiceKickedOffline()
{
    CommonAlertDialog *dialog
        = makeAlert(kKickedDialogName, kWarningIcon, tr("当前账号在其他设备登录，强制下线！"));
    CommonAlertAction *quit = addAction(dialog, tr("退出"), CommonAlertAction::Primary);
    // The logout waits for this click; until then the alert only informs the user.
    connect(quit, &CommonAlertAction::actionClicked, this, [this] { routerLogout(); });
    showOnMainScreen(dialog);
}
