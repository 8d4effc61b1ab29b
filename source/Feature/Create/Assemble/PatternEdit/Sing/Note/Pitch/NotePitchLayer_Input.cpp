/*
 * Turns the mouse and key events of pitch mode into live edits of the current pattern. A press
 * picks a stroke from the active tool and the button, and an enter function hands the recorders
 * functions bound to that pattern; moves feed the recorders new positions, and a release gathers
 * their changes into one undo command. The state set at the press steers the moves and the
 * release, so the enter step must come before the others. Vibrato, anchor and smooth events go to
 * their own tools while no stroke runs.
 */
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/Pitch/NotePitchLayer.h"

#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QUndoCommand>

#include <algorithm>
#include <memory>

#include "Component/Project/Pattern/SingPattern.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/View/SingPatternEditView.h"

namespace {
using Record = MetaRealParamInfo;

using TickReader = Record (SingPattern::*)(int, int) const;

// A capture cut to the ticks the layer holds: written back, ticks past its end would grow
// every layer of the pattern, which undo cannot take back.
Record withinLayer(const SingPattern &p, const Record &record, TickReader read)
{
    // The cut keeps ticks from 0 up to paramLength. With 1000 ticks held, a capture of 990 to 1010
    // is read again as 990 to 999: to is the end, one past the last tick, so to - 1 is passed.
    const int from = std::max(record.start(), 0);
    const int to = std::min(record.end(), p.paramLength());
    if (from == record.start() && to == record.end())
        return record;
    return (p.*read)(from, to - 1);
}

// The per-stroke functions, each holding the pattern the stroke started on.
std::function<Record(float, float)> userPitchGetter(const std::shared_ptr<SingPattern> &p)
{
    // The shared pointer is copied into the function, so the pattern stays alive and stays the
    // target even if another becomes current before the stroke ends.
    return [p](float t0, float t1) {
        return withinLayer(*p, p->getUserPitchDelta(t0, t1), &SingPattern::getUserPitchDelta);
    };
}
std::function<void(const Record &)> userPitchSetter(const std::shared_ptr<SingPattern> &p)
{
    return [p](const Record &record) { p->setUserPitchDelta(record); };
}
std::function<Record(float, float)> vuvGetter(const std::shared_ptr<SingPattern> &p)
{
    return [p](float t0, float t1) {
        return withinLayer(*p, p->getVUV(t0, t1), &SingPattern::getVUV);
    };
}
std::function<void(const Record &)> vuvSetter(const std::shared_ptr<SingPattern> &p)
{
    return [p](const Record &record) { p->setVUV(record); };
}
} // namespace

QPointF NotePitchLayer::viewPosOf(QPointF scenePos) const
{
    // Without a view the scene position passes through unchanged. mapFromScene yields whole
    // pixels, so moves smaller than a pixel can give the same view position.
    SingPatternEditView *view = m_state ? m_state->view() : nullptr;
    return view ? QPointF(view->mapFromScene(scenePos)) : scenePos;
}

float NotePitchLayer::viewXOf(double sceneX) const
{
    return float(viewPosOf(QPointF(sceneX, 0.0)).x());
}

// ---- strokes ------------------------------------------------------------------------------

void NotePitchLayer::enterDraw(QPointF scenePos)
{
    const std::shared_ptr<SingPattern> p = m_state ? m_state->currPattern() : nullptr;
    if (!p)
        return;
    // Set only once a pattern is found; a press without one leaves NoStroke, and the later moves
    // and release then find no stroke to continue.
    m_strokeState = DrawStroke;
    const QPointF viewPos = viewPosOf(scenePos);
    m_penRecorder.enter([p](const QList<QPointF> &points) { p->setUserPitch(points); },
        userPitchGetter(p), userPitchSetter(p), [](float value) { return value; }, viewPos, p);
    // The anchor eraser works in scene x while the recorders work in view pixels, so it gets the
    // position before mapping.
    m_anchorRangeEraser.enter(scenePos.x());
    // Alt and Shift are read at every step, so pressing them mid-stroke changes what
    // follows.
    m_vuvRecorder.enter(
        [this, p](float t0, float t1) {
            // With Alt, the swept stretch is set from the state of Shift: Alt alone passes false,
            // Alt and Shift pass true. Without Alt it goes back to the default voicing.
            if (m_keys.alt)
                p->setVUV(t0, t1, m_keys.shift);
            else
                p->setDefaultVUV2User(t0, t1);
        },
        vuvGetter(p), vuvSetter(p), float(viewPos.x()), p);
}

