#include "Feature/Create/Assemble/PatternEdit/Toolbar/Sing/Controls/PatternToolNoteControls.h"

// Skeleton bodies; the controls slice replaces them.
PatternToolNoteMouseControl::PatternToolNoteMouseControl(QWidget *parent) : PatternToolBaseControl(parent) { setPianoMouseTool(PianoTools::PMT_Pointer); }
void PatternToolNoteMouseControl::makeToolTip() { }
PatternToolNotePenControl::PatternToolNotePenControl(QWidget *parent) : PatternToolBaseControl(parent) { setPianoMouseTool(PianoTools::PMT_Pen); }
void PatternToolNotePenControl::makeToolTip() { }
PatternToolNoteScissorsControl::PatternToolNoteScissorsControl(QWidget *parent) : PatternToolBaseControl(parent) { setPianoMouseTool(PianoTools::PMT_Scissors); }
void PatternToolNoteScissorsControl::makeToolTip() { }
