#include "Feature/Create/Assemble/PatternEdit/Toolbar/RIRPatternToolbarModel.h"

#include "Base/Core/Log/QOVLog.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"

RIRPatternToolbarModel::RIRPatternToolbarModel(QObject *parent)
    : RIRAsembleElementModel(parent)
{ }

void RIRPatternToolbarModel::switchPatternEditTool(
    PianoTools::ToolMode mode, int tool, std::optional<int> menuValue)
{
    SingPatternEditState *state = SingPatternEditState::aliveObject();
    if (!state)
        return;
    switch (mode) {
    case PianoTools::PTM_Mouse:
        if (tool < PianoTools::PMT_Pointer || tool > PianoTools::PMT_Scissors) {
            QOV_LOG_WARN << "no note tool" << tool;
            return;
        }
        // The tool first: while the other mode is active it is only stored, so the mode
        // switch below announces mode and tool once.
        state->setMouseModeTool(PianoTools::MouseTool(tool));
        break;
    case PianoTools::PTM_Pitch: {
        int pitchTool = tool;
        if (tool == PianoTools::PIT_Pen && menuValue) {
            if (*menuValue != PianoTools::PIT_Pen && *menuValue != PianoTools::PIT_Anchor) {
                QOV_LOG_WARN << "no pitch pen menu entry" << *menuValue;
                return;
            }
            pitchTool = *menuValue;
        }
        // The anchor tool has no button of its own: the pitch pen's menu picks it.
        const bool known = pitchTool == PianoTools::PIT_Pen || pitchTool == PianoTools::PIT_Fixed
            || pitchTool == PianoTools::PIT_Eraser || pitchTool == PianoTools::PIT_Vibrato
            || pitchTool == PianoTools::PIT_Smooth
            || (pitchTool == PianoTools::PIT_Anchor && menuValue);
        if (!known) {
            QOV_LOG_WARN << "no pitch tool" << tool;
            return;
        }
        state->setPitchModeTool(PianoTools::PitchTool(pitchTool));
        break;
    }
    default:
        QOV_LOG_WARN << "no tool mode" << int(mode);
        return;
    }
    state->setToolMode(mode);
}

void RIRPatternToolbarModel::handleTabKey()
{
    SingPatternEditState *state = SingPatternEditState::aliveObject();
    if (!state)
        return;
    state->setToolMode(
        state->toolMode() == PianoTools::PTM_Mouse ? PianoTools::PTM_Pitch : PianoTools::PTM_Mouse);
}
