/*
 * Shows the front category's curve and passes mouse input to the render that draws it. Presses,
 * moves, releases and paints look that render up anew from the state's front category, so a change
 * of front redirects them at once. A middle button drag is the view's own: it pans by asking the
 * state to keep a tick under the pointer. m_pressed spans press to release and holds back the undo
 * shortcut while the view has focus.
 */
#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/FacePView.h"

#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>

#include "Base/Core/ActionFocus/ActionFocus.h"
#include "Base/UIKit/Cursor/CursorFactory.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/Render/FacePBreathRender.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/Render/FacePCurveRenders.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Scene/SingPatternEditGraphicsScene.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/View/SingPatternEditView.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"

namespace {
// Below one beat of this width the curve details fade out completely; from the upper one on
// they show fully.
constexpr double kFadeBeatFrom = 15.0;
constexpr double kFadeBeatTo = 45.0;
// The last value is alpha: 0x33 of 0xff is a fifth, so the background shows through.
const QColor kSelectionFill(0x64, 0x68, 0x76, 0x33);

int roundedX(const QMouseEvent *event)
{
    return int(std::round(event->position().x()));
}
} // namespace

FacePView::FacePView(QWidget *parent, SingPatternEditState *state)
    : QWidget(parent)
    , m_state(state)
    , m_energyRender(new FacePEnergyRender(this, state))
    , m_breathRender(new FacePBreathRender(this, state))
    , m_airRender(new FacePAirRender(this, state))
    , m_tensionRender(new FacePTensionRender(this, state))
    , m_falsettoRender(new FacePFalsettoRender(this, state))
    , m_genderRender(new FacePGenderRender(this, state))
{
    // A null state still gives a working widget: none of the state's signals are connected, and
    // presses, moves and paints return at once.
    if (state) {
        connect(state, &SingPatternEditState::selectAllBreathAsked, this,
            [this] { m_breathRender->selectAllBr(); });
        connect(state, &SingPatternEditState::deleteSelectedBreathAsked, this,
            [this] { m_breathRender->deleteSelectedBr(); });
    }
    if (RIRUndoStack *stack = RIRUndoStack::instance()) {
        connect(stack, &QUndoStack::indexChanged, this, qOverload<>(&QWidget::update));
        // Undoing under a stroke in progress would pull the curve from under the pen.
        stack->registerShortcutCanUndoPred(this, [this] { return !(hasFocus() && m_pressed); });
    }
    // A click has to give focus: focusInEvent claims the action focus, and the undo predicate
    // above tests hasFocus().
    setFocusPolicy(Qt::ClickFocus);
    // Without tracking, moves would arrive just while a button is held, and a read-out under a
    // hovering pointer would stand still.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    if (state) {
        connect(state, &TimelineState::horizontalSelectionRangeChanged, this,
            qOverload<>(&QWidget::update));
        connect(state, &SingPatternEditState::paramsFrontChanged, this,
            &FacePView::setNormalCursor);
        connect(state, &SingPatternEditState::paramsEditToolChanged, this,
            &FacePView::setNormalCursor);
        connect(state, &SingPatternEditState::paramsFrontChanged, this, [this] {
            ActionFocus *focus = ActionFocus::instance();
            if (!focus || !m_state)
                return;
            if (hasFocus() && m_state->paramsFront() == FaceP::PA_Breath) {
                focus->grabFocus(ActionFocus::Breath);
                return;
            }
            // Another area's focus is not ours to drop.
            const ActionFocus::Focusable current = focus->currentFocus();
            if (current == ActionFocus::Breath || current == ActionFocus::Params)
                focus->grabFocus(ActionFocus::None);
        });
    }
    if (ActionFocus *focus = ActionFocus::instance()) {
        connect(focus, &ActionFocus::focusChanged, this,
            [this](ActionFocus::Focusable to, ActionFocus::Focusable) {
                // Moving the focus from Breath to anything else, None included, drops the breath
                // selection.
                if (to != ActionFocus::Breath && m_state && m_state->haveBreathSelection())
                    m_breathRender->clearBrSelection();
            });
    }
    // The signals above report changes, so the first cursor has to be set by hand.
    setNormalCursor();
}

