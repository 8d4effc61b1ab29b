#pragma once

#include "Feature/Create/Assemble/PatternEdit/Toolbar/Sing/Controls/PatternToolBaseControl.h"

class CommonToolTipper;

// The pitch pen button: free-hand pen or anchor pen, chosen in its menu.
class PatternToolPitchBrushControl : public PatternToolBaseControl
{
    Q_OBJECT
    Q_PROPERTY(Mode mode READ mode WRITE setMode NOTIFY modeChanged)

public:
    enum class Mode { Pen = 0, Anchor = 1 };
    Q_ENUM(Mode)

    explicit PatternToolPitchBrushControl(QWidget *parent = nullptr);

    Mode mode() const { return m_mode; }
    // Emits modeChanged also when the mode stays.
    void setMode(Mode mode);
    QString getToolTipText() const;
    void refreshModeStyle();
    void makeToolTip();
    CommonToolTipper *toolTipper() const { return m_toolTipper; }

signals:
    void modeChanged();

private:
    CommonToolTipper *m_toolTipper = nullptr;
    Mode m_mode = Mode::Pen;
};
