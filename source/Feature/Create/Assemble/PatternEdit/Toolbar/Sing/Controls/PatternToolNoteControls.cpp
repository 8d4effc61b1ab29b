/*
 * Defines three note tool buttons that differ only in icon, mouse tool and tooltip text with its
 * shortcut letter; drawing and click handling come from the base control. None of them calls
 * setToolBtnOn, so they have no menu or long press here.
 */
#include "Feature/Create/Assemble/PatternEdit/Toolbar/Sing/Controls/PatternToolNoteControls.h"

#include "Base/UIKit/ToolTip/CommonToolTipper.h"

PatternToolNoteMouseControl::PatternToolNoteMouseControl(QWidget *parent)
    : PatternToolBaseControl(parent)
{
    // Starts with the gray form, matching the unchecked state of a new button.
    setImg(toolbarImage("mouse_state"));
    setPianoMouseTool(PianoTools::PMT_Pointer);
    makeToolTip();
}

void PatternToolNoteMouseControl::makeToolTip()
{
    new CommonToolTipper(
        this, CommonToolTip::Instant, CommonToolTip::Above, tr("音符鼠标"), QStringLiteral("V"));
}

PatternToolNotePenControl::PatternToolNotePenControl(QWidget *parent)
    : PatternToolBaseControl(parent)
{
    setImg(toolbarImage("note_pen"));
    // Needed because the base control starts out as PMT_Pointer, which this button would otherwise
    // report.
    setPianoMouseTool(PianoTools::PMT_Pen);
    makeToolTip();
}

void PatternToolNotePenControl::makeToolTip()
{
    new CommonToolTipper(
        this, CommonToolTip::Instant, CommonToolTip::Above, tr("音符画笔"), QStringLiteral("B"));
}

PatternToolNoteScissorsControl::PatternToolNoteScissorsControl(QWidget *parent)
    : PatternToolBaseControl(parent)
{
    setImg(toolbarImage("scissors"));
    setPianoMouseTool(PianoTools::PMT_Scissors);
    makeToolTip();
}

void PatternToolNoteScissorsControl::makeToolTip()
{
    new CommonToolTipper(
        this, CommonToolTip::Instant, CommonToolTip::Above, tr("音符剪刀"), QStringLiteral("X"));
}
