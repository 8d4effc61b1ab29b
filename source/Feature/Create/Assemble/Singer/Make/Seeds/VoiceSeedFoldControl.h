#pragma once

#include "Feature/Create/Assemble/PatternEdit/Toolbar/Controls/PatternToolFoldControl.h"

// The fold control at the right of the voice-seed list's title: the pattern toolbar's fold
// control with its word, indicator, colours and tool tip, so both fold the same way.
// GUI thread only.
class VoiceSeedFoldControl : public PatternToolFoldControl
{
    Q_OBJECT

public:
    explicit VoiceSeedFoldControl(QWidget *parent = nullptr);
};
