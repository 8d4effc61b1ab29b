#pragma once

#include <QString>

class QWindow;

// Start-up marks for the process tests and the start-up benchmark: with QOV_STARTUP_MARK_FILE
// set, each phase end appends "<name> <CLOCK_MONOTONIC nanoseconds>\n" to that file; without
// it nothing happens. The file is opened for appending only and never truncated, so several
// processes can share it. Any thread.
namespace StartupMarks {

inline constexpr const char *kFileVariable = "QOV_STARTUP_MARK_FILE";

// name: a short word without blanks ("LaunchEnd", "LoginEnd", "AfterLoginEnd", "StudioShown").
void mark(const QString &name);

// Marks name once, when the window is next exposed (shown on a screen, also offscreen), which
// is when a user first sees it. Nothing without the mark file or the window. GUI thread only.
void markAtFirstExpose(QWindow *window, const QString &name);

} // namespace StartupMarks
