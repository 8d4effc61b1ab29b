#include "Component/Plugin/Log/internal/StreamCapture.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kRetryPauseUs = 10 * 1000;
constexpr size_t kReadChunk = 16 * 1024;

bool isTransient(int error)
{
    return error == EINTR || error == EBUSY;
}

int dupRetrying(int fd)
{
    for (;;) {
        const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
        if (copy >= 0 || !isTransient(errno))
            return copy;
        ::usleep(kRetryPauseUs);
    }
}

bool dup2Retrying(int from, int to)
{
    for (;;) {
        if (::dup2(from, to) >= 0)
            return true;
        if (!isTransient(errno))
            return false;
        ::usleep(kRetryPauseUs);
    }
}

// Linux releases the descriptor even when close is interrupted; retrying could close a
// descriptor another thread has just been given.
void closeFd(int &fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

} // namespace

StreamCapture::StreamCapture(FILE *stream, Sink sink)
    : m_stream(stream)
    , m_streamFd(stream ? ::fileno(stream) : -1)
    , m_sink(std::move(sink))
{ }

StreamCapture::~StreamCapture()
{
    end();
}

bool StreamCapture::begin()
{
    if (isActive() || m_streamFd < 0)
        return isActive();
    std::fflush(m_stream);
    std::setvbuf(m_stream, nullptr, _IONBF, 0);

    int ends[2] = {-1, -1};
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return false;
    m_pipeRead = ends[0];
    m_pipeWrite = ends[1];
    ::fcntl(m_pipeRead, F_SETFL, ::fcntl(m_pipeRead, F_GETFL) | O_NONBLOCK);

    m_savedFd = dupRetrying(m_streamFd);
    if (m_savedFd < 0 || !dup2Retrying(m_pipeWrite, m_streamFd)) {
        closeFd(m_savedFd);
        closeFd(m_pipeRead);
        closeFd(m_pipeWrite);
        return false;
    }
    closeFd(m_pipeWrite);
    return true;
}

void StreamCapture::end()
{
    if (!isActive())
        return;
    std::fflush(m_stream);
    dup2Retrying(m_savedFd, m_streamFd);
    drainAvailable();
    closeFd(m_savedFd);
    closeFd(m_pipeRead);
}

bool StreamCapture::isActive() const
{
    return m_pipeRead >= 0;
}

bool StreamCapture::drainAvailable()
{
    if (m_pipeRead < 0)
        return false;
    char buffer[kReadChunk + 1];
    for (;;) {
        const ssize_t n = ::read(m_pipeRead, buffer, kReadChunk);
        if (n > 0) {
            buffer[n] = '\0';
            if (m_sink)
                m_sink(buffer, static_cast<qsizetype>(n));
            // A short read found the pipe empty; stopping there keeps a steady writer from
            // holding the caller here.
            if (static_cast<size_t>(n) < kReadChunk)
                return true;
            continue;
        }
        if (n == 0)
            return false; // no writer left
        if (errno == EINTR)
            continue;
        return true; // EAGAIN: empty for now
    }
}

int StreamCapture::pipeReadFd() const
{
    return m_pipeRead;
}
