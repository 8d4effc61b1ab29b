#pragma once

#include <QWidget>

// The toolbar's maximise button: the pattern editor fills the editor area, or returns.
// GUI thread only.
class PatternToolMaxControl : public QWidget
{
    Q_OBJECT

public:
    explicit PatternToolMaxControl(QWidget *parent = nullptr);
    ~PatternToolMaxControl() override;

    void setMaxWidChecked(bool max);
    bool isMaxWidChecked() const { return m_max; }

signals:
    // A left click (released inside); carries the new state.
    void maxWidClicked(bool currentChecked);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    struct Ui;

    Ui *ui = nullptr;
    bool m_max = false;
};
