#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"

#include <algorithm>
#include <type_traits>

#include "Component/Project/DataParamInfo.h"
#include "Component/Project/Pattern/SingPattern.h"

namespace {

using SetPoints = void (SingPattern::*)(const QList<QPointF> &);
using GetEnvelope = MetaParamInfo (SingPattern::*)(float, float) const;
using SetEnvelope = void (SingPattern::*)(const MetaParamInfo &);
using GetDirect = MetaRealParamInfo (SingPattern::*)(float, float) const;
using SetDirect = void (SingPattern::*)(const MetaRealParamInfo &);
using OnRange = void (SingPattern::*)(float, float);

// The operations of one curve of a sing pattern; the direct-value ones are null for a
// curve that has none.
struct CurveOps
{
    SetPoints setEnvelopePoints;
    GetEnvelope getEnvelope;
    SetEnvelope setEnvelope;
    OnRange clearEnvelope;
    SetPoints setDirectPoints;
    GetDirect getDirect;
    SetDirect setDirect;
    OnRange clearDirect;
    OnRange predictedToDirect;
};

const CurveOps kBreathiness {&SingPattern::setBreathiness, &SingPattern::getBreathiness,
    &SingPattern::setBreathiness, &SingPattern::clearBreathiness, &SingPattern::setRealBreathiness,
    &SingPattern::getRealBreathiness, &SingPattern::setBreathiness,
    &SingPattern::clearRealBreathiness, &SingPattern::setDefaultBreathiness2User};
const CurveOps kFalsetto {&SingPattern::setFalsetto, &SingPattern::getFalsetto,
    &SingPattern::setFalsetto, &SingPattern::clearFalsetto, &SingPattern::setRealFalsetto,
    &SingPattern::getRealFalsetto, &SingPattern::setFalsetto, &SingPattern::clearRealFalsetto,
    &SingPattern::setDefaultFalsetto2User};
const CurveOps kTension {&SingPattern::setTension, &SingPattern::getTension,
    &SingPattern::setTension, &SingPattern::clearTension, &SingPattern::setRealTension,
    &SingPattern::getRealTension, &SingPattern::setTension, &SingPattern::clearRealTension,
    &SingPattern::setDefaultTension2User};
const CurveOps kEnergy {&SingPattern::setEnergy, &SingPattern::getEnergy, &SingPattern::setEnergy,
    &SingPattern::clearEnergy, &SingPattern::setRealEnergy, &SingPattern::getRealEnergy,
    &SingPattern::setEnergy, &SingPattern::clearRealEnergy, &SingPattern::setDefaultEnergy2User};
const CurveOps kGender {&SingPattern::setGender, &SingPattern::getGender, &SingPattern::setGender,
    &SingPattern::clearGender, nullptr, nullptr, nullptr, nullptr, nullptr};

const CurveOps *curveOf(FaceP::Category category)
{
    switch (category) {
    case FaceP::PA_Air:
        return &kBreathiness;
    case FaceP::PA_Falsetto:
        return &kFalsetto;
    case FaceP::PA_Tension:
        return &kTension;
    case FaceP::PA_Energy:
        return &kEnergy;
    case FaceP::PA_Formant:
        return &kGender;
    default:
        // Breath and pronunciation are edited elsewhere; they have no curve here.
        return nullptr;
    }
}

// The operation of the category's curve, null when there is none.
template <typename Op>
Op opOf(FaceP::Category category, Op CurveOps::*field)
{
    const CurveOps *ops = curveOf(category);
    return ops ? ops->*field : nullptr;
}

// The function holds the pattern itself: a stroke that outlives a pattern switch still
// lands on the pattern it began on.
template <typename Result, typename... Args, typename Op>
std::function<Result(Args...)> bindTo(const std::shared_ptr<SingPattern> &pattern, Op op)
{
    if (!pattern || !op)
        return {};
    return [pattern, op](Args... args) -> Result { return (pattern.get()->*op)(args...); };
}

// A range read limited to the ticks the curve stores. The pattern's readers pad a range
// before its start and past the curve's end; a segment written back from such a read would
// lengthen every curve of the pattern, which no undo takes back, and a stroke outside the
// pattern would leave a step that changed nothing.
template <typename T>
T limitedToCurve(const T &segment, int length)
{
    const int from = std::max(segment.start(), 0);
    const int to = std::min(segment.end(), length);
    if (from == segment.start() && to >= segment.end())
        return segment;
    const qsizetype at = from - segment.start();
    const qsizetype count = std::max(0, to - from);
    const DataParamInfo values(from, segment.data().mid(at, count));
    if constexpr (std::is_same_v<T, MetaRealParamInfo>)
        return MetaRealParamInfo(values, segment.mask().mid(at, count));
    else
        return MetaParamInfo(values);
}

template <typename T>
std::function<T(float, float)> rangeReaderOf(
    const std::shared_ptr<SingPattern> &pattern, T (SingPattern::*op)(float, float) const)
{
    if (!pattern || !op)
        return {};
    return [pattern, op](float from, float to) {
        return limitedToCurve((pattern.get()->*op)(from, to), pattern->paramLength());
    };
}

} // namespace

std::function<void(QList<QPointF>)> SingPatternEditState::setParamsFuncFactory(
    FaceP::Category category) const
{
    return bindTo<void, QList<QPointF>>(
        m_currPattern, opOf(category, &CurveOps::setEnvelopePoints));
}

std::function<MetaParamInfo(float, float)> SingPatternEditState::getMetaInfoFuncFactory(
    FaceP::Category category) const
{
    return rangeReaderOf(m_currPattern, opOf(category, &CurveOps::getEnvelope));
}

std::function<void(MetaParamInfo)> SingPatternEditState::setMetaInfoFuncFactory(
    FaceP::Category category) const
{
    return bindTo<void, MetaParamInfo>(m_currPattern, opOf(category, &CurveOps::setEnvelope));
}

std::function<void(float, float)> SingPatternEditState::clearParamFuncFactory(
    FaceP::Category category) const
{
    return bindTo<void, float, float>(m_currPattern, opOf(category, &CurveOps::clearEnvelope));
}

std::function<void(QList<QPointF>)> SingPatternEditState::setRealParamsFuncFactory(
    FaceP::Category category) const
{
    return bindTo<void, QList<QPointF>>(m_currPattern, opOf(category, &CurveOps::setDirectPoints));
}

std::function<MetaRealParamInfo(float, float)> SingPatternEditState::getMetaRealInfoFuncFactory(
    FaceP::Category category) const
{
    return rangeReaderOf(m_currPattern, opOf(category, &CurveOps::getDirect));
}

std::function<void(MetaRealParamInfo)> SingPatternEditState::setMetaRealInfoFuncFactory(
    FaceP::Category category) const
{
    return bindTo<void, MetaRealParamInfo>(m_currPattern, opOf(category, &CurveOps::setDirect));
}

std::function<void(float, float)> SingPatternEditState::clearRealParamFuncFactory(
    FaceP::Category category) const
{
    return bindTo<void, float, float>(m_currPattern, opOf(category, &CurveOps::clearDirect));
}

std::function<void(float, float)> SingPatternEditState::setDefault2UserFuncFactory(
    FaceP::Category category) const
{
    return bindTo<void, float, float>(m_currPattern, opOf(category, &CurveOps::predictedToDirect));
}
