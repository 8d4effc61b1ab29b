/*
 * Formats the log lines behind the assertion macros, handing the caller's file and line to
 * QMessageLogger so that the message context points at the failed check and not at this code.
 */
#include "Base/Core/Assert/QOVAssert.h"

#include <QMessageLogger>

void qov_assert_online(const char *expression, const char *file, int line)
{
    QMessageLogger(file, line, nullptr)
        .critical("!!A_ASSERT failed: \"%s\" in file %s, line %d", expression, file, line);
}

void qov_assert_x_online(
    const char *expression, const char *where, const char *what, const char *file, int line)
{
    QMessageLogger(file, line, nullptr)
        .critical("!!A_ASSERT failed in %s: \"%s\"(%s), file %s, line %d", where, what, expression,
            file, line);
}

// Returns after logging; the abort in A_UNREACHABLE is what stops the process.
void qov_unreachable_online(const char *file, int line)
{
    QMessageLogger(file, line, nullptr)
        .critical("A_UNREACHABLE was reached on file %s, line %d.", file, line);
}

// QMessageLogger::fatal() does not return, which keeps the noreturn promise of the declaration.
void qov_unreachable_assert(const char *file, int line)
{
    QMessageLogger(file, line, nullptr)
        .fatal("A_UNREACHABLE was reached on file %s, line %d.", file, line);
}
