/*
 * Connects the task rows to the widgets that show them. A change in a group travels up by signal:
 * the group's count changes, the manager sums all groups, and its own totalCountChanged then
 * decides whether the floating alert or the task list should be up. User actions travel the other
 * way, from a widget to a slot here and on as a signal to whoever runs the job. Widgets are held
 * in guarded pointers, because the studio windows that parent them may delete them first. A
 * pointer that is not null means "on screen", and the show and dismiss methods rely on that.
 */
#include "Feature/AiPluginTask/UI/AiPluginTaskUIManager.h"

#include "Base/Core/Log/QOVLog.h"
#include "Base/SingletonDefine/SingletonHelper.h"
#include "Base/Utils/Screen/ScreenUtils.h"
#include "Component/Router/QOVRouterToast.h"
#include "Feature/AiPluginTask/UI/AiPluginTaskUIGroup.h"
#include "Feature/AiPluginTask/UI/AiPluginTaskUIHelper.h"
#include "Feature/AiPluginTask/UI/AiPluginTaskUIOperation.h"
#include "Feature/AiPluginTask/UI/Toast/AiPluginTaskSuccessToast.h"
#include "Feature/AiPluginTask/UI/internal/TaskModelUtils.h"
#include "Feature/Create/CreateManager.h"
#include "Feature/Create/MainWindow/MainStudioWidget.h"

namespace {
// Below the studio's top bar; a stacked alert's height counts without 26 of its 36 px of
// transparent surround, so the visible frames stand 10 px apart.
constexpr int kFirstAlertTopMargin = 148;
constexpr int kStackedAlertOverlap = 26;
constexpr int kSuccessToastMs = 2500;
constexpr double kErrorToastSec = 3.0;

// Null while there is no CreateManager, so callers have to be ready for having no window.
MainStudioWidget *mainStudioWidget()
{
    CreateManager *create = CreateManager::instance();
    return create ? create->getMainStudioWidget() : nullptr;
}

// The window the alerts stand on; logs message when there is none.
MainStudioWidget *studioOrLog(const char *message)
{
    MainStudioWidget *studio = mainStudioWidget();
    if (!studio)
        QOV_LOG_CRITICAL << message;
    return studio;
}

void showSynthesisAlert(
    AiSynthesisTaskAlertWidget *alert, const QString &title, const QString &button, QWidget *on)
{
    alert->makeDisplayContent(title, button);
    // Qt hides a widget when its parent changes, so showing and raising it have to come after this
    // call.
    alert->setParent(on);
    alert->setVisible(true);
    alert->raise();
}

// Puts the kind's name in brackets before the text: a TempoDetect row with "1个任务完成！" gives
// "[节拍分析]1个任务完成！".
QString defaultToastText(const AiPluginTaskUIOperation *operation, const QString &what)
{
    const AiPluginTaskUIHelper helper;
    return QStringLiteral("[") + helper.getGroupName(operation->groupType()) + QStringLiteral("]")
        + what;
}
} // namespace

AiPluginTaskUIManager *AiPluginTaskUIManager::instance()
{
    return singletonInstance<AiPluginTaskUIManager>();
}

AiPluginTaskUIManager::AiPluginTaskUIManager(QObject *parent)
    : QObject(parent)
{
    // The manager listens to its own signal, so the display follows the total whichever path
    // changed it.
    connect(this, &AiPluginTaskUIManager::totalCountChanged, this,
        &AiPluginTaskUIManager::onTotalCountChanged);
}

AiPluginTaskUIManager::~AiPluginTaskUIManager()
{
    // The widgets belong to the studio's windows, which may already be gone.
    qDeleteAll(m_groups);
}

