#include "Feature/Create/Assemble/PatternEdit/Toolbar/Sing/Controls/PitchBrush/PatternToolPitchBrushControl.h"

// Skeleton bodies; the controls slice replaces them.
PatternToolPitchBrushControl::PatternToolPitchBrushControl(QWidget *parent) : PatternToolBaseControl(parent) { refreshModeStyle(); }
void PatternToolPitchBrushControl::setMode(Mode mode) { m_mode = mode; refreshModeStyle(); emit modeChanged(); }
QString PatternToolPitchBrushControl::getToolTipText() const { return {}; }
void PatternToolPitchBrushControl::refreshModeStyle() { setPianoTools(m_mode == Mode::Pen ? PianoTools::PIT_Pen : PianoTools::PIT_Anchor); }
void PatternToolPitchBrushControl::makeToolTip() { }