void NotePitchLayer::enterDelete(double sceneX)
{
    const std::shared_ptr<SingPattern> p = m_state ? m_state->currPattern() : nullptr;
    if (!p)
        return;
    m_strokeState = DeleteStroke;
    const float viewX = viewXOf(sceneX);
    // Delete, brush and eraser strokes share m_pitchRecorder and differ in the function given
    // here. The pen has its own recorder because it needs whole points, not just x.
    m_pitchRecorder.enter([p](float t0, float t1) { p->clearUserPitch(t0, t1); },
        userPitchGetter(p), userPitchSetter(p), viewX, p);
    m_vuvRecorder.enter(
        [p](float t0, float t1) { p->clearVUV(t0, t1); }, vuvGetter(p), vuvSetter(p), viewX, p);
}

void NotePitchLayer::enterBrush(double sceneX)
{
    const std::shared_ptr<SingPattern> p = m_state ? m_state->currPattern() : nullptr;
    if (!p)
        return;
    m_strokeState = BrushStroke;
    const float viewX = viewXOf(sceneX);
    m_pitchRecorder.enter([p](float t0, float t1) { p->setDefaultPitch2User(t0, t1); },
        userPitchGetter(p), userPitchSetter(p), viewX, p);
    m_vuvRecorder.enter([p](float t0, float t1) { p->setDefaultPitch2VUV(t0, t1); },
        vuvGetter(p), vuvSetter(p), viewX, p);
}

void NotePitchLayer::enterEraser(double sceneX)
{
    enterDelete(sceneX);
    // enterDelete leaves the state alone when there is no pattern. The anchor eraser must then
    // stay out too, as no release would close it.
    if (m_strokeState != DeleteStroke)
        return;
    m_strokeState = EraserStroke;
    m_anchorRangeEraser.enter(sceneX);
}

void NotePitchLayer::onDraw(QPointF scenePos)
{
    const QPointF viewPos = viewPosOf(scenePos);
    m_anchorRangeEraser.move(scenePos.x());
    m_penRecorder.move(viewPos);
    m_vuvRecorder.move(float(viewPos.x()));
}

void NotePitchLayer::onDelete(double sceneX)
{
    const float viewX = viewXOf(sceneX);
    m_pitchRecorder.move(viewX);
    m_vuvRecorder.move(viewX);
}

void NotePitchLayer::onBrush(double sceneX)
{
    // The moves are the same as for deleting; the functions handed over in enterBrush make them
    // write instead of clear.
    onDelete(sceneX);
}

void NotePitchLayer::onEraser(double sceneX)
{
    onDelete(sceneX);
    m_anchorRangeEraser.move(sceneX);
}

void NotePitchLayer::finishStroke()
{
    const int stroke = m_strokeState;
    if (stroke == NoStroke)
        return;
    // Cleared before anything is pushed, so whatever asks strokeState() during the push sees no
    // stroke, and a second call returns early.
    m_strokeState = NoStroke;
    // One step: the anchors the stroke cut, then the voicing, then the pitch.
    auto *parent = new QUndoCommand();
    // The push has to come last in each case: the parts added with exitButNotPush must already
    // hang on parent when it goes on the stack. Each case closes exactly the recorders its enter
    // function opened.
    switch (stroke) {
    case DrawStroke:
        m_anchorRangeEraser.exitButNotPush(parent);
        m_vuvRecorder.exitButNotPush(parent);
        m_penRecorder.pushUndoStack(parent);
        break;
    case DeleteStroke:
    case BrushStroke:
        m_vuvRecorder.exitButNotPush(parent);
        m_pitchRecorder.pushUndoStack(parent);
        break;
    case EraserStroke:
        m_anchorRangeEraser.exitButNotPush(parent);
        m_vuvRecorder.exitButNotPush(parent);
        m_pitchRecorder.pushUndoStack(parent);
        break;
    default: delete parent; break;
    }
}