// The count signals run inside the group's addOperation(), so by the time the caller receives the
// row it is already in the totals and the task alert may already be up. Texts or a status set on
// the row afterwards come later than that.
AiPluginTaskUIOperation *AiPluginTaskUIManager::addOperation(AiPluginTaskUI::GroupType type)
{
    AiPluginTaskUIGroup *group = getGroup(type);
    if (!group)
        group = addGroup(type);
    if (!group) {
        QOV_LOG_DEBUG << "添加分组失败";
        return nullptr;
    }
    AiPluginTaskUIOperation *operation = group->addOperation(AiPluginTaskUIGroup::GetOneTaskId());
    if (!operation) {
        QOV_LOG_DEBUG << "分组添加任务失败";
        return nullptr;
    }
    return operation;
}

// Kind and id must both match: an id that exists under another kind is not found.
AiPluginTaskUIOperation *AiPluginTaskUIManager::getOperation(const AiPluginTaskUIOpInfo &info) const
{
    AiPluginTaskUIGroup *group = getGroup(info.groupType);
    if (!group) {
        QOV_LOG_DEBUG << "分组查询失败";
        return nullptr;
    }
    AiPluginTaskUIOperation *operation = group->getOperation(info.taskId);
    if (!operation)
        QOV_LOG_DEBUG << "组内查询失败";
    return operation;
}

bool AiPluginTaskUIManager::deleteOperation(const AiPluginTaskUIOpInfo &info)
{
    AiPluginTaskUIGroup *group = getGroup(info.groupType);
    if (!group) {
        QOV_LOG_DEBUG << "分组查询失败";
        return false;
    }
    // The group's count signals have already updated the totals and the display.
    if (!group->deleteOperation(info.taskId))
        return false;
    // Checked only after the group's own call has returned. Its count signals are emitted inside
    // that call, so deleting the group from one of their slots would destroy it while it is still
    // working.
    if (group->totalCount() == 0)
        deleteGroup(info.groupType);
    return true;
}

AiPluginTaskUIGroup *AiPluginTaskUIManager::getGroup(AiPluginTaskUI::GroupType type) const
{
    const int index = getGroupIndex(type);
    return index == -1 ? nullptr : m_groups.at(index);
}

AiPluginTaskUIGroup *AiPluginTaskUIManager::addGroup(AiPluginTaskUI::GroupType type)
{
    // Keeps one group per kind. Lookups stop at the first match, so a second group of the same
    // kind would never be reached.
    if (AiPluginTaskUIGroup *existing = getGroup(type))
        return existing;
    auto *group = new AiPluginTaskUIGroup(nullptr);
    // Set before the group joins the list and groupCountChanged goes out, since groups are found
    // by this value and new rows copy it.
    group->setGroupType(type);
    m_groups.append(group);
    setGroupCount(m_groups.size());
    connect(group, &AiPluginTaskUIGroup::totalCountChanged, this,
        &AiPluginTaskUIManager::onGroupTotalCountChanged);
    connect(group, &AiPluginTaskUIGroup::onGoingCountChanged, this,
        &AiPluginTaskUIManager::onGroupOnGoingCountChanged);
    return group;
}

bool AiPluginTaskUIManager::deleteGroup(AiPluginTaskUI::GroupType type)
{
    const int index = getGroupIndex(type);
    if (index == -1)
        return false;
    // Removed from the list before the signal and deleted after it, so listeners see the list
    // without the group while the object still exists. deleteOperation() calls this with an empty
    // group, which leaves the totals as they are.
    AiPluginTaskUIGroup *group = m_groups.takeAt(index);
    setGroupCount(m_groups.size());
    delete group;
    return true;
}

int AiPluginTaskUIManager::getGroupIndex(AiPluginTaskUI::GroupType type) const
{
    return taskmodel::indexOfKey(
        m_groups, type, [](const AiPluginTaskUIGroup *group) { return group->groupType(); });
}

// Adds up the counts the groups have stored and does not visit the rows, so it is right only once
// a group has updated its own count.
int AiPluginTaskUIManager::getOperationTotalCount() const
{
    int count = 0;
    for (const AiPluginTaskUIGroup *group : m_groups)
        count += group->totalCount();
    return count;
}

