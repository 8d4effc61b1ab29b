#pragma once

#include <optional>

#include "Feature/Create/Assemble/PatternEdit/Sing/PianoTools.h"
#include "Feature/Create/RIRAsembleElementModel.h"

// The pattern-edit toolbar's model. So far without a toolbar: tool switches asked of it
// are logged and dropped. GUI thread only.
class RIRPatternToolbarModel : public RIRAsembleElementModel
{
    Q_OBJECT

public:
    explicit RIRPatternToolbarModel(QObject *parent = nullptr);

    // Selects the tool's control as its shortcut would; menuValue, when given, picks the
    // entry of the pitch pen's menu (0 pen, 4 anchor). Nothing without a toolbar.
    void switchPatternEditTool(
        PianoTools::ToolMode mode, int tool, std::optional<int> menuValue = std::nullopt);
};
