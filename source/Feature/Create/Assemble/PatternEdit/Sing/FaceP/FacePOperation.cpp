/*
 * Turns a press, the moves after it and the release into one edit of the front category's curve. A
 * press is routed by edit mode, tool and button to an enter method, which hands the state's
 * functions for that category to one of six stroke objects. The stroke kind set there decides
 * which object gets the moves and which one closes the stroke with an undo command at release. One
 * stroke runs at a time. The owner interface at the end supplies the state, the dirty type,
 * repaints and the mapping from mouse height to r.
 */
#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/FacePOperation.h"

#include <QMouseEvent>

#include <algorithm>
#include <cmath>
#include <limits>

#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/FaceP.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/FacePView.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"

namespace {

// The drawing band between the paint margins: r is 1 on its top row and 0 on its bottom row.
constexpr float kTopMargin = 5.0f;
constexpr float kBottomMargin = 4.0f;

// Means "no value" here. NaN compares unequal even to itself, so test for it with std::isnan, as
// canMapHeight does.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Kept in the header's plain int m_strokeKind, whose initial 0 has to stay equal to SK_None, or a
// new operation would refuse its first press.
enum StrokeKind {
    SK_None = 0,
    SK_EnvelopeDraw = 1,
    SK_EnvelopeErase = 2,
    SK_DirectDraw = 3,
    SK_DirectErase = 4,
    SK_Brush = 5,
    SK_EnvelopeLine = 6,
    SK_DirectLine = 7,
};

// The map of the direct strokes: r passes unchanged, 0.25 stays 0.25. Envelope strokes pass
// paramR2envelopeFuncFactory(c) in its place.
float identity(float r)
{
    return r;
}

} // namespace

FacePOperation::FacePOperation(SingPatternEditState *state, std::function<void()> update)
    : m_state(state)
    , m_update(std::move(update))
{ }

// ---- press -----------------------------------------------------------------------------------

void FacePOperation::onMouseDown(QMouseEvent *event)
{
    // A second button pressed mid-stroke is dropped, so the stroke keeps its target. The handlers
    // below use event and m_state unchecked and rely on this test.
    if (m_strokeKind != SK_None || !event || !m_state)
        return;
    switch (m_state->paramsEditMode()) {
    case FaceP::PM_Envelop:
        handleEnvelopMouseDownEvent(event);
        break;
    case FaceP::PM_Direct:
        handleDirectMouseDownEvent(event);
        break;
    default:
        break;
    }
}

void FacePOperation::handleEnvelopMouseDownEvent(QMouseEvent *event)
{
    switch (m_state->paramsEditTool()) {
    case FaceP::PT_Pen:
        handleEnvelopPenMouseDownEvent(event);
        break;
    case FaceP::PT_Line:
        handleEnvelopLineMouseDownEvent(event);
        break;
    case FaceP::PT_Eraser:
        handleEnvelopEraserMouseDownEvent(event);
        break;
    default:
        // The fixed brush has nothing to copy into an envelope.
        break;
    }
}

void FacePOperation::handleDirectMouseDownEvent(QMouseEvent *event)
{
    switch (m_state->paramsEditTool()) {
    case FaceP::PT_Pen:
        handleDirectPenMouseDownEvent(event);
        break;
    case FaceP::PT_Line:
        handleDirectLineMouseDownEvent(event);
        break;
    case FaceP::PT_Eraser:
        handleDirectEraserMouseDownEvent(event);
        break;
    case FaceP::PT_Carbon:
        handleDirectFixedMouseDownEvent(event);
        break;
    default:
        break;
    }
}

void FacePOperation::handleEnvelopPenMouseDownEvent(QMouseEvent *event)
{
    // Read once, so that the setter, the two meta info functions and the map all belong to the
    // same category.
    const FaceP::Category c = m_state->paramsFront();
    if (event->button() == Qt::LeftButton) {
        enterDrawEnvelope(event->position(), m_state->setParamsFuncFactory(c),
            m_state->getMetaInfoFuncFactory(c),
            m_state->setMetaInfoFuncFactory(c), FaceP::paramR2envelopeFuncFactory(c));
    } else if (event->button() == Qt::RightButton) {
        eraseEnvelope(event);
    }
}

