#pragma once

#include <QWidget>

#include <memory>

struct TaskAlertForm;

// The floating card over the studio window that counts the AI plug-in tasks under way
// ("1/3 个任务进行中...") with a "查看" button that asks for the task list. It follows the task
// UI manager's counts while it lives, and centres itself horizontally in its parent at its
// top margin whenever it gets an event. The manager creates, parents, stacks and deletes it.
// GUI thread only.
class AiPluginTaskAlertWidget : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int topMargin READ topMargin WRITE setTopMargin NOTIFY topMarginChanged)

public:
    explicit AiPluginTaskAlertWidget(QWidget *parent = nullptr);
    ~AiPluginTaskAlertWidget() override;

    // Refreshes the count text from the manager and fits the widget to it.
    void makeDisplayContent();
    // makeDisplayContent, then adjustSize.
    void showAlert();

    int topMargin() const { return m_topMargin; }
    // Stores the margin and moves there when the widget has a parent; always emits
    // topMarginChanged, also for the current margin.
    void setTopMargin(int margin);
    // Centres the widget horizontally in its parent at the top margin; nothing without parent.
    void adjustPosiotion();

Q_SIGNALS:
    // The "查看" button was pressed.
    void onShowDialogClicked();
    void topMarginChanged(int topMargin);

protected:
    // Watches its own events only, re-places itself on every one and consumes none.
    bool eventFilter(QObject *watched, QEvent *event) override;

private Q_SLOTS:
    void onPrivateShowDialogClicked();
    void onOperationTotalCountChanged();
    void onOperationOnGoingCountChanged();

private:
    std::unique_ptr<TaskAlertForm> m_ui;
    int m_topMargin = 20;
};
