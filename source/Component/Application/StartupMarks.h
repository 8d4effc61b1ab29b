#pragma once

#include <QString>

// Start-up marks for the process tests: with QOV_STARTUP_MARK_FILE set, each phase end appends
// "<name> <CLOCK_MONOTONIC nanoseconds>\n" to that file; without it nothing happens. The
// file is opened for appending only and never truncated, so several processes can share it.
// Any thread.
namespace StartupMarks {

inline constexpr const char *kFileVariable = "QOV_STARTUP_MARK_FILE";

// name: a short word without blanks ("LaunchEnd", "LoginEnd", "AfterLoginEnd").
void mark(const QString &name);

} // namespace StartupMarks
