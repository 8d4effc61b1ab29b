#pragma once

#include "Feature/Create/Assemble/PatternEdit/Sing/Note/Pitch/NotePitchDrawCommand.h"

// A drawn change of one synthesis-parameter layer: the same record replay as a pitch
// stroke, at the dirty level its caller gives.
template<class T>
class FacePDrawCommand : public NotePitchDrawCommand<T>
{
public:
    using NotePitchDrawCommand<T>::NotePitchDrawCommand;
};
