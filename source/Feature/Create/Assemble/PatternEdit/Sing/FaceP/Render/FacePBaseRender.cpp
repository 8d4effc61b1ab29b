/*
 * Supplies what parameter drawing and editing share: mouse and paint entry points, curves to
 * sample, and scales between values and heights. A curve is a function from a list of times to a
 * list of values, with NaN where there is no value, and an empty function stands for a category
 * without that curve. The final curve lays the user's values over the defaults. Mouse events note
 * the pressed state and request a repaint before they go to the onMouse handlers.
 */
#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/Render/FacePBaseRender.h"

#include <QMouseEvent>

#include <algorithm>
#include <cmath>
#include <limits>

#include "Component/Project/Pattern/SingPattern.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/FacePView.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"

namespace {

// Marks a missing value. It compares unequal even to itself, so it has to be tested with
// std::isnan.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

using PatternGetter = QList<float> (SingPattern::*)(const QList<float> &) const;

// The source keeps the pattern it was made from, so a paint stays on one pattern even if the
// current one changes under it.
FacePBaseRender::CurveSource sourceOf(
    const std::shared_ptr<SingPattern> &pattern, PatternGetter getter)
{
    // Gives an empty function, which callers must test before they call it.
    if (!pattern || !getter)
        return {};
    return [pattern, getter](const QList<float> &times) { return ((*pattern).*getter)(times); };
}

// Relies on the order of the enum: a category placed between PA_Air and PA_Formant counts as
// having a curve.
bool hasCurve(FaceP::Category category)
{
    return category >= FaceP::PA_Air && category <= FaceP::PA_Formant;
}

// Margins of both value scales; yMid is taken on integers like the rectangle itself.
struct ScaleMargins
{
    float top;
    float bottom;
    float mid;
};

// For a rectangle with top 0 and height 100, bottom() is 99, which gives top 5, bottom 95 and mid
// 49. The middle is thus not exactly halfway between the margins.
ScaleMargins marginsOf(const QRect &rect)
{
    return {float(rect.top() + 5), float(rect.bottom() - 4),
        float((rect.top() + rect.bottom()) / 2)};
}

} // namespace

// The view may be null, so the repaint callback given to m_op tests it, as update does.
FacePBaseRender::FacePBaseRender(FacePView *view, SingPatternEditState *state)
    : FacePAbstractRender(state)
    , m_view(view)
    , m_userColor(255, 255, 255, 255)
    , m_watchedEnvelopeColor(255, 255, 255, 25)
    , m_watchedDirectColor(100, 104, 118, 127)
    , m_warningColor(235, 87, 87, 76)
    , m_gridTextColor(255, 255, 255, 127)
    , m_gridLineColor(255, 255, 255, 25)
    , m_op(state, [view] {
        if (view)
            view->update();
    })
{ }

FacePBaseRender::~FacePBaseRender() = default;

void FacePBaseRender::paint(
    QPainter *painter, const QRect &rect, FaceP::Category category, FaceP::FacePEditMode mode)
{
    draw(painter, rect, category, mode);
}

void FacePBaseRender::mousePressEvent(QMouseEvent *event)
{
    // Set before onMouseDown so that the handler sees the new state. The update only schedules a
    // repaint, so what the handler changes afterwards is still painted.
    m_pressed = true;
    update();
    onMouseDown(event);
}

void FacePBaseRender::mouseReleaseEvent(QMouseEvent *event)
{
    m_pressed = false;
    update();
    onMouseUp(event);
}

void FacePBaseRender::mouseMoveEvent(QMouseEvent *event)
{
    update();
    onMouseMove(event);
}

void FacePBaseRender::update()
{
    if (m_view)
        m_view->update();
}

// ---- sources -------------------------------------------------------------------------------

FacePBaseRender::CurveSource FacePBaseRender::getEnvelope(FaceP::Category category) const
{
    // The pattern is looked up when the source is made, not when it is sampled. With no state or
    // pattern, sourceOf returns an empty source.
    const std::shared_ptr<SingPattern> pattern = state() ? state()->currPattern() : nullptr;
    switch (category) {
    case FaceP::PA_Air:
        return sourceOf(pattern, static_cast<PatternGetter>(&SingPattern::getBreathiness));
    case FaceP::PA_Falsetto:
        return sourceOf(pattern, static_cast<PatternGetter>(&SingPattern::getFalsetto));
    case FaceP::PA_Tension:
        return sourceOf(pattern, static_cast<PatternGetter>(&SingPattern::getTension));
    case FaceP::PA_Energy:
        return sourceOf(pattern, static_cast<PatternGetter>(&SingPattern::getEnergy));
    case FaceP::PA_Formant:
        return sourceOf(pattern, static_cast<PatternGetter>(&SingPattern::getGender));
    default:
        return {};
    }
}

// PA_Formant has no case here or in getUserParam, so it has an envelope but no default, user or
// final curve.
FacePBaseRender::CurveSource FacePBaseRender::getDefaultParam(FaceP::Category category) const
{
    const std::shared_ptr<SingPattern> pattern = state() ? state()->currPattern() : nullptr;
    switch (category) {
    case FaceP::PA_Air:
        return sourceOf(pattern, static_cast<PatternGetter>(&SingPattern::getDefaultBreathiness));
    case FaceP::PA_Falsetto:
        return sourceOf(pattern, static_cast<PatternGetter>(&SingPattern::getDefaultFalsetto));
    case FaceP::PA_Tension:
        return sourceOf(pattern, static_cast<PatternGetter>(&SingPattern::getDefaultTension));
    case FaceP::PA_Energy:
        return sourceOf(pattern, static_cast<PatternGetter>(&SingPattern::getDefaultEnergy));
    default:
        return {};
    }
}

