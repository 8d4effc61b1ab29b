#pragma once

#include <memory>

#include "Base/UIKit/Navigator/Dialog/NavigatorDialog.h"

class AiPluginTaskUIGroup;
class AiPluginTaskUIOperation;

// The list of every AI plug-in task the task UI manager knows: one row per group followed by
// one row per task of it, under a header counting the running tasks against all. Rows are
// rebuilt whenever the number of groups or of tasks changes; a row's texts follow its task in
// place. Frameless and application-modal; keys are swallowed, so Escape does not close it.
// The manager opens, centres and deletes it. GUI thread only.
class AiPluginTaskManageDialog : public NavigatorDialog
{
    Q_OBJECT

public:
    explicit AiPluginTaskManageDialog(QWidget *parent = nullptr);
    ~AiPluginTaskManageDialog() override;

    void initViews();
    // The header: title and the "1/3个任务进行中..." count.
    void makeDisplayContent();
    // Clears and refills the list from the manager's groups, in order.
    void makeListContent();
    void addGroupListItem(AiPluginTaskUIGroup *group);
    void addOperationListItem(AiPluginTaskUIOperation *operation);

Q_SIGNALS:
    void onDialogClose();
    // The user asked to cancel that row's task; null when the row's task is gone.
    void onTaskDidCancel(AiPluginTaskUIOperation *operation);

public Q_SLOTS:
    void onGroupCountChanged();
    void onOperationTotalCountChanged();
    void onOperationOnGoingCountChanged();
    void onClosed();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    struct Form;
    std::unique_ptr<Form> m_ui;
};
