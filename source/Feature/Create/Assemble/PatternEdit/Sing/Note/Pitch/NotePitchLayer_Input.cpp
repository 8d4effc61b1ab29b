#include "Feature/Create/Assemble/PatternEdit/Sing/Note/Pitch/NotePitchLayer.h"

#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>

#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"

// Routing to the tools only; the pen, brush and eraser strokes come later.
void NotePitchLayer::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (!event || !m_state)
        return;
    switch (m_state->pitchModeTool()) {
    case PianoTools::PIT_Vibrato: m_vibratoTool.mousePressEvent(event); break;
    case PianoTools::PIT_Anchor: m_anchorTool.mousePressEvent(event); break;
    case PianoTools::PIT_Smooth: m_smoothTool.mousePressEvent(event); break;
    default: break;
    }
}

void NotePitchLayer::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (!event || !m_state)
        return;
    switch (m_state->pitchModeTool()) {
    case PianoTools::PIT_Vibrato: m_vibratoTool.mouseMoveEvent(event); break;
    case PianoTools::PIT_Anchor: m_anchorTool.mouseMoveEvent(event); break;
    case PianoTools::PIT_Smooth: m_smoothTool.mouseMoveEvent(event); break;
    default: break;
    }
}

void NotePitchLayer::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    if (!event || !m_state)
        return;
    switch (m_state->pitchModeTool()) {
    case PianoTools::PIT_Vibrato: m_vibratoTool.mouseReleaseEvent(event); break;
    case PianoTools::PIT_Anchor: m_anchorTool.mouseReleaseEvent(event); break;
    case PianoTools::PIT_Smooth: m_smoothTool.mouseReleaseEvent(event); break;
    default: break;
    }
}

void NotePitchLayer::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    if (event && m_state && m_state->pitchModeTool() == PianoTools::PIT_Anchor)
        m_anchorTool.mouseDoubleClickEvent(event);
}

void NotePitchLayer::keyPressEvent(QKeyEvent *event)
{
    if (!event || !m_state)
        return;
    if (m_state->pitchModeTool() == PianoTools::PIT_Anchor)
        m_anchorTool.keyPressEvent(event);
    else if (m_state->pitchModeTool() == PianoTools::PIT_Smooth)
        m_smoothTool.keyPressEvent(event);
}

void NotePitchLayer::keyReleaseEvent(QKeyEvent *event)
{
    if (!event || !m_state)
        return;
    if (m_state->pitchModeTool() == PianoTools::PIT_Anchor)
        m_anchorTool.keyReleaseEvent(event);
    else if (m_state->pitchModeTool() == PianoTools::PIT_Smooth)
        m_smoothTool.keyReleaseEvent(event);
}
