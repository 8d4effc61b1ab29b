#pragma once

namespace RIRProjectIODefines {

// The answer of the question asked before the open project is closed.
enum class UserCloseAskResult {
    Cancelled = -1,
    NoNeed = -2,
    NotSave = 0,
    Saved = 1,
    SaveFailed = 3,
};

} // namespace RIRProjectIODefines