int AiPluginTaskUIManager::getOperationOnGoingCount() const
{
    int count = 0;
    for (const AiPluginTaskUIGroup *group : m_groups)
        count += group->onGoingCount();
    return count;
}

void AiPluginTaskUIManager::setGroupCount(int groupCount)
{
    taskmodel::assign(this, m_groupCount, groupCount, &AiPluginTaskUIManager::groupCountChanged);
}

void AiPluginTaskUIManager::setTotalCount(int totalCount)
{
    taskmodel::assign(this, m_totalCount, totalCount, &AiPluginTaskUIManager::totalCountChanged);
}

void AiPluginTaskUIManager::setOnGoingCount(int onGoingCount)
{
    taskmodel::assign(
        this, m_onGoingCount, onGoingCount, &AiPluginTaskUIManager::onGoingCountChanged);
}

// The argument is one group's count and is only logged. The total is summed again over all groups:
// groups with 2 rows and 1 row give 3.
void AiPluginTaskUIManager::onGroupTotalCountChanged(int count)
{
    setTotalCount(getOperationTotalCount());
    QOV_LOG_DEBUG << "group totalCount" << count;
}

void AiPluginTaskUIManager::onGroupOnGoingCountChanged(int count)
{
    setOnGoingCount(getOperationOnGoingCount());
    QOV_LOG_DEBUG << "group onGoingCount" << count;
}

// At most one of the two checks acts, since one needs a total of 0 and the other a total above it.
// Going from 0 to 1 brings the alert, going from 1 to 0 removes the alert or the list, and going
// from 1 to 2 changes nothing while either is up.
void AiPluginTaskUIManager::onTotalCountChanged(int count)
{
    checkWhetherToDismissDisplay();
    checkWhetherToShowDisplay();
    QOV_LOG_DEBUG << "totalCount" << count;
}

void AiPluginTaskUIManager::checkWhetherToDismissDisplay()
{
    if (m_totalCount != 0)
        return;
    dismissTaskAlertWidget();
    dismissTaskManageDialog();
}

void AiPluginTaskUIManager::checkWhetherToShowDisplay()
{
    // An open task list counts as being shown, so rows added while the user is looking at it do
    // not bring up the alert as well.
    if (m_totalCount != 0 && !m_taskAlert && !m_manageDialog)
        showTaskAlertWidget();
}

void AiPluginTaskUIManager::showTaskAlertWidget()
{
    MainStudioWidget *studio = studioOrLog("showTaskAlertWidget err! mainStudioWidget is null ptr");
    if (!studio)
        return;
    if (m_taskAlert)
        return;
    // Measured before m_taskAlert is set, so the new alert does not count itself. Only a compose
    // alert that is already up pushes it down.
    const int margin = getAvailableAlertWidgetTopMargin(nullptr);
    auto *alert = new AiPluginTaskAlertWidget(nullptr);
    connect(alert, &AiPluginTaskAlertWidget::onShowDialogClicked, this,
        &AiPluginTaskUIManager::onAlertWidgetShowDialogClicked);
    m_taskAlert = alert;
    alert->setParent(studio);
    alert->setTopMargin(margin);
    alert->showAlert();
    alert->setVisible(true);
    alert->raise();
}

void AiPluginTaskUIManager::dismissTaskAlertWidget()
{
    if (m_taskAlert) {
        closeAndDelete(m_taskAlert);
        m_taskAlert = nullptr;
    }
    // The compose alert is the only other one in this stack, so with the task alert gone it takes
    // the first place.
    if (m_composeAlert)
        m_composeAlert->setTopMargin(kFirstAlertTopMargin);
}

void AiPluginTaskUIManager::onAlertWidgetShowDialogClicked()
{
    // The alert goes first, which lets a compose alert below it move up, and the list then takes
    // over as the view of the tasks.
    dismissTaskAlertWidget();
    showTaskManageDialog();
}

