#pragma once

#include "Feature/Create/Assemble/PatternEdit/Toolbar/Sing/Controls/PatternToolBaseControl.h"

// The pitch tools with one tool each: fixed brush (2), eraser (3), vibrato (4), smooth (5).
// The pitch pen (1) has its own class.
class PatternToolPitchFixedControl : public PatternToolBaseControl
{
    Q_OBJECT

public:
    explicit PatternToolPitchFixedControl(QWidget *parent = nullptr);
    void makeToolTip();
};

class PatternToolPitchEraserControl : public PatternToolBaseControl
{
    Q_OBJECT

public:
    explicit PatternToolPitchEraserControl(QWidget *parent = nullptr);
    void makeToolTip();
};

class PatternToolPitchVibratoControl : public PatternToolBaseControl
{
    Q_OBJECT

public:
    explicit PatternToolPitchVibratoControl(QWidget *parent = nullptr);
    void makeToolTip();
};

class PatternToolPitchSmoothControl : public PatternToolBaseControl
{
    Q_OBJECT

public:
    explicit PatternToolPitchSmoothControl(QWidget *parent = nullptr);
    void makeToolTip();
};