// ---- events -------------------------------------------------------------------------------

void NotePitchLayer::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (!event || !m_state)
        return;
    // Read before the stroke check, so a second button pressed mid-stroke still refreshes Alt and
    // Shift though it starts nothing.
    m_keys.set(event->modifiers());
    if (m_strokeState != NoStroke)
        return;
    const Qt::MouseButton button = event->button();
    const bool left = button == Qt::LeftButton;
    const bool right = button == Qt::RightButton;
    switch (m_state->pitchModeTool()) {
    case PianoTools::PIT_Pen:
        if (left)
            enterDraw(event->scenePos());
        else if (right)
            enterDelete(event->scenePos().x());
        break;
    case PianoTools::PIT_Fixed:
        if (left)
            enterBrush(event->scenePos().x());
        else if (right)
            enterDelete(event->scenePos().x());
        break;
    case PianoTools::PIT_Eraser:
        if (left || right)
            enterEraser(event->scenePos().x());
        break;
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
    m_keys.set(event->modifiers());
    // The running stroke decides, not the tool: a tool switched mid-stroke does not divert the
    // moves. With no stroke they go to the tools that handle their own gestures.
    switch (m_strokeState) {
    case DrawStroke: onDraw(event->scenePos()); return;
    case DeleteStroke: onDelete(event->scenePos().x()); return;
    case BrushStroke: onBrush(event->scenePos().x()); return;
    case EraserStroke: onEraser(event->scenePos().x()); return;
    default: break;
    }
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
    // Any button ends the stroke, also one other than the button that started it.
    if (m_strokeState != NoStroke) {
        finishStroke();
        return;
    }
    switch (m_state->pitchModeTool()) {
    case PianoTools::PIT_Vibrato: m_vibratoTool.mouseReleaseEvent(event); break;
    case PianoTools::PIT_Anchor: m_anchorTool.mouseReleaseEvent(event); break;
    case PianoTools::PIT_Smooth: m_smoothTool.mouseReleaseEvent(event); break;
    default: break;
    }
}

void NotePitchLayer::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    if (event && m_state && m_strokeState == NoStroke
        && m_state->pitchModeTool() == PianoTools::PIT_Anchor)
        m_anchorTool.mouseDoubleClickEvent(event);
}

void NotePitchLayer::keyPressEvent(QKeyEvent *event)
{
    if (!event || !m_state)
        return;
    // Recorded even during a stroke, because the pen's voicing function reads m_keys at every
    // step; the tools get keys only between strokes.
    m_keys.setKey(event->key(), true);
    if (m_strokeState != NoStroke)
        return;
    if (m_state->pitchModeTool() == PianoTools::PIT_Smooth)
        m_smoothTool.keyPressEvent(event);
    else if (m_state->pitchModeTool() == PianoTools::PIT_Anchor)
        m_anchorTool.keyPressEvent(event);
}

void NotePitchLayer::keyReleaseEvent(QKeyEvent *event)
{
    if (!event || !m_state)
        return;
    // A release missed during a stroke would leave the key marked as held until the next mouse
    // event renews the flags.
    m_keys.setKey(event->key(), false);
    if (m_strokeState != NoStroke)
        return;
    if (m_state->pitchModeTool() == PianoTools::PIT_Smooth)
        m_smoothTool.keyReleaseEvent(event);
    else if (m_state->pitchModeTool() == PianoTools::PIT_Anchor)
        m_anchorTool.keyReleaseEvent(event);
}
