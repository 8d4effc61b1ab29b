/*
 * One button stands for two pitch tools, and m_mode decides which. setMode stores the mode, lets
 * refreshModeStyle bring picture, tooltip text and tool into line with it, and then tells
 * listeners.
 */
#include "Feature/Create/Assemble/PatternEdit/Toolbar/Sing/Controls/PitchBrush/PatternToolPitchBrushControl.h"

#include "Base/UIKit/ToolTip/CommonToolTipper.h"

PatternToolPitchBrushControl::PatternToolPitchBrushControl(QWidget *parent)
    : PatternToolBaseControl(parent)
{
    makeToolTip();
    refreshModeStyle();
}

void PatternToolPitchBrushControl::setMode(Mode mode)
{
    m_mode = mode;
    refreshModeStyle();
    // Emitted last, so slots already find the new tool and tooltip in place.
    emit modeChanged();
}

QString PatternToolPitchBrushControl::getToolTipText() const
{
    switch (m_mode) {
    case Mode::Pen:
        return tr("音高画笔");
    case Mode::Anchor:
        return tr("锚点画笔");
    }
    return {};
}

void PatternToolPitchBrushControl::refreshModeStyle()
{
    const char *stem = nullptr;
    PianoTools::PitchTool tool = PianoTools::PIT_Pen;
    switch (m_mode) {
    case Mode::Pen:
        stem = "pitch_pen";
        tool = PianoTools::PIT_Pen;
        break;
    case Mode::Anchor:
        stem = "anchor_pen";
        tool = PianoTools::PIT_Anchor;
        break;
    }
    // A value outside the enum leaves the previous picture, text and tool untouched.
    if (!stem)
        return;
    // The picture depends on the checked state as well as the mode.
    setImg(toolbarImage(stem, isBtnChecked()));
    if (m_toolTipper)
        m_toolTipper->setMainText(getToolTipText());
    setPianoTools(tool);
}

void PatternToolPitchBrushControl::makeToolTip()
{
    // A repeated call updates the existing tipper instead of adding a second.
    if (m_toolTipper) {
        m_toolTipper->setMainText(getToolTipText());
        return;
    }
    m_toolTipper = new CommonToolTipper(this, CommonToolTip::Instant, CommonToolTip::Above,
        getToolTipText(), QStringLiteral("1"));
}