void FacePOperation::handleEnvelopLineMouseDownEvent(QMouseEvent *event)
{
    const FaceP::Category c = m_state->paramsFront();
    if (event->button() == Qt::LeftButton) {
        enterEvolopeLine(event->position(), m_state->setParamsFuncFactory(c),
            m_state->getMetaInfoFuncFactory(c),
            m_state->setMetaInfoFuncFactory(c), FaceP::paramR2envelopeFuncFactory(c));
    } else if (event->button() == Qt::RightButton) {
        eraseEnvelope(event);
    }
}

void FacePOperation::handleEnvelopEraserMouseDownEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
        eraseEnvelope(event);
}

void FacePOperation::handleDirectPenMouseDownEvent(QMouseEvent *event)
{
    const FaceP::Category c = m_state->paramsFront();
    if (event->button() == Qt::LeftButton) {
        enterDrawUser(event->position(), m_state->setRealParamsFuncFactory(c),
            m_state->getMetaRealInfoFuncFactory(c),
            m_state->setMetaRealInfoFuncFactory(c), identity);
    } else if (event->button() == Qt::RightButton) {
        eraseDirect(event);
    }
}

void FacePOperation::handleDirectLineMouseDownEvent(QMouseEvent *event)
{
    const FaceP::Category c = m_state->paramsFront();
    if (event->button() == Qt::LeftButton) {
        enterUserLine(event->position(), m_state->setRealParamsFuncFactory(c),
            m_state->getMetaRealInfoFuncFactory(c),
            m_state->setMetaRealInfoFuncFactory(c), identity);
    } else if (event->button() == Qt::RightButton) {
        eraseDirect(event);
    }
}

void FacePOperation::handleDirectEraserMouseDownEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
        eraseDirect(event);
}

// The brush passes on just the x: its action comes from setDefault2UserFuncFactory and gets no
// pointer height.
void FacePOperation::handleDirectFixedMouseDownEvent(QMouseEvent *event)
{
    const FaceP::Category c = m_state->paramsFront();
    if (event->button() == Qt::LeftButton) {
        enterBrush(float(event->position().x()), m_state->setDefault2UserFuncFactory(c),
            m_state->getMetaRealInfoFuncFactory(c),
            m_state->setMetaRealInfoFuncFactory(c));
    } else if (event->button() == Qt::RightButton) {
        eraseDirect(event);
    }
}

// Shared by the eraser tool and the right button of the pen and line tools, so both routes start
// the same SK_EnvelopeErase stroke.
void FacePOperation::eraseEnvelope(QMouseEvent *event)
{
    const FaceP::Category c = m_state->paramsFront();
    enterDeleteEnvelope(float(event->position().x()), m_state->clearParamFuncFactory(c),
        m_state->getMetaInfoFuncFactory(c),
        m_state->setMetaInfoFuncFactory(c));
}

void FacePOperation::eraseDirect(QMouseEvent *event)
{
    const FaceP::Category c = m_state->paramsFront();
    enterDeleteUser(float(event->position().x()), m_state->clearRealParamFuncFactory(c),
        m_state->getMetaRealInfoFuncFactory(c),
        m_state->setMetaRealInfoFuncFactory(c));
}

// ---- stroke starters -------------------------------------------------------------------------
// Each refuses a stroke it could not finish: a missing function (no pattern, or a category
// without that curve), or a panel too low to map a height for the strokes that need one.

bool FacePOperation::startStroke(int kind, bool complete)
{
    // The idle test is repeated from onMouseDown because the enter methods are public; a second
    // start would divert the moves of the running stroke.
    if (!complete || m_strokeKind != SK_None)
        return false;
    // Kind and category are set before the caller runs enter on the stroke object, so dirtyType()
    // already answers for the pressed category if asked from there.
    m_strokeKind = kind;
    m_strokeCategory = m_state ? m_state->paramsFront() : FaceP::PA_None;
    return true;
}

