#include "Feature/Create/Assemble/PatternEdit/Sing/Note/Pitch/NotePitchVibratoOperations.h"
