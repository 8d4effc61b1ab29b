#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include "Feature/AiPluginTask/UI/AiPluginTaskUI.h"
#include "Feature/AiPluginTask/UI/AiPluginTaskUIOpInfo.h"
// Complete: the inline getters turn QPointer<T> into T *.
#include "Feature/AiPluginTask/UI/Alert/AiPluginTaskAlertWidget.h"
#include "Feature/AiPluginTask/UI/Alert/AiSynthesisTaskAlertWidget.h"
#include "Feature/AiPluginTask/UI/Manage/AiPluginTaskManageDialog.h"

class AiPluginTaskUIGroup;
class AiPluginTaskUIOperation;
class QWidget;

// The one place through which AI jobs appear on screen. It keeps the task rows in one group
// per kind (a group lives from its kind's first row to its last), sums their counts and, from
// the total, keeps the floating task alert over the studio window while rows exist and the
// task list is closed. A cancel request from the list leaves as aiPuginTaskDidCancel; the
// attempt owning that row cancels itself. A row reaching Finished or Failed gets its toast.
// It also shows the singing synthesis' two alerts ("AI渲染中...", "参数加载中..."). The task
// alert and the compose alert stack from 148 px below the studio's top edge in the order they
// came; when one goes the other moves up. GUI thread only; all connections are direct.
class AiPluginTaskUIManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int groupCount READ groupCount WRITE setGroupCount NOTIFY groupCountChanged)
    Q_PROPERTY(int totalCount READ totalCount WRITE setTotalCount NOTIFY totalCountChanged)
    Q_PROPERTY(int onGoingCount READ onGoingCount WRITE setOnGoingCount NOTIFY onGoingCountChanged)

public:
    // Null during teardown.
    static AiPluginTaskUIManager *instance();

    explicit AiPluginTaskUIManager(QObject *parent = nullptr);
    // Deletes the groups and their rows, no widget.
    ~AiPluginTaskUIManager() override;

    // A new row of that kind with a fresh task id; its group is made when missing. Null (and
    // a debug line) when no row could be added.
    AiPluginTaskUIOperation *addOperation(AiPluginTaskUI::GroupType type);
    AiPluginTaskUIOperation *getOperation(const AiPluginTaskUIOpInfo &info) const;
    // Deletes the row at once, and its group when that became empty.
    bool deleteOperation(const AiPluginTaskUIOpInfo &info);

    AiPluginTaskUIGroup *getGroup(AiPluginTaskUI::GroupType type) const;
    // The group of that kind, created when missing.
    AiPluginTaskUIGroup *addGroup(AiPluginTaskUI::GroupType type);
    bool deleteGroup(AiPluginTaskUI::GroupType type);
    int getGroupIndex(AiPluginTaskUI::GroupType type) const;
    // A copy in creation order; the manager keeps ownership.
    QList<AiPluginTaskUIGroup *> getGroupList() const { return m_groups; }
    int getOperationTotalCount() const;
    int getOperationOnGoingCount() const;

    int groupCount() const { return m_groupCount; }
    void setGroupCount(int groupCount);
    int totalCount() const { return m_totalCount; }
    void setTotalCount(int totalCount);
    int onGoingCount() const { return m_onGoingCount; }
    void setOnGoingCount(int onGoingCount);

    // Only over a studio window; a second show changes nothing.
    void showTaskAlertWidget();
    // Moves the compose alert, if up, to the top place.
    void dismissTaskAlertWidget();
    void showTaskManageDialog();
    void dismissTaskManageDialog();
    // The count rules: the alert and the list go when no row is left; the alert comes when
    // rows exist and neither is shown.
    void checkWhetherToShowDisplay();
    void checkWhetherToDismissDisplay();

    // Toasts of a row that reached Finished or Failed, unless switched off on the row; an
    // empty message gives "[<group name>]1个任务完成！" or "...失败！".
    void showTaskSuccessToast(AiPluginTaskUIOperation *operation);
    void showTaskErrorToast(AiPluginTaskUIOperation *operation);

    // A second show while the alert is up changes nothing.
    void showAiComposeTaskAlertWidget();
    void dismissAiComposeTaskAlertWidget();
    // Over the studio's lower edit page (the pattern editor), at its own margin.
    void showAiParamsTaskAlertWidget();
    void dismissAiParamsTaskAlertWidget();

    // 148 plus, for each other of the task and compose alerts that is shown, its height - 26.
    int getAvailableAlertWidgetTopMargin(QWidget *widget) const;
    // Gives each shown alert of the two the margin computed for it.
    void adjustOnScreenAlertWidgets();

    // What is on screen now; null when not shown.
    AiSynthesisTaskAlertWidget *aiComposeAlertWidget() const { return m_composeAlert; }
    AiSynthesisTaskAlertWidget *aiParamsAlertWidget() const { return m_paramsAlert; }
    AiPluginTaskAlertWidget *taskAlertWidget() const { return m_taskAlert; }
    AiPluginTaskManageDialog *taskManageDialog() const { return m_manageDialog; }

Q_SIGNALS:
    void totalCountChanged(int totalCount);
    void onGoingCountChanged(int onGoingCount);
    void groupCountChanged(int groupCount);
    // After the alert's cancel button dismissed it.
    void aiComposeAlertWidgetDidCancel();
    void aiParamsAlertWidgetDidCancel();
    // The user asked in the task list to cancel the row op.
    void aiPuginTaskDidCancel(AiPluginTaskUIOpInfo op);

public Q_SLOTS:
    // The task alert's "查看": the alert goes and the list opens.
    void onAlertWidgetShowDialogClicked();
    // The list closed: the alert comes back.
    void onManageDialogClose();

private Q_SLOTS:
    void onComposeAlertWidgetCancelClicked();
    void onParamsAlertWidgetCancelClicked();
    void onGroupTotalCountChanged(int count);
    void onGroupOnGoingCountChanged(int count);
    void onTotalCountChanged(int count);
    void onDialogTaskCancel(AiPluginTaskUIOperation *operation);

private:
    static void closeAndDelete(QWidget *widget);
    // Closes the list, deleted later, without hearing from it again.
    void releaseManageDialog();

    QPointer<AiSynthesisTaskAlertWidget> m_composeAlert;
    QPointer<AiSynthesisTaskAlertWidget> m_paramsAlert;
    QPointer<AiPluginTaskAlertWidget> m_taskAlert;
    QPointer<AiPluginTaskManageDialog> m_manageDialog;
    QList<AiPluginTaskUIGroup *> m_groups;
    int m_groupCount = 0;
    int m_totalCount = 0;
    int m_onGoingCount = 0;
};