FacePBaseRender::CurveSource FacePBaseRender::getUserParam(FaceP::Category category) const
{
    const std::shared_ptr<SingPattern> pattern = state() ? state()->currPattern() : nullptr;
    switch (category) {
    case FaceP::PA_Air:
        return sourceOf(pattern, static_cast<PatternGetter>(&SingPattern::getRealBreathiness));
    case FaceP::PA_Falsetto:
        return sourceOf(pattern, static_cast<PatternGetter>(&SingPattern::getRealFalsetto));
    case FaceP::PA_Tension:
        return sourceOf(pattern, static_cast<PatternGetter>(&SingPattern::getRealTension));
    case FaceP::PA_Energy:
        return sourceOf(pattern, static_cast<PatternGetter>(&SingPattern::getRealEnergy));
    default:
        return {};
    }
}

FacePBaseRender::CurveSource FacePBaseRender::getFinalParam(FaceP::Category category) const
{
    if (category < FaceP::PA_Air || category > FaceP::PA_Energy)
        return {};
    return getFinalParam(getDefaultParam(category), getUserParam(category));
}

FacePBaseRender::CurveSource FacePBaseRender::getFinalParam(
    CurveSource base, CurveSource overlay) const
{
    // Without both parts there is no final curve, rather than one made of defaults alone.
    if (!base || !overlay)
        return {};
    // Both sources are sampled at the same times, so equal indices belong together. They are
    // captured by value, so the result does not depend on the arguments' lifetime.
    return [base, overlay](const QList<float> &times) {
        QList<float> values = base(times);
        applyUser(values, overlay(times));
        return values;
    };
}

// NaN in direct means nothing is set there and the base stays. Values {0.2, 0.4, 0.6} with direct
// {NaN, 0.9} become {0.2, 0.9, 0.6}.
void FacePBaseRender::applyUser(QList<float> &values, const QList<float> &direct)
{
    // A shorter base would be written past its end; only the common indices take part.
    const qsizetype n = std::min(values.size(), direct.size());
    for (qsizetype i = 0; i < n; ++i) {
        if (!std::isnan(direct.at(i)))
            values[i] = direct.at(i);
    }
}

// ---- scales --------------------------------------------------------------------------------

FacePBaseRender::ValueToY FacePBaseRender::getDirect2Y(const QRect &rect) const
{
    const ScaleMargins m = marginsOf(rect);
    return [m](float value) {
        // Has to come before the clamp, which would turn NaN into 1 and draw it at the top.
        if (std::isnan(value))
            return kNaN;
        const float v = std::max(0.0f, std::min(1.0f, value));
        // With bottom 95 and top 5, the value 0.25 lands at 72.5.
        return m.bottom + (m.top - m.bottom) * v;
    };
}

FacePBaseRender::ValueToY FacePBaseRender::getEnvelop2Y(
    FaceP::Category category, const QRect &rect) const
{
    if (!hasCurve(category))
        return {};
    const ScaleMargins m = marginsOf(rect);
    const float d = FaceP::defaultEnvelope(category);
    const auto [lo, hi] = FaceP::envelopeRange(category);
    // The init captures are needed because C++17 lambdas cannot capture structured bindings
    // directly.
    return [m, d, lo = lo, hi = hi](float value) {
        if (std::isnan(value))
            return kNaN;
        const float v = std::max(lo, std::min(hi, value));
        // Puts the default exactly on the middle line. It also keeps the divisions below from
        // dividing by zero when the default equals one end of the range.
        if (v == d)
            return m.mid;
        // Each side of the default has its own linear scale. With range 0 to 4, default 1 and
        // heights 95, 49 and 5, the value 0.5 lands at 72 and 2.5 at 27.
        if (v < d)
            return m.bottom + (m.mid - m.bottom) * (v - lo) / (d - lo);
        return m.top + (m.mid - m.top) * (v - hi) / (d - hi);
    };
}

// Maps a height fraction to an envelope value, with 0 at the low end, 0.5 at the default and 1 at
// the high end. With range 0 to 4 and default 1, 0.25 gives 0.5 and 0.75 gives 2.5. The fraction
// is expected in 0..1 and is not clamped here.
std::function<float(float)> FacePBaseRender::getParamR2Envelope(FaceP::Category category)
{
    if (!hasCurve(category))
        return {};
    const float d = FaceP::defaultEnvelope(category);
    const auto [lo, hi] = FaceP::envelopeRange(category);
    return [d, lo = lo, hi = hi](float r) {
        if (r == 0.5f)
            return d;
        if (r < 0.5f)
            return lo + (d - lo) * 2.0f * r;
        return hi + (d - hi) * 2.0f * (1.0f - r);
    };
}

// Answers for the front category in the current edit mode, either from the mouse height or from
// the curve under the mouse's x. NaN stands for no state, no curve or an empty result.
float FacePBaseRender::currentValue(QPoint pos, bool fromHeight) const
{
    SingPatternEditState *s = state();
    if (!s)
        return kNaN;
    const FaceP::Category front = s->paramsFront();
    const bool envelope = s->paramsEditMode() == FaceP::PM_Envelop;
    if (fromHeight) {
        const float r = m_op.mouse2ParamR(float(pos.y()));
        if (!envelope)
            return 10.0f * r;
        const std::function<float(float)> map = FaceP::paramR2envelopeFuncFactory(front);
        return map ? map(r) : kNaN;
    }
    const CurveSource source = envelope ? getEnvelope(front) : getFinalParam(front);
    if (!source)
        return kNaN;
    // Sources take lists, so the single time goes in as a list of one.
    const QList<float> values = source({s->computeTimeX(float(pos.x()))});
    return values.isEmpty() ? kNaN : values.first();
}
