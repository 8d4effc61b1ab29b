#pragma once

#include <QPushButton>

class CommonToolTipper;

// The transport bar's loop button (tool tip with Ctrl+L). Its look comes from the style sheet of
// the bar that holds it, which also handles its clicks. GUI thread only.
class RIRLoopControl : public QPushButton
{
    Q_OBJECT

public:
    explicit RIRLoopControl(QWidget *parent = nullptr);

    CommonToolTipper *toolTipper() const { return m_toolTipper; }

private:
    void makeToolTip();

    CommonToolTipper *m_toolTipper = nullptr;
};
