#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/FaceP.h"

// Skeleton bodies; the categories slice replaces them.
namespace FaceP {
QString getParameterName(Category) { return {}; }
Category getParameterFromName(const QString &) { return PA_None; }
bool getParameterWatchable(Category) { return false; }
FacePEditModes getSupportedEditModesFor(Category) { return FacePEditModes(PM_Envelop | PM_Direct); }
float defaultEnvelope(Category) { return 0; }
std::pair<float, float> envelopeRange(Category) { return {0, 0}; }
std::pair<float, float> warningRange(Category) { return {0, 0}; }
SVSDirtyType getDirtyType(Category) { return 7; }
Category getTypeFromDirty(SVSDirtyType) { return PA_None; }
std::function<float(float)> paramR2envelopeFuncFactory(Category) { return {}; }
} // namespace FaceP
