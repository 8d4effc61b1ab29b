#pragma once

// What the processor's source files share: its diagnostic line and the checks on the
// studio's numbers. Private to the plug-in's sources.

#include <juce_core/juce_core.h>

#include <cmath>
#include <cstdint>
#include <functional>

namespace qovbridge {

// Hands one diagnostic line to the sink, if one is set. Takes a lock: never on the real-time
// path.
void diagnostic(const char *function, int line, const juce::String &message);
void setDiagnosticSink(std::function<void(const juce::String &line)> sink);

// Positions further out would overflow once a block length is added.
constexpr std::int64_t kPositionLimit = std::int64_t(1) << 62;

inline bool isPlausiblePosition(std::int64_t position)
{
    return position > -kPositionLimit && position < kPositionLimit;
}

inline std::uint64_t rateAsInteger(double sampleRate)
{
    if (!std::isfinite(sampleRate) || sampleRate <= 0.0 || sampleRate >= 1.0e12)
        return 0;
    return std::uint64_t(sampleRate);
}

} // namespace qovbridge

#define QOV_DIAGNOSTIC(function, message) ::qovbridge::diagnostic(function, __LINE__, message)
