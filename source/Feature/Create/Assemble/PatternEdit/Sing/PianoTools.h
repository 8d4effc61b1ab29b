#pragma once

#include <QObject>

// The tools of the piano roll. The note tools apply in PTM_Mouse, the pitch tools in
// PTM_Pitch; a stored tool number is read against the mode it was chosen in.
namespace PianoTools {
Q_NAMESPACE

enum ToolMode {
    PTM_Mouse = 0,
    PTM_Pitch = 1,
};
Q_ENUM_NS(ToolMode)

enum MouseTool {
    PMT_Pointer = 0,
    PMT_Pen = 1,
    PMT_Scissors = 2,
};
Q_ENUM_NS(MouseTool)

enum PitchTool {
    PIT_Pen = 0,
    PIT_Fixed = 1,
    PIT_Eraser = 2,
    PIT_Vibrato = 3,
    PIT_Anchor = 4,
    PIT_Smooth = 5,
};
Q_ENUM_NS(PitchTool)

} // namespace PianoTools
