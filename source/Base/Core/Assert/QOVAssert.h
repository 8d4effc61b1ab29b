#pragma once

#include <cstdlib>

// Release-build assertions: a failed check logs one critical line and the program goes
// on; reaching unreachable code logs and stops the process. Any thread.

void qov_assert_online(const char *expression, const char *file, int line);
void qov_assert_x_online(
    const char *expression, const char *where, const char *what, const char *file, int line);
void qov_unreachable_online(const char *file, int line);
// For builds that stop through fatal logging: the fatal line ends the process.
[[noreturn]] void qov_unreachable_assert(const char *file, int line);

#define A_ASSERT(cond)                                                                             \
    ((cond) ? static_cast<void>(0) : qov_assert_online(#cond, __FILE__, __LINE__))

#define A_ASSERT_X(cond, where, what)                                                              \
    ((cond) ? static_cast<void>(0) : qov_assert_x_online(#cond, where, what, __FILE__, __LINE__))

#define A_UNREACHABLE()                                                                            \
    do {                                                                                           \
        qov_unreachable_online(__FILE__, __LINE__);                                                \
        std::abort();                                                                              \
    } while (false)
