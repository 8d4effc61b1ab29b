#include "Feature/Create/Assemble/PatternEdit/Sing/Note/Pitch/NotePitchAnchorOperations.h"

NotePitchAnchorDeleteRangeOperation::NotePitchAnchorDeleteRangeOperation(
    SingPatternEditState *state, NotePitchAnchorTool *tool)
    : m_state(state)
    , m_tool(tool)
{ }

void NotePitchAnchorDeleteRangeOperation::enter(double) { }
void NotePitchAnchorDeleteRangeOperation::move(double) { }
void NotePitchAnchorDeleteRangeOperation::exitButNotPush(QUndoCommand *) { }
