#include "Feature/Create/Assemble/PatternEdit/Sing/Note/Pitch/NotePitchLayer.h"

#include <QGraphicsView>

#include <algorithm>
#include <cmath>

#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRPianoScaleYAxisCalculator.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Scene/SingPatternEditGraphicsScene.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/View/SingPatternEditView.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"

NotePitchLayer::NotePitchLayer(SingPatternEditState *state, QObject *parent)
    : QObject(parent)
    , m_state(state)
    , m_vibratoTool(state)
    , m_anchorTool(state)
    , m_smoothTool(state)
    , m_penRecorder(this)
    , m_pitchRecorder(this)
    , m_vuvRecorder(this)
    , m_anchorRangeEraser(state, &m_anchorTool)
{
    if (RIRUndoStack *stack = RIRUndoStack::instance())
        stack->registerShortcutCanUndoPred(this, [this] { return canShortcutUndo(); });
    if (state) {
        // The recorders are bound to the pattern they started on; a stroke left open across
        // a switch would never reach the history, and undo would stay blocked.
        connect(state, &SingPatternEditState::currPatternChanged, this,
            &NotePitchLayer::finishStroke);
        // Out of pitch mode the release no longer reaches the layer.
        connect(state, &SingPatternEditState::pianoToolModeChanged, this, [this] {
            if (m_state && m_state->toolMode() != PianoTools::PTM_Pitch)
                finishStroke();
        });
    }
}

NotePitchLayer::~NotePitchLayer()
{
    if (RIRUndoStack *stack = RIRUndoStack::instance())
        stack->unregisterShortcutCanUndoPred(this);
}

SingPatternEditState *NotePitchLayer::state() const
{
    return m_state.data();
}

void NotePitchLayer::update()
{
    if (SingPatternEditGraphicsScene *scene = m_state ? m_state->scene() : nullptr)
        scene->update(QRectF());
}

void NotePitchLayer::updateColumns(float fromViewX, float toViewX)
{
    SingPatternEditGraphicsScene *scene = m_state ? m_state->scene() : nullptr;
    SingPatternEditView *view = m_state ? m_state->view() : nullptr;
    if (!scene)
        return;
    // The pen and the eraser also cut the anchor groups they cross, whose curves reach
    // beyond the swept columns.
    if (!view || !view->viewport() || m_strokeState == DrawStroke
        || m_strokeState == EraserStroke) {
        scene->update(QRectF());
        return;
    }
    // A brush or delete step rewrites the curves between its two columns alone; their
    // antialiased lines join the unchanged columns beside them, and the vertical lines at
    // run ends of the voicing reach a pixel or two further.
    constexpr int kMarginPx = 8;
    const int left = int(std::floor(std::min(fromViewX, toViewX))) - kMarginPx;
    const int right = int(std::ceil(std::max(fromViewX, toViewX))) + kMarginPx;
    const QRect columns(left, 0, right - left + 1, view->viewport()->height());
    scene->update(view->mapToScene(columns).boundingRect());
}

float NotePitchLayer::mouse2ParamR(float y)
{
    SingPatternEditView *view = m_state ? m_state->view() : nullptr;
    const RIRPianoScaleYAxisCalculator *calcY = scaleCalcY();
    if (!view || !calcY)
        return std::nanf("");
    const double top = view->mapToScene(QPoint(0, 0)).y();
    return float(calcY->getSemitoneForPaintY(double(y) + top) - 0.5);
}

RIRTimelineScaleXAxisCalculator *NotePitchLayer::scaleCalcX() const
{
    return m_state ? m_state->scaleCalcX() : nullptr;
}

RIRPianoScaleYAxisCalculator *NotePitchLayer::scaleCalcY() const
{
    return m_state ? m_state->scaleCalcY() : nullptr;
}

bool NotePitchLayer::canShortcutUndo() const
{
    // A stroke goes on when the pitch tool changes under it; an undo then would land inside
    // its records.
    if (m_strokeState != NoStroke)
        return false;
    if (!m_state || m_state->toolMode() != PianoTools::PTM_Pitch)
        return true;
    switch (m_state->pitchModeTool()) {
    case PianoTools::PIT_Vibrato: return m_vibratoTool.opState() == 0;
    case PianoTools::PIT_Anchor: return m_anchorTool.opState() == 0;
    case PianoTools::PIT_Smooth: return m_smoothTool.opState() == 0;
    default: return true;
    }
}

void NotePitchLayer::setOpacity(double opacity)
{
    m_opacity = std::clamp(std::isfinite(opacity) ? opacity : 0.0, 0.0, 1.0);
}
