#pragma once

#include <QPushButton>

class CommonToolTipper;

// The top bar's account button, showing the user's avatar. Its look comes from the style sheet of
// the bar that holds it, which also handles its clicks. GUI thread only.
class RIRUserControl : public QPushButton
{
    Q_OBJECT

public:
    explicit RIRUserControl(QWidget *parent = nullptr);

    CommonToolTipper *toolTipper() const { return m_toolTipper; }

private:
    void makeToolTip();

    CommonToolTipper *m_toolTipper = nullptr;
};
