#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/FaceP.h"

#include <QCoreApplication>

#include <limits>

#include "Base/Utils/Math/MathUtils.h"

namespace FaceP {

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The curve categories; the rest have no envelope, range or warning band.
bool hasCurve(Category category)
{
    return category >= PA_Air && category <= PA_Formant;
}

// Source texts of the names, by category value; null for PA_None.
const char *nameSource(Category category)
{
    switch (category) {
    case PA_Breath:
        return QT_TRANSLATE_NOOP("FaceP", "呼吸");
    case PA_Pronunciation:
        return QT_TRANSLATE_NOOP("FaceP", "咬字");
    case PA_Air:
        return QT_TRANSLATE_NOOP("FaceP", "气声");
    case PA_Falsetto:
        return QT_TRANSLATE_NOOP("FaceP", "假声");
    case PA_Tension:
        return QT_TRANSLATE_NOOP("FaceP", "张力");
    case PA_Energy:
        return QT_TRANSLATE_NOOP("FaceP", "力度");
    case PA_Formant:
        return QT_TRANSLATE_NOOP("FaceP", "共振峰");
    default:
        return nullptr;
    }
}

} // namespace

QString getParameterName(Category category)
{
    const char *source = nameSource(category);
    return source ? QCoreApplication::translate("FaceP", source) : QString();
}

Category getParameterFromName(const QString &name)
{
    if (name.isEmpty())
        return PA_None;
    for (int c = PA_Breath; c <= PA_Formant; ++c) {
        if (getParameterName(Category(c)) == name)
            return Category(c);
    }
    return PA_None;
}

bool getParameterWatchable(Category category)
{
    return hasCurve(category);
}

FacePEditModes getSupportedEditModesFor(Category category)
{
    switch (category) {
    case PA_None:
        return FacePEditModes();
    case PA_Formant:
        // An offset around 0: there are no direct values to draw.
        return FacePEditModes(PM_Envelop);
    default:
        return FacePEditModes(PM_Envelop | PM_Direct);
    }
}

float defaultEnvelope(Category category)
{
    if (!hasCurve(category))
        return kNaN;
    return category == PA_Formant ? 0.0f : 1.0f;
}

std::pair<float, float> envelopeRange(Category category)
{
    switch (category) {
    case PA_Air:
        return {0.2f, 2.5f};
    case PA_Falsetto:
        return {0.3f, 3.0f};
    case PA_Tension:
        return {0.3f, 2.5f};
    case PA_Energy:
        return {0.0f, 2.0f};
    case PA_Formant:
        return {-1.0f, 1.0f};
    default:
        return {kNaN, kNaN};
    }
}

std::pair<float, float> warningRange(Category category)
{
    if (category >= PA_Air && category <= PA_Energy)
        return {0.2f, 0.8f};
    return {kNaN, kNaN};
}

SVSDirtyType getDirtyType(Category category)
{
    // The later the curve in the tab order, the fewer predictions an edit of it discards.
    return hasCurve(category) ? SVSDirtyType(8 - int(category)) : SVSDirtyType(7);
}

Category getTypeFromDirty(SVSDirtyType level)
{
    return level >= 1 && level <= 5 ? Category(8 - level) : PA_None;
}

std::function<float(float)> paramR2envelopeFuncFactory(Category category)
{
    if (!hasCurve(category))
        return {};
    const float middle = 0.5f;
    const float def = defaultEnvelope(category);
    const auto [min, max] = envelopeRange(category);
    // Each half of the panel is linear on its own, however lopsided the range.
    return [middle, def, min = min, max = max](float r) -> float {
        if (r == middle)
            return def;
        if (r < middle)
            return MathUtils::LineLerp(min, def, r / middle);
        return MathUtils::LineLerp(max, def, (1.0f - r) / middle);
    };
}

} // namespace FaceP
