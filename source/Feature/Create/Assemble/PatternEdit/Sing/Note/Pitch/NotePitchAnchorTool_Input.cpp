#include "Feature/Create/Assemble/PatternEdit/Sing/Note/Pitch/NotePitchAnchorTool.h"

void NotePitchAnchorTool::mousePressEvent(QGraphicsSceneMouseEvent *) { }
void NotePitchAnchorTool::mouseMoveEvent(QGraphicsSceneMouseEvent *) { }
void NotePitchAnchorTool::mouseReleaseEvent(QGraphicsSceneMouseEvent *) { }
void NotePitchAnchorTool::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *) { }
void NotePitchAnchorTool::keyPressEvent(QKeyEvent *) { }
void NotePitchAnchorTool::keyReleaseEvent(QKeyEvent *) { }