void AiPluginTaskUIManager::showTaskManageDialog()
{
    if (m_manageDialog) {
        m_manageDialog->raise();
        return;
    }
    auto *dialog = new AiPluginTaskManageDialog(mainStudioWidget());
    connect(dialog, &AiPluginTaskManageDialog::onDialogClose, this,
        &AiPluginTaskUIManager::onManageDialogClose);
    connect(dialog, &AiPluginTaskManageDialog::onTaskDidCancel, this,
        &AiPluginTaskUIManager::onDialogTaskCancel);
    // From here on checkWhetherToShowDisplay() treats the list as open.
    m_manageDialog = dialog;
    ScreenUtils::moveToMainWidgetCenter(dialog);
    dialog->raise();
    dialog->show();
}

// Unlike a close by the user, this does not bring the alert back.
void AiPluginTaskUIManager::dismissTaskManageDialog()
{
    releaseManageDialog();
}

void AiPluginTaskUIManager::onManageDialogClose()
{
    // The list is let go before the alert returns, so that the two are not up together.
    releaseManageDialog();
    showTaskAlertWidget();
}

void AiPluginTaskUIManager::releaseManageDialog()
{
    if (!m_manageDialog)
        return;
    // Let go first: a close signal on the way must not reopen the alert at a count of 0.
    AiPluginTaskManageDialog *dialog = m_manageDialog;
    m_manageDialog = nullptr;
    // accept() below may make the dialog report its closing. With the connections cut, that no
    // longer reaches onManageDialogClose().
    disconnect(dialog, nullptr, this, nullptr);
    dialog->accept();
    // Deleted later because this can run inside the dialog's own close signal, where an immediate
    // delete would destroy the sender under its caller.
    dialog->deleteLater();
}

// Changes nothing on the row. Only its kind and id are sent on, so receivers hold no pointer to a
// row that may be deleted meanwhile, and the row stays listed until deleteOperation() is called
// for it.
void AiPluginTaskUIManager::onDialogTaskCancel(AiPluginTaskUIOperation *operation)
{
    if (!operation)
        return;
    QOV_LOG_DEBUG << "groupType" << operation->groupType() << "taskId" << operation->taskId();
    Q_EMIT aiPuginTaskDidCancel(AiPluginTaskUIOpInfo {operation->groupType(), operation->taskId()});
}

void AiPluginTaskUIManager::showTaskSuccessToast(AiPluginTaskUIOperation *operation)
{
    if (!operation || !operation->enableSuccessToast())
        return;
    QString text = operation->successToastMessage();
    if (text.isEmpty())
        text = defaultToastText(operation, tr("1个任务完成！"));
    AiPluginTaskSuccessToast::toast(text, kSuccessToastMs, nullptr);
}

void AiPluginTaskUIManager::showTaskErrorToast(AiPluginTaskUIOperation *operation)
{
    if (!operation || !operation->enableErrorToast())
        return;
    QString text = operation->errorToastMessage();
    if (text.isEmpty())
        text = defaultToastText(operation, tr("1个任务失败！"));
    QOVRouterToast::show(text, QOVRouterToast::Error, kErrorToastSec, nullptr);
}

void AiPluginTaskUIManager::showAiComposeTaskAlertWidget()
{
    QOV_LOG_DEBUG << "showAiComposeTaskAlertWidget";
    MainStudioWidget *studio
        = studioOrLog("show composeLoading toast err! mainStudioWidget is null ptr");
    if (!studio)
        return;
    if (m_composeAlert)
        return;
    // Taken before m_composeAlert is set, for the same reason as with the task alert: only the
    // other alert may add to the margin.
    const int margin = getAvailableAlertWidgetTopMargin(nullptr);
    auto *alert = new AiSynthesisTaskAlertWidget(nullptr);
    // Direct: a queued click could reach a later alert of the same kind and end the run that
    // alert belongs to.
    connect(alert, &AiSynthesisTaskAlertWidget::clickedCacel, this,
        &AiPluginTaskUIManager::onComposeAlertWidgetCancelClicked);
    m_composeAlert = alert;
    alert->setTopMargin(margin);
    showSynthesisAlert(alert, tr("AI渲染中..."), tr("取消渲染"), studio);
}

