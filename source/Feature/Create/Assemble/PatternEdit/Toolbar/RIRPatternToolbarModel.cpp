#include "Feature/Create/Assemble/PatternEdit/Toolbar/RIRPatternToolbarModel.h"

#include "Base/Core/Log/QOVLog.h"

RIRPatternToolbarModel::RIRPatternToolbarModel(QObject *parent)
    : RIRAsembleElementModel(parent)
{ }

void RIRPatternToolbarModel::switchPatternEditTool(
    PianoTools::ToolMode mode, int tool, std::optional<int> menuValue)
{
    QOV_LOG_DEBUG << "no pattern toolbar; tool switch dropped: mode" << int(mode) << "tool" << tool
                  << "menu" << (menuValue ? *menuValue : -1);
}
