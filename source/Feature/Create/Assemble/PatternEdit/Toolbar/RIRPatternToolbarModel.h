#pragma once

#include <optional>

#include "Feature/Create/Assemble/PatternEdit/Sing/PianoTools.h"
#include "Feature/Create/RIRAsembleElementModel.h"

// The pattern-edit toolbar's model: the tool switches of the piano roll, as its buttons and
// shortcuts ask for them. There is no toolbar widget yet, so a switch sets the live piano-roll
// state's tool directly. GUI thread only.
class RIRPatternToolbarModel : public RIRAsembleElementModel
{
    Q_OBJECT

public:
    explicit RIRPatternToolbarModel(QObject *parent = nullptr);

    // Selects the tool as its button would: note tools 0 pointer, 1 pen, 2 scissors; pitch
    // tools 0 pen, 1 fixed brush, 2 eraser, 3 vibrato, 5 smooth. menuValue, given with the
    // pitch pen, picks its menu entry (0 pen, 4 anchor). An unknown tool or entry is logged
    // and changes nothing; without a piano roll nothing happens.
    void switchPatternEditTool(
        PianoTools::ToolMode mode, int tool, std::optional<int> menuValue = std::nullopt);
    // Tab: switches between the note and the pitch tools, each set keeping its last tool.
    void handleTabKey();
};
