#pragma once

// The toast duration in milliseconds for a duration in seconds: truncated toward zero,
// 0 for NaN, kept within int. Any thread.
namespace qov::router {

int toastDurationMs(double seconds);

} // namespace qov::router
