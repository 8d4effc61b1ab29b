#include "Feature/Create/Assemble/PatternEdit/Sing/Note/Pitch/Smooth/NotePitchSmoothTool.h"
