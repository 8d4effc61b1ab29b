#pragma once

#include <QWidget>

#include <memory>

class AiPluginTaskUIGroup;

// The row of one task group in the task list: its name and "running/all" count, kept
// current through the group's count signals. The group is not owned. GUI thread only.
class APTMDialogListGroupWidget : public QWidget
{
    Q_OBJECT

public:
    explicit APTMDialogListGroupWidget(QWidget *parent = nullptr);
    ~APTMDialogListGroupWidget() override;

    // Null leaves the row unbound and unchanged.
    void setUpData(AiPluginTaskUIGroup *group);
    void makeDisplayContent();

private:
    struct Form;
    std::unique_ptr<Form> m_ui;
    AiPluginTaskUIGroup *m_group = nullptr;
};
