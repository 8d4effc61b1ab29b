#pragma once

#include <QByteArray>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

class StreamCapture;

// Captures standard output and standard error of the whole process. A drain thread empties
// the pipes as text arrives, so a printing thread never blocks on a full pipe; the text
// waits in one buffer per stream, in order, until take() hands it over.
// Any thread; the log service calls it under its own lock.
class OutputCapture
{
public:
    OutputCapture();
    ~OutputCapture(); // ends the capture
    OutputCapture(const OutputCapture &) = delete;
    OutputCapture &operator=(const OutputCapture &) = delete;

    // Redirects both streams unless they already are; a stream that cannot be redirected
    // keeps its target.
    void begin();
    // Gives both streams back their former targets; what the pipes still held stays in the
    // buffers for take().
    void end();
    bool isActive() const;

    // Drains the pipes, then moves out the text buffered for each stream.
    void take(QByteArray *stdoutText, QByteArray *stderrText);

private:
    void drainLoop();
    void stopDrainThread();
    void wakeDrainThread();

    std::mutex m_captureMutex; // guards the captures against the drain thread
    std::unique_ptr<StreamCapture> m_stdoutCapture;
    std::unique_ptr<StreamCapture> m_stderrCapture;

    std::mutex m_stdoutBufferMutex;
    QByteArray m_stdoutBuffer;
    std::mutex m_stderrBufferMutex;
    QByteArray m_stderrBuffer;

    std::thread m_drainThread;
    int m_wakeRead = -1;
    int m_wakeWrite = -1;
    std::atomic<bool> m_stopDrain {false};
};
