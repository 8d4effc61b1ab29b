#include "Feature/Create/Assemble/PatternEdit/Toolbar/Sing/Controls/PatternToolPitchControls.h"

// Skeleton bodies; the controls slice replaces them.
PatternToolPitchFixedControl::PatternToolPitchFixedControl(QWidget *parent) : PatternToolBaseControl(parent) { setPianoTools(PianoTools::PIT_Fixed); }
void PatternToolPitchFixedControl::makeToolTip() { }
PatternToolPitchEraserControl::PatternToolPitchEraserControl(QWidget *parent) : PatternToolBaseControl(parent) { setPianoTools(PianoTools::PIT_Eraser); }
void PatternToolPitchEraserControl::makeToolTip() { }
PatternToolPitchVibratoControl::PatternToolPitchVibratoControl(QWidget *parent) : PatternToolBaseControl(parent) { setPianoTools(PianoTools::PIT_Vibrato); }
void PatternToolPitchVibratoControl::makeToolTip() { }
PatternToolPitchSmoothControl::PatternToolPitchSmoothControl(QWidget *parent) : PatternToolBaseControl(parent) { setPianoTools(PianoTools::PIT_Smooth); }
void PatternToolPitchSmoothControl::makeToolTip() { }
