#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

class AiPluginTaskUIOperation;

// The row of one task in the task list: its title (elided, whole in the tool tip) and status
// text, bright only while running. While the task can still be cancelled, hovering replaces
// the status text by "取消任务". The task row is held weakly: once it is deleted the row keeps
// its last texts, ignores hover and reports cancels with null. GUI thread only.
class APTMDialogListItemWidget : public QWidget
{
    Q_OBJECT

public:
    explicit APTMDialogListItemWidget(QWidget *parent = nullptr);
    ~APTMDialogListItemWidget() override;

    // Null leaves the row unbound and unchanged.
    void setUpData(AiPluginTaskUIOperation *operation);
    void makeDisplayContent();
    // Bright (white) or dim (white at 30 %) status text.
    void changeStyle(bool bright);

Q_SIGNALS:
    void cancelClicked(AiPluginTaskUIOperation *data);

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    struct Form;
    std::unique_ptr<Form> m_ui;
    QPointer<AiPluginTaskUIOperation> m_operation;
};
