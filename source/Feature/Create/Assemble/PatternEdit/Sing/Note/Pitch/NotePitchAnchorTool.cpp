#include "Feature/Create/Assemble/PatternEdit/Sing/Note/Pitch/NotePitchAnchorTool.h"

NotePitchAnchorTool::NotePitchAnchorTool(SingPatternEditState *state)
    : m_state(state)
{ }

NotePitchAnchorTool::~NotePitchAnchorTool() = default;

void NotePitchAnchorTool::drawBack(QPainter *) { }
void NotePitchAnchorTool::drawFront(QPainter *) { }
QList<float> NotePitchAnchorTool::getPreviewPitch(const QList<float> &times) const
{
    return QList<float>(times.size(), qQNaN());
}
QList<bool> NotePitchAnchorTool::getPreviewVUV(const QList<float> &times) const
{
    return QList<bool>(times.size(), false);
}
