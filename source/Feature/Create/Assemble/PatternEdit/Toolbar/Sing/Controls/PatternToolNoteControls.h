/*
 * Three button classes share one shape: a constructor taking an optional parent and a public
 * makeToolTip, with the rest inherited from PatternToolBaseControl. They declare no state of their
 * own, so what differs between them lies in the definitions.
 */
#pragma once

#include "Feature/Create/Assemble/PatternEdit/Toolbar/Sing/Controls/PatternToolBaseControl.h"

// The three note tools: pointer (V), note pen (B), scissors (X).
class PatternToolNoteMouseControl : public PatternToolBaseControl
{
    Q_OBJECT

public:
    explicit PatternToolNoteMouseControl(QWidget *parent = nullptr);
    void makeToolTip();
};

class PatternToolNotePenControl : public PatternToolBaseControl
{
    Q_OBJECT

public:
    explicit PatternToolNotePenControl(QWidget *parent = nullptr);
    void makeToolTip();
};

class PatternToolNoteScissorsControl : public PatternToolBaseControl
{
    Q_OBJECT

public:
    explicit PatternToolNoteScissorsControl(QWidget *parent = nullptr);
    void makeToolTip();
};
