#include "Component/Plugin/Log/internal/OutputCapture.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include "Component/Plugin/Log/internal/StreamCapture.h"
#include "Platform/CrashDump/CrashDumpHandler.h"

OutputCapture::OutputCapture()
{
    m_stdoutCapture
        = std::make_unique<StreamCapture>(stdout, [this](const char *text, qsizetype length) {
              std::lock_guard<std::mutex> lock(m_stdoutBufferMutex);
              m_stdoutBuffer.append(text, length);
          });
    m_stderrCapture
        = std::make_unique<StreamCapture>(stderr, [this](const char *text, qsizetype length) {
              std::lock_guard<std::mutex> lock(m_stderrBufferMutex);
              m_stderrBuffer.append(text, length);
          });
}

OutputCapture::~OutputCapture()
{
    end();
}

void OutputCapture::begin()
{
    {
        std::lock_guard<std::mutex> lock(m_captureMutex);
        m_stdoutCapture->begin();
        m_stderrCapture->begin();
        if (!m_stdoutCapture->isActive() && !m_stderrCapture->isActive())
            return;
    }
    if (m_drainThread.joinable())
        return;
    int ends[2] = {-1, -1};
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return; // the pipes are still drained at every take()
    m_wakeRead = ends[0];
    m_wakeWrite = ends[1];
    m_stopDrain = false;
    m_drainThread = std::thread([this] { drainLoop(); });
}

void OutputCapture::end()
{
    stopDrainThread();
    std::lock_guard<std::mutex> lock(m_captureMutex);
    m_stdoutCapture->end();
    m_stderrCapture->end();
}

bool OutputCapture::isActive() const
{
    return m_stdoutCapture->isActive() || m_stderrCapture->isActive();
}

void OutputCapture::take(QByteArray *stdoutText, QByteArray *stderrText)
{
    {
        std::lock_guard<std::mutex> lock(m_captureMutex);
        m_stdoutCapture->drainAvailable();
        m_stderrCapture->drainAvailable();
    }
    {
        std::lock_guard<std::mutex> lock(m_stdoutBufferMutex);
        *stdoutText = m_stdoutBuffer;
        m_stdoutBuffer.clear();
    }
    {
        std::lock_guard<std::mutex> lock(m_stderrBufferMutex);
        *stderrText = m_stderrBuffer;
        m_stderrBuffer.clear();
    }
}

void OutputCapture::drainLoop()
{
    CrashDumpHandler::prepareThisThread();
    bool stdoutOpen = true;
    bool stderrOpen = true;
    while (!m_stopDrain.load()) {
        pollfd fds[3];
        nfds_t count = 0;
        fds[count++] = {m_wakeRead, POLLIN, 0};
        {
            std::lock_guard<std::mutex> lock(m_captureMutex);
            if (stdoutOpen && m_stdoutCapture->pipeReadFd() >= 0)
                fds[count++] = {m_stdoutCapture->pipeReadFd(), POLLIN, 0};
            if (stderrOpen && m_stderrCapture->pipeReadFd() >= 0)
                fds[count++] = {m_stderrCapture->pipeReadFd(), POLLIN, 0};
        }
        if (::poll(fds, count, -1) < 0 && errno != EINTR)
            break;
        if (fds[0].revents & POLLIN) {
            char discard[64];
            while (::read(m_wakeRead, discard, sizeof discard) > 0) { }
        }
        std::lock_guard<std::mutex> lock(m_captureMutex);
        // A pipe whose writer is gone (the descriptor was closed behind our back) would
        // wake poll forever; it is left alone from then on.
        stdoutOpen = m_stdoutCapture->drainAvailable() && stdoutOpen;
        stderrOpen = m_stderrCapture->drainAvailable() && stderrOpen;
    }
}

void OutputCapture::wakeDrainThread()
{
    if (m_wakeWrite < 0)
        return;
    const char byte = 1;
    while (::write(m_wakeWrite, &byte, 1) < 0 && errno == EINTR) { }
}

void OutputCapture::stopDrainThread()
{
    if (!m_drainThread.joinable())
        return;
    m_stopDrain = true;
    wakeDrainThread();
    m_drainThread.join();
    ::close(m_wakeRead);
    ::close(m_wakeWrite);
    m_wakeRead = -1;
    m_wakeWrite = -1;
}
