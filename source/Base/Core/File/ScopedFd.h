#pragma once

#include <unistd.h>

// Owns a POSIX file descriptor and closes it when it goes; -1 holds none. Any thread.
class ScopedFd
{
public:
    explicit ScopedFd(int fd)
        : m_fd(fd)
    { }
    ~ScopedFd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    ScopedFd(const ScopedFd &) = delete;
    ScopedFd &operator=(const ScopedFd &) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};
