#pragma once

#include <QFlags>
#include <QObject>
#include <QString>

#include <functional>
#include <utility>

#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSDirtyType.h"

// The parameter panel under the piano roll: which curve it edits, how and with which tool.
namespace FaceP {
Q_NAMESPACE

enum Category {
    PA_None = 0,
    PA_Breath = 1,
    PA_Pronunciation = 2,
    PA_Air = 3,
    PA_Falsetto = 4,
    PA_Tension = 5,
    PA_Energy = 6,
    PA_Formant = 7,
};
Q_ENUM_NS(Category)

enum FacePEditMode {
    PM_None = 0,
    PM_Envelop = 1,
    PM_Direct = 2,
};
Q_ENUM_NS(FacePEditMode)
Q_DECLARE_FLAGS(FacePEditModes, FacePEditMode)

enum FacePEditTool {
    PT_None = 0,
    PT_Pen = 1,
    PT_Line = 2,
    PT_Eraser = 3,
    PT_Carbon = 4,
};
Q_ENUM_NS(FacePEditTool)

// The fixed facts of each category. Values outside the enumeration count as PA_None
// (getSupportedEditModesFor: as PA_Breath). NaN where a category has no curve.
QString getParameterName(Category category);
// Compared with the names in the current interface language; PA_None when none matches.
Category getParameterFromName(const QString &name);
bool getParameterWatchable(Category category);
FacePEditModes getSupportedEditModesFor(Category category);
float defaultEnvelope(Category category);
std::pair<float, float> envelopeRange(Category category);
std::pair<float, float> warningRange(Category category);
SVSDirtyType getDirtyType(Category category);
Category getTypeFromDirty(SVSDirtyType level);
// Normalised panel height (0 bottom, 0.5 middle, 1 top) to envelope value, unclamped;
// empty for a category without a curve.
std::function<float(float)> paramR2envelopeFuncFactory(Category category);

} // namespace FaceP

Q_DECLARE_OPERATORS_FOR_FLAGS(FaceP::FacePEditModes)