void AiPluginTaskUIManager::onComposeAlertWidgetCancelClicked()
{
    // Dismissed before the signal goes out, so receivers find aiComposeAlertWidget() null and can
    // show a new alert straight away.
    dismissAiComposeTaskAlertWidget();
    Q_EMIT aiComposeAlertWidgetDidCancel();
}

void AiPluginTaskUIManager::dismissAiComposeTaskAlertWidget()
{
    QOV_LOG_DEBUG << "dismissAiComposeTaskAlertWidget";
    if (!m_composeAlert)
        return;
    closeAndDelete(m_composeAlert);
    m_composeAlert = nullptr;
    // Only the task alert can be left in the stack now. It has no other alert to count and so gets
    // the first margin of 148.
    adjustOnScreenAlertWidgets();
}

void AiPluginTaskUIManager::showAiParamsTaskAlertWidget()
{
    QOV_LOG_DEBUG << "showAiParamsTaskAlertWidget";
    MainStudioWidget *studio
        = studioOrLog("show composeLoading toast err! mainStudioWidget is null ptr");
    if (!studio)
        return;
    // This alert is parented to the lower edit page and not to the studio window, so both the
    // window and the page must exist before it is made.
    QWidget *page = studio->getStudioEditPage(StudioEditWidget::Bottom);
    if (!page) {
        QOV_LOG_CRITICAL << "show composeLoading toast err! pianoViewPWidget is null ptr";
        return;
    }
    if (m_paramsAlert)
        return;
    // No top margin is computed, because this alert is not part of the stack formed by the other
    // two.
    auto *alert = new AiSynthesisTaskAlertWidget(nullptr);
    connect(alert, &AiSynthesisTaskAlertWidget::clickedCacel, this,
        &AiPluginTaskUIManager::onParamsAlertWidgetCancelClicked);
    m_paramsAlert = alert;
    showSynthesisAlert(alert, tr("参数加载中..."), tr("取消渲染"), page);
}

void AiPluginTaskUIManager::onParamsAlertWidgetCancelClicked()
{
    // As with the compose alert, the widget is gone before the cancel is announced.
    dismissAiParamsTaskAlertWidget();
    Q_EMIT aiParamsAlertWidgetDidCancel();
}

void AiPluginTaskUIManager::dismissAiParamsTaskAlertWidget()
{
    QOV_LOG_DEBUG << "dismissAiParamsTaskAlertWidget";
    if (!m_paramsAlert)
        return;
    closeAndDelete(m_paramsAlert);
    // The stacked alerts are not adjusted here, since this one never took up room among them.
    m_paramsAlert = nullptr;
}

// With a task alert 86 px high on screen, a new compose alert gets 148 + 86 - 26 = 208. With no
// other alert up the result is 148.
int AiPluginTaskUIManager::getAvailableAlertWidgetTopMargin(QWidget *widget) const
{
    int margin = kFirstAlertTopMargin;
    for (const QWidget *other : {static_cast<QWidget *>(m_taskAlert.data()),
             static_cast<QWidget *>(m_composeAlert.data())}) {
        // An alert that is already up passes itself, so that its own height is not added to its
        // margin. A null widget leaves nothing out, which suits an alert that is still to be
        // created.
        if (other && other != widget)
            margin += other->height() - kStackedAlertOverlap;
    }
    return margin;
}

void AiPluginTaskUIManager::adjustOnScreenAlertWidgets()
{
    if (m_taskAlert)
        m_taskAlert->setTopMargin(getAvailableAlertWidgetTopMargin(m_taskAlert));
    if (m_composeAlert)
        m_composeAlert->setTopMargin(getAvailableAlertWidgetTopMargin(m_composeAlert));
}

void AiPluginTaskUIManager::closeAndDelete(QWidget *widget)
{
    widget->close();
    delete widget;
}