// The NaN result depends on the view and its height but not on y, so probing at 0 answers for any
// mouse position.
bool FacePOperation::canMapHeight() const
{
    return !std::isnan(mouse2ParamR(0.0f));
}

void FacePOperation::enterDrawEnvelope(QPointF pos, FacePDrawXY<MetaParamInfo>::Draw draw,
    FacePDrawXY<MetaParamInfo>::Get get, FacePDrawXY<MetaParamInfo>::Set set,
    FacePDrawXY<MetaParamInfo>::Map map)
{
    // The functions are tested before they are moved away, and a refused start leaves m_envelopeXY
    // untouched.
    if (startStroke(SK_EnvelopeDraw, draw && get && set && map && canMapHeight()))
        m_envelopeXY.enter(pos, std::move(draw), std::move(get), std::move(set), std::move(map));
}

void FacePOperation::enterEvolopeLine(QPointF pos, FacePDrawLine<MetaParamInfo>::Draw draw,
    FacePDrawLine<MetaParamInfo>::Get get, FacePDrawLine<MetaParamInfo>::Set set,
    FacePDrawLine<MetaParamInfo>::Map map)
{
    if (startStroke(SK_EnvelopeLine, draw && get && set && map && canMapHeight()))
        m_envelopeLine.enter(pos, std::move(draw), std::move(get), std::move(set), std::move(map));
}

void FacePOperation::enterDrawUser(QPointF pos, FacePDrawXY<MetaRealParamInfo>::Draw draw,
    FacePDrawXY<MetaRealParamInfo>::Get get, FacePDrawXY<MetaRealParamInfo>::Set set,
    FacePDrawXY<MetaRealParamInfo>::Map map)
{
    if (startStroke(SK_DirectDraw, draw && get && set && map && canMapHeight()))
        m_directXY.enter(pos, std::move(draw), std::move(get), std::move(set), std::move(map));
}

void FacePOperation::enterUserLine(QPointF pos, FacePDrawLine<MetaRealParamInfo>::Draw draw,
    FacePDrawLine<MetaRealParamInfo>::Get get, FacePDrawLine<MetaRealParamInfo>::Set set,
    FacePDrawLine<MetaRealParamInfo>::Map map)
{
    if (startStroke(SK_DirectLine, draw && get && set && map && canMapHeight()))
        m_directLine.enter(pos, std::move(draw), std::move(get), std::move(set), std::move(map));
}

// No canMapHeight here: an erase works along x alone, so it also runs on a panel too low for
// drawing.
void FacePOperation::enterDeleteEnvelope(float x, FacePDrawX<MetaParamInfo>::Action action,
    FacePDrawX<MetaParamInfo>::Get get, FacePDrawX<MetaParamInfo>::Set set)
{
    if (startStroke(SK_EnvelopeErase, action && get && set))
        m_envelopeX.enter(x, std::move(action), std::move(get), std::move(set));
}

void FacePOperation::enterDeleteUser(float x, FacePDrawX<MetaRealParamInfo>::Action action,
    FacePDrawX<MetaRealParamInfo>::Get get, FacePDrawX<MetaRealParamInfo>::Set set)
{
    if (startStroke(SK_DirectErase, action && get && set))
        m_directX.enter(x, std::move(action), std::move(get), std::move(set));
}

void FacePOperation::enterBrush(float x, FacePDrawX<MetaRealParamInfo>::Action action,
    FacePDrawX<MetaRealParamInfo>::Get get, FacePDrawX<MetaRealParamInfo>::Set set)
{
    if (startStroke(SK_Brush, action && get && set))
        m_directX.enter(x, std::move(action), std::move(get), std::move(set));
}

// ---- move and release ------------------------------------------------------------------------

