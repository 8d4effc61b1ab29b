#pragma once

#include <sys/stat.h>
#include <sys/types.h>

namespace qovtest {

// Sets the process umask for its lifetime (children started meanwhile inherit it). With 0,
// a file gets exactly the permissions its writer asks for, so a writer that asks for too
// much shows.
class ScopedUmask
{
public:
    explicit ScopedUmask(mode_t mask)
        : m_previous(::umask(mask))
    { }
    ~ScopedUmask() { ::umask(m_previous); }
    ScopedUmask(const ScopedUmask &) = delete;
    ScopedUmask &operator=(const ScopedUmask &) = delete;

private:
    mode_t m_previous;
};

} // namespace qovtest
