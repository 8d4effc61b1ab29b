#pragma once

#include <QFlags>
#include <QObject>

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

} // namespace FaceP

Q_DECLARE_OPERATORS_FOR_FLAGS(FaceP::FacePEditModes)
