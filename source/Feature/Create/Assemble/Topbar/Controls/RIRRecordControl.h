#pragma once

#include <QWidget>

class CommonToolTipper;

// The transport bar's record button: a round dot, red while checked, drawn by the control.
// A click reports the new state; the bar decides what it does. GUI thread only.
class RIRRecordControl : public QWidget
{
    Q_OBJECT

public:
    explicit RIRRecordControl(QWidget *parent = nullptr);

    bool isChecked() const { return m_checked; }
    // Toggles, emits btnClicked with the new state and repaints, also while disabled (the
    // bar decides whether a shortcut may call it).
    void btnClick();
    // No signal.
    void setBtnChecked(bool checked);
    CommonToolTipper *toolTipper() const { return m_toolTipper; }

Q_SIGNALS:
    void btnClicked(bool isChecked);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void makeToolTip();

    bool m_checked = false;
    bool m_hovered = false;
    bool m_pressed = false;
    CommonToolTipper *m_toolTipper = nullptr;
};
