#pragma once

#include <QtGlobal>

#include <cstdio>
#include <functional>

// Redirects one standard stream (its descriptor) into a pipe whose text is handed to a
// sink. The read end is non-blocking, so draining never waits for a writer.
// Not thread-safe: the owner serialises every call.
class StreamCapture
{
public:
    // length < 0: the text runs up to its terminating zero byte.
    using Sink = std::function<void(const char *text, qsizetype length)>;

    StreamCapture(FILE *stream, Sink sink);
    ~StreamCapture(); // ends the capture
    StreamCapture(const StreamCapture &) = delete;
    StreamCapture &operator=(const StreamCapture &) = delete;

    // Switches the stream to unbuffered and points its descriptor at a new pipe. False,
    // with the stream untouched, when that fails.
    bool begin();
    // Points the descriptor back at its former target, drains what the pipe still holds
    // and closes the pipe.
    void end();
    bool isActive() const;

    // Hands whatever the pipe holds right now to the sink, without waiting.
    // Returns false once the pipe has no writer left and is empty.
    bool drainAvailable();
    // The read end, for polling; -1 when not capturing.
    int pipeReadFd() const;

private:
    FILE *m_stream = nullptr;
    int m_streamFd = -1;
    int m_pipeRead = -1;
    int m_pipeWrite = -1;
    int m_savedFd = -1;
    Sink m_sink;
};
