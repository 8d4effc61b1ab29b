#pragma once

#include <QPushButton>

class CommonToolTipper;

// The transport bar's back-to-the-beginning button (tool tip with the Return key). Its look comes
// from the style sheet of the bar that holds it, which also handles its clicks. GUI thread only.
class RIRBackToBeginControl : public QPushButton
{
    Q_OBJECT

public:
    explicit RIRBackToBeginControl(QWidget *parent = nullptr);

    CommonToolTipper *toolTipper() const { return m_toolTipper; }

private:
    void makeToolTip();

    CommonToolTipper *m_toolTipper = nullptr;
};
