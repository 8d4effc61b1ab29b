#pragma once

#include <QPushButton>

class CommonToolTipper;

// The top bar's audio export button (tool tip with Ctrl+Shift+R). Its look comes from the style
// sheet of the bar that holds it, which also handles its clicks. GUI thread only.
class RIRExportAudioControl : public QPushButton
{
    Q_OBJECT

public:
    explicit RIRExportAudioControl(QWidget *parent = nullptr);

    CommonToolTipper *toolTipper() const { return m_toolTipper; }

private:
    void makeToolTip();

    CommonToolTipper *m_toolTipper = nullptr;
};
