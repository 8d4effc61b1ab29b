#pragma once

#include <QObject>

namespace RIRProjectIODefines {
Q_NAMESPACE

// The answer of the question asked before the open project is closed.
enum class UserCloseAskResult {
    Cancelled = -1,
    NoNeed = -2,
    NotSave = 0,
    Saved = 1,
    SaveFailed = 3,
};
Q_ENUM_NS(UserCloseAskResult)

// The result of a save the user asked for.
enum class UserSaveResult {
    Error = -1,
    Success = 0,
    Cancelled = 1,
};
Q_ENUM_NS(UserSaveResult)

} // namespace RIRProjectIODefines
