/*
 * Passes the parent on; all behaviour comes from the base class.
 */
#include "Feature/Create/Assemble/Singer/Make/Seeds/VoiceSeedFoldControl.h"

VoiceSeedFoldControl::VoiceSeedFoldControl(QWidget *parent)
    : PatternToolFoldControl(parent)
{ }
