#include "Feature/Create/Assemble/PatternEdit/Sing/Note/Pitch/NotePitchVibratoTool.h"

NotePitchVibratoTool::NotePitchVibratoTool(SingPatternEditState *state)
    : m_state(state)
{ }

NotePitchVibratoTool::~NotePitchVibratoTool() = default;

void NotePitchVibratoTool::drawBack(QPainter *) { }
void NotePitchVibratoTool::drawFront(QPainter *) { }
void NotePitchVibratoTool::mousePressEvent(QGraphicsSceneMouseEvent *) { }
void NotePitchVibratoTool::mouseMoveEvent(QGraphicsSceneMouseEvent *) { }
void NotePitchVibratoTool::mouseReleaseEvent(QGraphicsSceneMouseEvent *) { }
