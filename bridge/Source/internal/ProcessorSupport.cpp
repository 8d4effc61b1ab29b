/*
 * Keeps one process-wide sink behind a mutex and hands it time-stamped diagnostic lines.
 */
#include "internal/ProcessorSupport.h"

#include <mutex>

namespace qovbridge {

namespace {

std::mutex diagnosticSinkLock;
std::function<void(const juce::String &)> &diagnosticSink()
{
    static std::function<void(const juce::String &)> sink;
    return sink;
}

} // namespace

void diagnostic(const char *function, int line, const juce::String &message)
{
    // Copied under the lock and called outside it, so a sink may itself log or replace the sink
    // without deadlock. A sink just replaced may still receive a line.
    std::function<void(const juce::String &)> sink;
    {
        std::lock_guard<std::mutex> lock(diagnosticSinkLock);
        sink = diagnosticSink();
    }
    if (!sink)
        return;
    const juce::Time now = juce::Time::getCurrentTime();
    sink(now.formatted("[Log][%Y-%m-%d %X:")
        + juce::String(now.getMilliseconds()).paddedLeft('0', 3) + "][" + function + ":"
        + juce::String(line) + "]" + message);
}

void setDiagnosticSink(std::function<void(const juce::String &line)> sink)
{
    std::lock_guard<std::mutex> lock(diagnosticSinkLock);
    diagnosticSink() = std::move(sink);
}

} // namespace qovbridge
