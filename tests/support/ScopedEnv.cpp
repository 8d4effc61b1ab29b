/*
 * Saves the variable's state on construction and restores it on destruction; m_wasSet tells an
 * unset variable from an empty one.
 */
#include "support/ScopedEnv.h"

#include <QtGlobal>

// Only the name's pointer is kept, so the string must outlive the object, as a literal does.
ScopedEnv::ScopedEnv(const char *name, const QByteArray &value)
    : m_name(name)
    , m_wasSet(qEnvironmentVariableIsSet(name))
    , m_old(qgetenv(name))
{
    if (value.isNull())
        qunsetenv(name);
    else
        qputenv(name, value);
}

ScopedEnv::~ScopedEnv()
{
    if (m_wasSet)
        qputenv(m_name, m_old);
    else
        qunsetenv(m_name);
}
