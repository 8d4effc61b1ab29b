#include "Feature/Create/Assemble/PatternEdit/Sing/Note/Pitch/Smooth/NotePitchSmoothTool.h"

NotePitchSmoothTool::NotePitchSmoothTool(SingPatternEditState *state)
    : m_state(state)
{ }

NotePitchSmoothTool::~NotePitchSmoothTool() = default;

void NotePitchSmoothTool::drawBack(QPainter *) { }
void NotePitchSmoothTool::drawFront(QPainter *) { }
void NotePitchSmoothTool::mousePressEvent(QGraphicsSceneMouseEvent *) { }
void NotePitchSmoothTool::mouseMoveEvent(QGraphicsSceneMouseEvent *) { }
void NotePitchSmoothTool::mouseReleaseEvent(QGraphicsSceneMouseEvent *) { }
void NotePitchSmoothTool::keyPressEvent(QKeyEvent *) { }
void NotePitchSmoothTool::keyReleaseEvent(QKeyEvent *) { }
