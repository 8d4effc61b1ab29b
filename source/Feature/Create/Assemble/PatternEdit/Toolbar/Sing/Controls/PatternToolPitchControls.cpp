/*
 * Four buttons are set up the same way: the constructor gives the base class a picture and the
 * pitch tool the button stands for, then attaches a tooltip. No state is kept here; picture, tool
 * and tooltip key have to agree within each button.
 */
#include "Feature/Create/Assemble/PatternEdit/Toolbar/Sing/Controls/PatternToolPitchControls.h"

#include "Base/UIKit/ToolTip/CommonToolTipper.h"

PatternToolPitchFixedControl::PatternToolPitchFixedControl(QWidget *parent)
    : PatternToolBaseControl(parent)
{
    setImg(toolbarImage("fixed_brush"));
    setPianoTools(PianoTools::PIT_Fixed);
    makeToolTip();
}

// The tipper is not kept in a member, so each call constructs another one. The constructor already
// makes the one call a button needs.
void PatternToolPitchFixedControl::makeToolTip()
{
    new CommonToolTipper(
        this, CommonToolTip::Instant, CommonToolTip::Above, tr("固定笔刷"), QStringLiteral("2"));
}

PatternToolPitchEraserControl::PatternToolPitchEraserControl(QWidget *parent)
    : PatternToolBaseControl(parent)
{
    setImg(toolbarImage("pitch_eraser"));
    // The tool value ties the button to its function; the picture and the tooltip are only what
    // the user sees of it.
    setPianoTools(PianoTools::PIT_Eraser);
    makeToolTip();
}

void PatternToolPitchEraserControl::makeToolTip()
{
    new CommonToolTipper(
        this, CommonToolTip::Instant, CommonToolTip::Above, tr("Pitch橡皮"), QStringLiteral("3"));
}

PatternToolPitchVibratoControl::PatternToolPitchVibratoControl(QWidget *parent)
    : PatternToolBaseControl(parent)
{
    setImg(toolbarImage("vibrato"));
    setPianoTools(PianoTools::PIT_Vibrato);
    makeToolTip();
}

void PatternToolPitchVibratoControl::makeToolTip()
{
    new CommonToolTipper(
        this, CommonToolTip::Instant, CommonToolTip::Above, tr("颤音"), QStringLiteral("4"));
}

// A further button of this kind takes the same three steps with its own picture name, tool value
// and shortcut text.
PatternToolPitchSmoothControl::PatternToolPitchSmoothControl(QWidget *parent)
    : PatternToolBaseControl(parent)
{
    setImg(toolbarImage("smooth"));
    setPianoTools(PianoTools::PIT_Smooth);
    makeToolTip();
}

void PatternToolPitchSmoothControl::makeToolTip()
{
    new CommonToolTipper(
        this, CommonToolTip::Instant, CommonToolTip::Above, tr("平滑"), QStringLiteral("5"));
}
