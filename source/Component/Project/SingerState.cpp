/*
 * One table serves both directions, turning a mixing state into its text and a text back into its
 * state.
 */
#include "Component/Project/SingerState.h"

#include "Base/Core/Log/QOVLog.h"

namespace {

// Indexed by the enum's number, so the order must follow SingerState: Saved = 2 picks the third
// entry.
const char *const kStateTexts[] = {"Unmixed", "Unsaved", "Saved", "Changed"};

} // namespace

QString getSingerStateStr(SingerState state)
{
    const int value = static_cast<int>(state);
    if (value < 0 || value > 3) {
        QOV_LOG_WARN << "Invalid SingerState enum value used.";
        return {};
    }
    return QString::fromLatin1(kStateTexts[value]);
}

SingerState parseSingerStateStr(const QString &text)
{
    for (int value = 0; value <= 3; ++value) {
        if (text == QLatin1String(kStateTexts[value]))
            return static_cast<SingerState>(value);
    }
    if (!text.isEmpty())
        QOV_LOG_WARN << "Unsupported SingerState field" << text;
    return static_cast<SingerState>(-1);
}
