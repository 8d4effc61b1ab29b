#pragma once

#include <QString>
#include <QWidget>

#include <memory>

struct TaskAlertForm;

// The floating card of the singing synthesis ("AI渲染中...", "参数加载中...") with one button,
// which the task UI manager connects to stopping that work. It keeps the texts it is given,
// and while visible centres itself horizontally in its parent at its top margin whenever it
// gets an event. The manager creates, parents and deletes it. GUI thread only.
class AiSynthesisTaskAlertWidget : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int topMargin READ topMargin WRITE setTopMargin NOTIFY topMarginChanged)

public:
    explicit AiSynthesisTaskAlertWidget(QWidget *parent = nullptr);
    ~AiSynthesisTaskAlertWidget() override;

    // Sets the label and the button text and fits the widget to them.
    void makeDisplayContent(const QString &title, const QString &buttonText);

    Q_INVOKABLE int topMargin() const { return m_topMargin; }
    // Stores the margin and moves there when the widget has a parent and is visible; always
    // emits topMarginChanged, also for the current margin.
    Q_INVOKABLE void setTopMargin(int margin);
    // Centres the widget horizontally in its parent at the top margin; nothing without parent
    // or while hidden.
    void adjustPosiotion();

Q_SIGNALS:
    // The button was pressed.
    void clickedCacel();
    void topMarginChanged(int topMargin);

protected:
    // Watches its own events only, re-places itself on every one and consumes none.
    bool eventFilter(QObject *watched, QEvent *event) override;

private Q_SLOTS:
    void onCancelClicked();

private:
    std::unique_ptr<TaskAlertForm> m_ui;
    int m_topMargin = 20;
};
