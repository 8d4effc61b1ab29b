#include "Feature/Create/Assemble/PatternEdit/Sing/Note/Pitch/NotePitchVibratoTool.h"
