/*
 * Sets up the smoothing tool with nothing beyond its QObject parent.
 */
#include "Feature/Create/Assemble/PatternEdit/Sing/Pitch/NotePitchSmoothTool.h"

NotePitchSmoothTool::NotePitchSmoothTool(QObject *parent)
    : QObject(parent)
{ }