void FacePOperation::onMouseMove(QMouseEvent *event)
{
    if (!event)
        return;
    const QPointF pos = event->position();
    // Shift alone holds the value; with Control (or anything else) it is a plain move.
    const bool keepValue = event->modifiers() == Qt::ShiftModifier;
    // Dispatch goes by the kind fixed at the press, so switching mode or tool mid-stroke doesn't
    // change which object gets the moves. Moves without a stroke fall to default.
    switch (m_strokeKind) {
    case SK_EnvelopeDraw:
        m_envelopeXY.onDraw(pos, keepValue);
        break;
    case SK_DirectDraw:
        m_directXY.onDraw(pos, keepValue);
        break;
    case SK_EnvelopeErase:
        m_envelopeX.onDraw(float(pos.x()));
        break;
    case SK_DirectErase:
    case SK_Brush:
        m_directX.onDraw(float(pos.x()));
        break;
    case SK_EnvelopeLine:
        m_envelopeLine.onDraw(pos);
        break;
    case SK_DirectLine:
        m_directLine.onDraw(pos);
        break;
    default:
        break;
    }
}

// The event isn't looked at: the release of any button ends the stroke, and a release while idle
// pushes nothing.
void FacePOperation::onMouseUp(QMouseEvent *)
{
    // Copied and cleared before the push. QUndoStack runs a command's redo as it is pushed, and a
    // repaint from then on finds the stroke over: getTempValue gives NaN, not the old line.
    const int kind = m_strokeKind;
    m_strokeKind = SK_None;
    switch (kind) {
    case SK_EnvelopeDraw:
        m_envelopeXY.pushUndoStack(nullptr);
        break;
    case SK_DirectDraw:
        m_directXY.pushUndoStack(nullptr);
        break;
    case SK_EnvelopeErase:
        m_envelopeX.pushUndoStack(nullptr);
        break;
    case SK_DirectErase:
    case SK_Brush:
        m_directX.pushUndoStack(nullptr);
        break;
    case SK_EnvelopeLine:
        pushLine(m_envelopeLine.takeCommand());
        break;
    case SK_DirectLine:
        pushLine(m_directLine.takeCommand());
        break;
    default:
        break;
    }
    // Cleared last, so dirtyType() still names the stroke's category while the push runs, even if
    // the front has changed since the press.
    m_strokeCategory = FaceP::PA_None;
}

template<class T>
void FacePOperation::pushLine(std::unique_ptr<FacePDrawCommand<T>> command)
{
    if (!command)
        return;
    // release() passes ownership to the stack. Without a state or stack the unique_ptr destroys
    // the command on return, and nothing is recorded.
    if (RIRUndoStack *stack = m_state ? m_state->undoStack() : nullptr)
        stack->push(command.release());
}

// ---- owner interface -------------------------------------------------------------------------

SingPatternEditState *FacePOperation::state() const
{
    return m_state;
}

int FacePOperation::dirtyType() const
{
    // During a stroke, the category it was pressed on, should the front change meanwhile.
    FaceP::Category c = m_strokeCategory;
    if (c == FaceP::PA_None && m_state)
        c = m_state->paramsFront();
    return FaceP::getDirtyType(c);
}

void FacePOperation::update()
{
    // Calling an empty std::function throws std::bad_function_call, so an operation built without
    // a callback skips the repaint.
    if (m_update)
        m_update();
}

// Linear and upside down, since y grows downward. In a view 124 high, bottom is 123 - 4 = 119 and
// top is 5, so y 62 gives 57 / 114 = 0.5. The result isn't clamped: y 0 gives 119 / 114, about
// 1.04, and a y below the band gives a negative r.
float FacePOperation::mouse2ParamR(float y) const
{
    const FacePView *view = m_state ? m_state->paramsView() : nullptr;
    if (!view)
        return kNaN;
    const float top = kTopMargin;
    const float bottom = float(view->height() - 1) - kBottomMargin;
    // Keeps the divisor positive. Height 10 gives bottom 5 and is refused; 11 gives 6 and is the
    // lowest that maps.
    if (!(bottom > top))
        return kNaN;
    return (bottom - y) / (bottom - top);
}

QList<float> FacePOperation::getTempValue(const QList<float> &times) const
{
    switch (m_strokeKind) {
    case SK_EnvelopeLine:
        return m_envelopeLine.tempValues(times);
    case SK_DirectLine:
        return m_directLine.tempValues(times);
    default:
        // The list still has one entry per time, so a caller can index it alongside times.
        return QList<float>(times.size(), kNaN);
    }
}
