#pragma once

#include <QObject>

class NotePitchAnchorTool;
class QUndoCommand;
class SingPatternEditState;

// Deletes the anchors under a pen or eraser stroke; its records join the stroke's step.
class NotePitchAnchorDeleteRangeOperation : public QObject
{
public:
    NotePitchAnchorDeleteRangeOperation(SingPatternEditState *state, NotePitchAnchorTool *tool);

    void enter(double sceneX);
    void move(double sceneX);
    void exitButNotPush(QUndoCommand *parent);

private:
    SingPatternEditState *m_state;
    NotePitchAnchorTool *m_tool;
};