FacePView::~FacePView()
{
    // The predicate captures this and, unlike the connections, isn't removed by QObject's
    // destructor; left registered, it could be called on a dead view.
    if (RIRUndoStack *stack = RIRUndoStack::instance())
        stack->unregisterShortcutCanUndoPred(this);
    delete m_energyRender;
    delete m_breathRender;
    delete m_airRender;
    delete m_tensionRender;
    delete m_falsettoRender;
    delete m_genderRender;
}

// Gives null for PA_None and any other category without a render, so callers test the result.
FacePBaseRender *FacePView::renderOf(FaceP::Category category) const
{
    switch (category) {
    case FaceP::PA_Breath:
        return m_breathRender;
    case FaceP::PA_Air:
        return m_airRender;
    case FaceP::PA_Falsetto:
        return m_falsettoRender;
    case FaceP::PA_Tension:
        return m_tensionRender;
    case FaceP::PA_Energy:
        return m_energyRender;
    case FaceP::PA_Formant:
        return m_genderRender;
    default:
        return nullptr;
    }
}

QSize FacePView::sizeHint() const { return {1772, 124}; }

void FacePView::setNormalCursor()
{
    if (!m_state)
        return;
    if (m_state->paramsFront() == FaceP::PA_Breath) {
        unsetCursor();
        return;
    }
    using Kind = CursorFactory::QovCustomCursors;
    Kind kind = Kind::Invalid;
    switch (m_state->paramsEditTool()) {
    case FaceP::PT_Pen:
        kind = Kind::Painter;
        break;
    case FaceP::PT_Line:
        kind = Kind::LineCross;
        break;
    case FaceP::PT_Eraser:
        kind = Kind::Eraser;
        break;
    case FaceP::PT_Carbon:
        kind = Kind::Brush;
        break;
    default:
        // Any other tool keeps the current cursor, and Invalid doesn't reach the factory.
        return;
    }
    setCursor(CursorFactory::cursorFactory(kind, this));
}

bool FacePView::event(QEvent *event)
{
    // QWidget goes first; a native gesture it leaves unhandled is offered to the roll view. The
    // type test has to precede the static_cast, which checks nothing itself.
    bool handled = QWidget::event(event);
    if (!handled && event->type() == QEvent::NativeGesture && m_state) {
        if (SingPatternEditView *roll = m_state->view())
            handled = roll->nativeGestureEvent(static_cast<QNativeGestureEvent *>(event)) || handled;
    }
    return handled;
}

FacePBaseRender *FacePView::frontRender() const
{
    return m_state ? renderOf(m_state->paramsFront()) : nullptr;
}

void FacePView::mousePressEvent(QMouseEvent *event)
{
    if (!m_state || !m_state->currPattern())
        return;
    // Set ahead of the middle button branch, so a pan holds back undo as well.
    m_pressed = true;
    // buttons() holds all buttons now down, so a left press during a pan sets a new anchor here
    // instead of reaching the render.
    if (event->buttons() & Qt::MiddleButton) {
        m_middleDragging = true;
        // Remembers the tick under the pointer; mouseMoveEvent then asks for that same tick to be
        // aligned to the pointer's new x.
        if (SingPatternEditView *roll = m_state->view())
            m_dragAnchorTick = int(roll->getTickForPaintX(roundedX(event)));
        setCursor(CursorFactory::cursorFactory(CursorFactory::QovCustomCursors::CloseHand, this));
        return;
    }
    if (FacePBaseRender *render = frontRender())
        render->mousePressEvent(event);
}

