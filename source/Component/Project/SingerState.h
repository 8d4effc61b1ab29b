#pragma once

#include <QString>

// The mixing state of a singer mix. -1 (no state) is what parsing an unknown text gives.
enum class SingerState : int {
    Unmixed = 0,
    Unsaved = 1,
    Saved = 2,
    Changed = 3,
};

// "Unmixed", "Unsaved", "Saved", "Changed"; empty with a warning for any other value.
// Any thread.
QString getSingerStateStr(SingerState state);
// Case-sensitive; -1 for any other text (with a warning unless the text is empty).
SingerState parseSingerStateStr(const QString &text);