void FacePView::mouseReleaseEvent(QMouseEvent *event)
{
    // Cleared ahead of the tests below, so a release ends the pan and frees undo even if the state
    // or pattern went away since the press.
    m_pressed = false;
    m_middleDragging = false;
    setNormalCursor();
    FacePBaseRender *render = frontRender();
    if (!render)
        return;
    // Without a pattern only a render that took the press hears its end.
    if (m_state->currPattern() || render->isPressed())
        render->mouseReleaseEvent(event);
}

void FacePView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_state || !m_state->currPattern())
        return;
    if (m_middleDragging)
        emit m_state->parameterViewAlignTickToXAsked(m_dragAnchorTick, roundedX(event));
    if (FacePBaseRender *render = frontRender())
        render->mouseMoveEvent(event);
}

void FacePView::wheelEvent(QWheelEvent *event)
{
    // Accepted even when ignored below, or the event would go on to the parent widget.
    event->accept();
    // A wheel under a pan would zoom or scroll away from the anchor the pan holds.
    if (m_middleDragging || !m_state)
        return;
    emit m_state->parameterViewWheelEventHappend(event);
}

void FacePView::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    if (!m_state)
        return;
    if (ActionFocus *focus = ActionFocus::instance()) {
        focus->grabFocus(m_state->paramsFront() == FaceP::PA_Breath ? ActionFocus::Breath
                                                                     : ActionFocus::Params);
    }
}

void FacePView::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    // The value read-out follows the pointer and must not stay behind.
    update();
}

// Linear between the two limits: width 30 gives (30 - 15) / (45 - 15) = 0.5. The limits themselves
// give exactly 0 and 1.
double FacePView::opacityForBeatWidth(double beatWidth)
{
    if (beatWidth <= kFadeBeatFrom)
        return 0;
    if (beatWidth >= kFadeBeatTo)
        return 1;
    return (beatWidth - kFadeBeatFrom) / (kFadeBeatTo - kFadeBeatFrom);
}

void FacePView::paintEvent(QPaintEvent *)
{
    if (!m_state || !m_state->currPattern())
        return;
    QPainter painter(this);
    painter.fillRect(rect(), m_backgroundColor);

    const FaceP::Category front = m_state->paramsFront();
    SingPatternEditView *roll = m_state->view();
    if (roll && m_state->hasHorizontalSelectionRange() && front != FaceP::PA_None
        && front != FaceP::PA_Breath) {
        painter.save();
        const auto [begin, end] = m_state->horizontalSelectionRange();
        const int x1 = int(roll->getPaintXForTick(begin));
        const int x2 = int(roll->getPaintXForTick(end));
        // The extend reaches back from the start: begin 960 and extend 240 put xe at tick 720. The
        // top line is dashed from there to x1 and solid across the selection.
        const int xe = int(roll->getPaintXForTick(begin - m_state->horizontalSelectionExtend()));
        painter.fillRect(QRect(QPoint(x1, rect().top()), QPoint(x2, rect().bottom())),
            kSelectionFill);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(Qt::white);
        painter.setPen(pen);
        painter.drawLine(x1, 1, x2, 1);
        pen.setDashPattern({2, 2});
        // The painter keeps its own copy of the pen, so the dashes need a second setPen to take
        // effect.
        painter.setPen(pen);
        painter.drawLine(xe, 1, x1, 1);
        // Hands the render a painter without this pen and antialiasing.
        painter.restore();
    }

    const SingPatternEditGraphicsScene *scene = m_state->scene();
    // Set before the render paints, so the opacity matches this frame's zoom. A missing scene
    // counts as width 0 and gives opacity 0.
    m_opacity = opacityForBeatWidth(scene ? scene->getPaintXForTick(480) : 0);

    if (FacePBaseRender *render = renderOf(front))
        render->paint(&painter, rect(), m_state->paramsBack(), m_state->paramsEditMode());
}

// Out of line: the guarded pointer needs the state's full type, which the header only declares.
SingPatternEditState *FacePView::state() const
{
    return m_state;
}
